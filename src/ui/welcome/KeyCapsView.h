// Key caps drawn on the Welcome pages, named after the keys chosen now: "Super" + "Ctrl" + "T".
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QRectF>
#include <QStringList>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

// A row of key caps joined by "+", centred in the view, with an optional word after them. The
// storyboard lists the caps as "keys": "{keys}" stands for the activation keys (a cap each), any
// other entry is a text whose words ("{reopen}") are put in; the entries of "highlighted" are
// drawn light red. The names are read at every drawing, so they follow the settings.
class KeyCapsView : public View {
    Q_OBJECT
public:
    struct Cap {
        QString title;
        bool highlighted = false;
        QRectF rect;  // in the view, y down
    };

    explicit KeyCapsView(const Rect& frame = {});
    explicit KeyCapsView(const Coder& coder);

    void setKeys(const QStringList& keys, const QStringList& highlighted);
    void setCaption(const QString& caption) { caption_ = caption; }
    void setCapHeight(double height) { capHeight_ = height; }
    void setFontSize(double size) { fontSize_ = size; }
    void setGlow(bool glow) { glow_ = glow; }

    // The caps as they are drawn now, left to right.
    std::vector<Cap> caps() const;
    QString caption() const { return caption_; }

    bool mouseDownCanMoveWindow() const override { return true; }

protected:
    void drawContent(QPainter& painter) override;

private:
    QStringList keys_;
    QStringList highlighted_;
    QString caption_;
    double capHeight_ = 30;
    double fontSize_ = 14;
    bool glow_ = false;
};

}  // namespace tarno
