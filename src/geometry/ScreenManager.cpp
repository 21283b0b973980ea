// The screens as one snapshot: which holds a window, and the frames a window is sent to.
// SPDX-License-Identifier: MIT
#include "geometry/ScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace tarno {

namespace {

// How far a point lies outside a rectangle (0 inside it).
double distanceTo(const Rect& r, Point p) {
    // The right and bottom limits are exclusive, yet a point exactly on one still gets 0. For a
    // rectangle from 0 to 1920 across and 0 to 1080 down, the point (1950, 1120) is 30 and 40
    // away, which gives 50.
    const double dx = p.x < r.minX() ? r.minX() - p.x : (p.x >= r.maxX() ? p.x - r.maxX() : 0);
    const double dy = p.y < r.minY() ? r.minY() - p.y : (p.y >= r.maxY() ? p.y - r.maxY() : 0);
    return std::hypot(dx, dy);
}

}  // namespace

// Reads the screens once, so screens changed later are not seen by this object. The primary height
// must be taken here, before organizeScreens sorts the list and the first entry becomes the
// leftmost screen. Without screens it stays 0.
ScreenManager::ScreenManager() {
    setScreenFrames(desktop().screens());
    // The desktop lists the primary screen first; its height ties the two coordinate systems.
    if (screenFrames() && !screenFrames()->empty()) primaryHeight_ = screenFrames()->front().frame.height;
}

// Asks the desktop afresh instead of counting the snapshot, so the two can differ; no answer
// counts as 0.
int ScreenManager::getAmountOfScreens() {
    const auto screens = desktop().screens();
    return screens ? static_cast<int>(screens->size()) : 0;
}

void ScreenManager::getScreenSizes() {
    if (!screenFrames() || !debugLinesWritten()) return;
    for (const Screen& screen : *screenFrames())
        debugLine("Screen : " + describe(screen.frame) + "  :  " + describe(screen.backingScaleFactor) + "   \n");
}

// Sorts a copy and stores it through the setter. Screens with the same left edge keep their order,
// so repeated calls change nothing.
void ScreenManager::organizeScreens() {
    if (!screenFrames()) return;
    std::vector<Screen> ordered = *screenFrames();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Screen& a, const Screen& b) { return a.frame.minX() < b.frame.minX(); });
    setScreenFrames(std::move(ordered));
}

// Takes the first screen that contains the window's centre, otherwise the nearest one, so a window
// whose centre lies off every screen still gets a target. The window frame is in accessibility
// coordinates, so each screen is converted before comparing.
std::optional<ScreenManager::Holding> ScreenManager::findScreenForFrame(const Rect& windowFrame) const {
    if (!screenFrames() || screenFrames()->empty()) return std::nullopt;
    const Point centre{windowFrame.midX(), windowFrame.midY()};
    const auto inAccessibility = [this](const Rect& f) {
        // Turns a bottom-left origin with y upwards into a top-left origin with y downwards. With
        // a primary height of 1080, a screen at y 200 and 800 high gets 1080 - (200 + 800) = 80.
        return Rect{f.x, primaryHeight_ - (f.y + f.height), f.width, f.height};
    };
    // Chosen by the full frame; the target frames are cut from the free part.
    const auto holdingOf = [&](const Screen& screen) {
        return Holding{screen, inAccessibility(screen.freeFrame()).origin()};
    };
    const Screen* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const Screen& screen : *screenFrames()) {
        const Rect frame = inAccessibility(screen.frame);
        if (frame.contains(centre)) return holdingOf(screen);
        const double distance = distanceTo(frame, centre);
        // Strictly less, so at equal distance the earlier screen wins, which is the one further
        // left once the list is sorted.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    // Reached with nothing chosen only if no distance was below infinity, as with an infinite
    // window coordinate.
    if (!nearest) return std::nullopt;
    return holdingOf(*nearest);
}

Rect ScreenManager::getCurrentScreenSize(const Rect& windowFrame) {
    organizeScreens();
    if (const auto holding = findScreenForFrame(windowFrame)) return holding->screen.frame;
    return {0, 0, windowFrame.width, windowFrame.height};
}

// Cuts halves and quarters from the holding screen's free part. With a free part at (0, 25) of
// 1920 by 1055, "BottomRight" gives x 0 + 1920 - 960 = 960, y 25 + 527.5 = 552.5, and a size of
// 960 by 527.5.
Rect ScreenManager::frameForAlignment(const Rect& windowFrame, const std::string& position) {
    organizeScreens();
    getScreenSizes();
    const auto holding = findScreenForFrame(windowFrame);
    if (!holding) return {0, 0, windowFrame.width * 0.5, windowFrame.height};
    const double x0 = holding->freeTopLeft.x;
    const double y0 = holding->freeTopLeft.y;
    const double w = holding->screen.freeFrame().width;
    const double h = holding->screen.freeFrame().height;
    if (position == "Left") return {x0, y0, w * 0.5, h};
    if (position == "Right") return {x0 + w - w * 0.5, y0, w * 0.5, h};
    if (position == "Top") return {x0, y0, w, h * 0.5};
    if (position == "Bottom") return {x0, y0 + h * 0.5, w, h * 0.5};
    if (position == "TopLeft") return {x0, y0, w * 0.5, h * 0.5};
    if (position == "TopRight") return {x0 + w - w * 0.5, y0, w * 0.5, h * 0.5};
    if (position == "BottomLeft") return {x0, y0 + h * 0.5, w * 0.5, h * 0.5};
    if (position == "BottomRight") return {x0 + w - w * 0.5, y0 + h * 0.5, w * 0.5, h * 0.5};
    // An unknown position name is not an error: it gives the same frame as having no screen, half
    // the window's own width at the origin.
    return {0, 0, windowFrame.width * 0.5, windowFrame.height};
}

Rect ScreenManager::frameForMaximizing(const Rect& windowFrame, const std::string& rightOrLeft) {
    organizeScreens();
    const auto holding = findScreenForFrame(windowFrame);
    // Without a screen there is no free part to fill, so the window keeps its size and goes to the
    // origin.
    if (!holding) return {0, 0, windowFrame.width, windowFrame.height};
    const double w = holding->screen.freeFrame().width;
    const double h = holding->screen.freeFrame().height;
    const double x = rightOrLeft == "Left" ? holding->freeTopLeft.x : holding->freeTopLeft.x + w - w * 0.5;
    return {x, holding->freeTopLeft.y, w, h};
}

// Gives half the free width and height, with a quarter left on each side. For a free part at (0,
// 25) of 1920 by 1055 that is x 960 - 480 = 480, y 25 + 263.75 = 288.75, and a size of 960 by
// 527.5.
Rect ScreenManager::frameForCentering(const Rect& windowFrame) {
    organizeScreens();
    const auto holding = findScreenForFrame(windowFrame);
    if (!holding) return {0, 0, windowFrame.width, windowFrame.height};
    const double w = holding->screen.freeFrame().width;
    const double h = holding->screen.freeFrame().height;
    const double x = (holding->freeTopLeft.x + w - w * 0.5) - w * 0.25;
    const double y = holding->freeTopLeft.y + (h * 0.5 - h * 0.25);
    return {x, y, w * 0.25 + w * 0.25, h * 0.25 + h * 0.25};
}

}  // namespace tarno
