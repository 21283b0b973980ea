// The round close disc of the family's windows.
// SPDX-License-Identifier: MIT
#include "ui/frame/WindowButton.h"

#include <QPainter>

#include "ui/Window.h"

namespace tarno {

// Draws a 15 by 15 disc, white or black by colour name, near the top-left corner of a host. The
// constructors use only the height of the rectangle they are given: with 459 the disc sits at y
// 431, its top edge 13 points below the host's. The stored name is turned into a colour at each
// paint.
Rect WindowButton::placedFrame(const Rect& host) {
    return {12, host.height - 28, 15, 15};
}

WindowButton::WindowButton(const Rect& frame) : Button(placedFrame(frame)) {
    configure();
}

WindowButton::WindowButton(const Rect& frame, const QString& color) : Button(placedFrame(frame)) {
    color_ = color;
    configure();
}

WindowButton::WindowButton(const Coder&) {
    fatalError("init(coder:) has not been implemented");
}

void WindowButton::configure() {
    setButtonType(ButtonType::MomentaryLight);
    setBezelStyle(BezelStyle::Circular);
    setBordered(false);
    setTitle(QString());
    setWantsLayer(true);
    layer()->setBorderColor(Color::black());
    layer()->setShadowColor(Color::black());
    layer()->setBackgroundColor(Color::clear());
    setToolTip(tr("Close"));
}

void WindowButton::setColor(const QString& color) {
    color_ = color;
    update();
}

Color WindowButton::fillColor() const {
    return color_ == QLatin1String("whiteColor") ? Color::white() : Color::black();
}

void WindowButton::drawContent(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(fillColor()));
    painter.drawEllipse(drawingRect());
    // The border and shadow are cleared with every paint, so the black set in configure does not
    // outlast the first one.
    if (layer()) {
        layer()->setBorderWidth(0);
        layer()->setShadowColor(Color::clear());
        layer()->setBackgroundColor(Color::clear());
    }
}

}  // namespace tarno
