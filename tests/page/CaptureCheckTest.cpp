// The screenshot tool's check that a capture shows the window it was taken of.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QPainter>

#include "CaptureCheck.h"

namespace tarno::shots {
namespace {

// A window's own drawing: a dark panel with a light bar, its corners left clear.
QImage windowPicture() {
    QImage own(60, 80, QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    QPainter p(&own);
    p.fillRect(2, 2, 56, 76, QColor(0x22, 0x26, 0x2e));
    p.fillRect(10, 20, 40, 10, QColor(0xff, 0x76, 0x76));
    return own;
}

QImage wallpaper() {
    QImage capture(92, 112, QImage::Format_RGB32);
    capture.fill(QColor(0x48, 0x50, 0x6a));
    return capture;
}

TEST(CaptureCheck, OnlyACaptureOfTheWindowsOwnPixelsCounts) {
    const QImage own = windowPicture();
    const QPoint at(16, 16);
    QImage shown = wallpaper();
    QPainter(&shown).drawImage(at, own);

    QImage black(92, 112, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage elsewhere = wallpaper();
    QPainter(&elsewhere).drawImage(QPoint(40, 50), own);
    QImage other = wallpaper();
    QPainter(&other).fillRect(16, 16, 60, 80, QColor(0xf0, 0xf0, 0xf0));
    QPainter(&other).fillRect(20, 40, 20, 10, Qt::blue);

    const QImage plain = wallpaper();
    const QImage none;
    struct Case {
        const char* what;
        const QImage& capture;
        bool shows;
    };
    const Case cases[] = {
        {"the window at its place", shown, true},      {"the wallpaper alone", plain, false},
        {"an all-black display", black, false},        {"the window somewhere else", elsewhere, false},
        {"another window at its place", other, false}, {"nothing captured", none, false},
    };
    for (const Case& c : cases) EXPECT_EQ(captureShowsWindow(c.capture, own, at), c.shows) << c.what;
}

}  // namespace
}  // namespace tarno::shots
