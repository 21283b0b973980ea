// Where TARNO puts a window of its own: on the screen under the pointer, inside the part of it the
// desktop's panels leave free, centred across with a third of the room above.
// SPDX-License-Identifier: MIT
#include "platform/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/Desktop.h"

namespace tarno {

// The free part of a Qt screen as the desktop knows it (panels on that monitor alone left out), in
// Qt's coordinates; absent where the desktop has no such screen. Qt keeps a screen's top-left in the
// display's pixels and divides what lies beyond it by the screen's pixel ratio.
std::optional<QRect> desktopFreeArea(const QScreen& screen) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!hasDesktop() || !primary) return std::nullopt;
    const auto screens = desktop().screens();
    if (!screens || screens->empty()) return std::nullopt;
    const QPoint primaryOrigin = primary->geometry().topLeft();
    const double primaryHeight = screens->front().frame.height;
    // Screen coordinates (y up from the primary's bottom edge) to the display's pixels.
    const auto inPixels = [&](const Rect& r) {
        return QRect(qRound(primaryOrigin.x() + r.x), qRound(primaryOrigin.y() + primaryHeight - (r.y + r.height)),
                     qRound(r.width), qRound(r.height));
    };
    const double ratio = screen.devicePixelRatio();
    const QPoint origin = screen.geometry().topLeft();
    const QSizeF size = QSizeF(screen.geometry().size()) * ratio;
    for (const Screen& s : *screens) {
        const QRect frame = inPixels(s.frame);
        if (frame.topLeft() != origin || std::abs(frame.width() - size.width()) > 1 ||
            std::abs(frame.height() - size.height()) > 1)
            continue;
        const QRect free = inPixels(s.freeFrame());
        // Rounded inwards: the area never takes a pixel of a panel.
        const QPointF topLeft = QPointF(origin) + QPointF(free.topLeft() - origin) / ratio;
        const QPointF bottomRight = topLeft + QPointF(free.width(), free.height()) / ratio;
        const QRect area(QPoint(int(std::ceil(topLeft.x())), int(std::ceil(topLeft.y()))),
                         QPoint(int(std::floor(bottomRight.x())) - 1, int(std::floor(bottomRight.y())) - 1));
        return area & screen.geometry();
    }
    return std::nullopt;
}

std::optional<QRect> freeAreaUnderPointer() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    // The free part: the screen less its panels, as the desktop knows them, else as Qt does.
    return desktopFreeArea(*screen).value_or(screen->availableGeometry());
}

std::pair<double, QRect> fittedPlacement(Size content, const QRect& area) {
    double scale = 1;
    if (content.width > 0 && content.height > 0 && !area.isEmpty())
        scale = std::min({1.0, area.width() / content.width, area.height() / content.height});
    const int w = std::max(1, static_cast<int>(content.width * scale));
    const int h = std::max(1, static_cast<int>(content.height * scale));
    // A little above the middle, where the eye expects a dialog.
    const int x = area.x() + std::max(0, (area.width() - w) / 2);
    const int y = area.y() + std::max(0, (area.height() - h) / 3);
    return {scale, QRect(x, y, w, h)};
}

}  // namespace tarno
