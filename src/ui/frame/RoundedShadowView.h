// A white rounded panel with a drop shadow.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {

struct Shadow {
    Color shadowColor = Color::calibrated(0, 0, 0, 1.0 / 3);
    double shadowBlurRadius = 0;
    Size shadowOffset;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// A white rounded panel with a drop shadow, inset 10 points in its frame.
class RoundedShadowView : public View {
    Q_OBJECT
public:
    explicit RoundedShadowView(const Rect& frame = {});
    explicit RoundedShadowView(const Coder& coder);

    std::optional<Shadow> borderShadow() const { return borderShadow_; }
    virtual void setBorderShadow(const std::optional<Shadow>& shadow);

protected:
    void drawContent(QPainter& painter) override;

private:
    std::optional<Shadow> borderShadow_;
};

}  // namespace tarno
