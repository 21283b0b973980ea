// A white rounded panel with a drop shadow.
// SPDX-License-Identifier: MIT
#include "ui/frame/RoundedShadowView.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

namespace tarno {

RoundedShadowView::RoundedShadowView(const Rect& frame) : View(frame) {}

RoundedShadowView::RoundedShadowView(const Coder&) {}

void RoundedShadowView::setBorderShadow(const std::optional<Shadow>& shadow) {
    borderShadow_ = shadow;
    update();
}

void RoundedShadowView::drawContent(QPainter& painter) {
    painter.save();
    // The fallback is stored in the member, so after the first paint borderShadow() returns it,
    // and passing an empty value to setBorderShadow() brings it back at the next paint.
    if (!borderShadow_) borderShadow_ = Shadow{Color::black(), 20.0, {1.0, -1.0}};
    const QRectF panel = drawingRect().adjusted(10, 10, -10, -10);
    QPainterPath path;
    path.addRoundedRect(panel, 10.0, 10.0);
    // The blur is drawn as rings of falling strength; the offset's y grows upwards.
    const Shadow& shadow = *borderShadow_;
    const QPointF offset(shadow.shadowOffset.width, -shadow.shadowOffset.height);
    // At least one ring, so a zero radius does not divide by zero below. A radius of 20 gives 10
    // rings.
    const int rings = std::max(1, static_cast<int>(std::ceil(shadow.shadowBlurRadius / 2)));
    QColor color = toQColor(shadow.shadowColor);
    const double alpha = color.alphaF();
    painter.setPen(Qt::NoPen);
    for (int i = rings; i >= 1; --i) {
        // Radius 20 grows the outermost ring by 10, which is the panel's inset, and the innermost
        // by 1. Overlapping rings add up, so the shadow darkens towards the panel.
        const double grow = shadow.shadowBlurRadius * i / rings / 2;
        QPainterPath ring;
        ring.addRoundedRect(panel.translated(offset).adjusted(-grow, -grow, grow, grow), 10.0 + grow, 10.0 + grow);
        color.setAlphaF(alpha * 0.5 / rings);
        painter.fillPath(ring, color);
    }
    painter.fillPath(path, Qt::white);
    painter.restore();
}

}  // namespace tarno
