// Whether a picture of the display shows a window: what tools/screenshot-windows.sh checks before it
// says a picture was saved.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>

#include <QImage>
#include <QPoint>
#include <QSet>

namespace tarno::shots {

// True when the capture shows, at `at`, most of what the window draws itself (`own`, the window's
// own rendering at its size): a capture of the wallpaper alone, of one colour, or of another
// window's pixels is no picture of it. Pixels the window leaves translucent are not compared.
inline bool captureShowsWindow(const QImage& capture, const QImage& own, QPoint at) {
    if (own.isNull() || capture.isNull()) return false;
    const QImage mine = own.convertToFormat(QImage::Format_ARGB32);
    const QImage shown = capture.convertToFormat(QImage::Format_RGB32);
    long compared = 0, alike = 0;
    QSet<QRgb> colours;
    constexpr int tolerance = 40;
    for (int y = 0; y < mine.height(); ++y) {
        for (int x = 0; x < mine.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!shown.rect().contains(p)) continue;
            const QRgb s = shown.pixel(p);
            if (colours.size() < 2) colours.insert(s & 0xffffff);
            const QRgb m = mine.pixel(x, y);
            if (qAlpha(m) < 255) continue;
            ++compared;
            if (std::abs(qRed(m) - qRed(s)) <= tolerance && std::abs(qGreen(m) - qGreen(s)) <= tolerance &&
                std::abs(qBlue(m) - qBlue(s)) <= tolerance)
                ++alike;
        }
    }
    return colours.size() > 1 && compared > 0 && alike * 10 >= compared * 7;
}

}  // namespace tarno::shots
