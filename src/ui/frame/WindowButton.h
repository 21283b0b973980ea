// The round close disc of the family's windows.
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

// The small disc near a window's top-left corner that closes it. It places itself from the
// height of the content it sits on and is filled by the name of a system colour.
class WindowButton : public Button {
    Q_OBJECT
public:
    explicit WindowButton(const Rect& frame);
    WindowButton(const Rect& frame, const QString& color);
    // Never built from an archive.
    explicit WindowButton(const Coder& coder);

    QString color() const { return color_; }
    virtual void setColor(const QString& color);
    // The colour the disc is filled with: white for exactly "whiteColor", black for anything else.
    Color fillColor() const;

protected:
    void drawContent(QPainter& painter) override;

private:
    static Rect placedFrame(const Rect& host);
    void configure();

    QString color_ = QStringLiteral("blackColor");
};

}  // namespace tarno
