// The screens as one snapshot: which holds a window, and the frames a window is sent to.
// SPDX-License-Identifier: MIT
#include "geometry/ScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GlobalState.h"
#include "platform/Log.h"

namespace tarno {

namespace {

// How far a point lies outside a rectangle (0 inside it).
double distanceTo(const Rect& r, Point p) {
    // Each axis is measured by itself, and a coordinate within the rectangle's span adds nothing.
    // For a span from 0 to 100, x = -30 gives 30, x = 50 gives 0 and x = 130 gives 30.
    const double dx = p.x < r.minX() ? r.minX() - p.x : (p.x >= r.maxX() ? p.x - r.maxX() : 0);
    const double dy = p.y < r.minY() ? r.minY() - p.y : (p.y >= r.maxY() ? p.y - r.maxY() : 0);
    // A point 30 to the right and 40 below the corner lies 50 away.
    return std::hypot(dx, dy);
}

// The halves of a free area; a position that names none gives nothing.
std::optional<Rect> halfFrame(const Rect& free, const std::string& position, double fraction) {
    const double x0 = free.x, y0 = free.y, w = free.width, h = free.height;
    if (position == "Left") return Rect{x0, y0, w * fraction, h};
    // Measured back from the right edge, so the frame stays flush with it at each fraction: a
    // width of 1500 and a third give x0 + 1000 and a width of 500.
    if (position == "Right") return Rect{x0 + w - w * fraction, y0, w * fraction, h};
    if (position == "Top") return Rect{x0, y0, w, h * fraction};
    if (position == "Bottom") return Rect{x0, y0 + h - h * fraction, w, h * fraction};
    return std::nullopt;
}

// Quarters take no fraction: they are half the width by half the height. Any other name gives
// nothing, so a caller can try the halves first and then these.
std::optional<Rect> quarterFrame(const Rect& free, const std::string& position) {
    const double x0 = free.x, y0 = free.y, w = free.width, h = free.height;
    if (position == "TopLeft") return Rect{x0, y0, w * 0.5, h * 0.5};
    if (position == "TopRight") return Rect{x0 + w - w * 0.5, y0, w * 0.5, h * 0.5};
    if (position == "BottomLeft") return Rect{x0, y0 + h * 0.5, w * 0.5, h * 0.5};
    if (position == "BottomRight") return Rect{x0 + w - w * 0.5, y0 + h * 0.5, w * 0.5, h * 0.5};
    return std::nullopt;
}

// Half the width and height in the middle: a free area of 1600 by 900 at 0, 0 gives 400, 225 with
// 800 by 450. The sums are those of frameForCentering and must stay in step with it, or
// frameOnNextScreen no longer recognises a centred window.
Rect centredFrame(const Rect& free) {
    const double w = free.width, h = free.height;
    const double x = (free.x + w - w * 0.5) - w * 0.25;
    const double y = free.y + (h * 0.5 - h * 0.25);
    return {x, y, w * 0.25 + w * 0.25, h * 0.25 + h * 0.25};
}

// The gap around a frame cut from the free area: a whole gap along the free area's own edges, half
// a gap along an edge shared with a neighbour, so two neighbours end up one gap apart.
Rect withGap(const Rect& frame, const Rect& free, int gap) {
    if (gap <= 0) return frame;
    // The edges come from fractions such as 1/3, so a rounding difference must not turn an outer
    // edge into a shared one.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.5; };
    const double g = gap;
    // With a free width of 1000 from 0 and a gap of 10, the left half runs from 10 to 495 and the
    // right half from 505 to 990: 10 at the outer edges and 10 between them.
    const double left = near(frame.minX(), free.minX()) ? g : g / 2;
    const double right = near(frame.maxX(), free.maxX()) ? g : g / 2;
    const double top = near(frame.minY(), free.minY()) ? g : g / 2;
    const double bottom = near(frame.maxY(), free.maxY()) ? g : g / 2;
    // The floor of 1 keeps a small frame with a large gap from getting a zero or negative size.
    return {frame.x + left, frame.y + top, std::max(1.0, frame.width - left - right),
            std::max(1.0, frame.height - top - bottom)};
}

// A frame moved (and cut down where it is larger) to lie wholly inside the area.
Rect keptInside(Rect frame, const Rect& area) {
    // The size is cut first because std::clamp needs its lower bound not above its upper one; a
    // frame wider than the area would turn them round.
    frame.width = std::min(frame.width, area.width);
    frame.height = std::min(frame.height, area.height);
    frame.x = std::clamp(frame.x, area.minX(), area.maxX() - frame.width);
    frame.y = std::clamp(frame.y, area.minY(), area.maxY() - frame.height);
    return frame;
}

// The places a window can be sent to on a free area, with the gap: what the next screen keeps.
std::vector<Rect> placesOn(const Rect& free, int gap) {
    // frameOnNextScreen pairs two of these lists by index, so the order must be the same for every
    // area and gap: twelve halves, four quarters, the whole area and the centred frame.
    std::vector<Rect> places;
    for (const char* position : {"Left", "Right", "Top", "Bottom"})
        for (double fraction : {0.5, 2.0 / 3.0, 1.0 / 3.0})
            places.push_back(withGap(*halfFrame(free, position, fraction), free, gap));
    for (const char* position : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"})
        places.push_back(withGap(*quarterFrame(free, position), free, gap));
    places.push_back(withGap(free, free, gap));
    // Added without the gap, since frameForCentering uses the gap only as a limit and does not
    // shrink the frame by it.
    places.push_back(centredFrame(free));
    return places;
}

}  // namespace

// Compares the four edges rather than the sizes, each with a slack of 2: left edges at 10 and 12
// match, at 10 and 13 they do not.
bool framesMatch(const Rect& a, const Rect& b) {
    constexpr double kSlack = 2;
    return std::fabs(a.x - b.x) <= kSlack && std::fabs(a.y - b.y) <= kSlack &&
           std::fabs(a.maxX() - b.maxX()) <= kSlack && std::fabs(a.maxY() - b.maxY()) <= kSlack;
}

ScreenManager::ScreenManager() {
    // The primary height must be read while the list is still in the desktop's order.
    // organizeScreens later sorts it by left edge, and then the first entry may be another screen.
    setScreenFrames(desktop().screens());
    // The desktop lists the primary screen first; its height ties the two coordinate systems.
    if (screenFrames() && !screenFrames()->empty()) primaryHeight_ = screenFrames()->front().frame.height;
}

// Counts what the desktop reports at the call, not the list kept by this object, so the two can
// differ after a screen is added or removed.
int ScreenManager::getAmountOfScreens() {
    const auto screens = desktop().screens();
    return screens ? static_cast<int>(screens->size()) : 0;
}

void ScreenManager::getScreenSizes() {
    if (!screenFrames() || !debugLinesWritten()) return;
    for (const Screen& screen : *screenFrames())
        debugLine("Screen : " + describe(screen.frame) + "  :  " + describe(screen.backingScaleFactor) + "   \n");
}

void ScreenManager::organizeScreens() {
    if (!screenFrames()) return;
    std::vector<Screen> ordered = *screenFrames();
    // Only the left edge counts, and the stable sort leaves screens with equal left edges in the
    // order they had.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Screen& a, const Screen& b) { return a.frame.minX() < b.frame.minX(); });
    setScreenFrames(std::move(ordered));
}

// The window belongs to the screen that contains its centre, or else to the one nearest to that
// centre. The result carries the screen as the desktop describes it, together with the top left
// corner of its free part in the flipped coordinates used for windows. Without screens there is no
// result.
std::optional<ScreenManager::Holding> ScreenManager::findScreenForFrame(const Rect& windowFrame) const {
    if (!screenFrames() || screenFrames()->empty()) return std::nullopt;
    const Point centre{windowFrame.midX(), windowFrame.midY()};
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
        // The strict comparison lets the earlier screen win a tie, which is the one further left
        // once organizeScreens has run.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    // A frame with infinite or NaN coordinates may yield no distance below infinity, and then no
    // screen is chosen.
    if (!nearest) return std::nullopt;
    return holdingOf(*nearest);
}

// Turns a frame measured upwards from the primary screen's bottom into one measured downwards from
// its top. With a primary height of 1080, a frame at y = 0 and 1040 high gets y = 40. Applying it
// twice gives the first frame back.
Rect ScreenManager::inAccessibility(const Rect& f) const {
    return Rect{f.x, primaryHeight_ - (f.y + f.height), f.width, f.height};
}

// The screen's frame is given in the desktop's own coordinates, without the flip that the frames
// meant for windows get. Without a screen the window's own size at 0, 0 stands in.
Rect ScreenManager::getCurrentScreenSize(const Rect& windowFrame) {
    organizeScreens();
    if (const auto holding = findScreenForFrame(windowFrame)) return holding->screen.frame;
    return {0, 0, windowFrame.width, windowFrame.height};
}

Rect ScreenManager::frameForAlignment(const Rect& windowFrame, const std::string& position) {
    organizeScreens();
    getScreenSizes();
    const auto holding = findScreenForFrame(windowFrame);
    if (!holding) return {0, 0, windowFrame.width * 0.5, windowFrame.height};
    const double x0 = holding->freeTopLeft.x;
    const double y0 = holding->freeTopLeft.y;
    const double w = holding->screen.freeFrame().width;
    const double h = holding->screen.freeFrame().height;
    // The helpers cut the same halves and quarters as the lines below and add the gap. A name
    // neither of them knows falls through to the last return.
    if (gapPixels > 0) {
        const Rect free{x0, y0, w, h};
        if (auto half = halfFrame(free, position, 0.5)) return withGap(*half, free, gapPixels);
        if (auto quarter = quarterFrame(free, position)) return withGap(*quarter, free, gapPixels);
    }
    // With the free part at 0, 40 and 1920 by 1040 in size, "BottomRight" gives 960, 560 with 960
    // by 520.
    if (position == "Left") return {x0, y0, w * 0.5, h};
    if (position == "Right") return {x0 + w - w * 0.5, y0, w * 0.5, h};
    if (position == "Top") return {x0, y0, w, h * 0.5};
    if (position == "Bottom") return {x0, y0 + h * 0.5, w, h * 0.5};
    if (position == "TopLeft") return {x0, y0, w * 0.5, h * 0.5};
    if (position == "TopRight") return {x0 + w - w * 0.5, y0, w * 0.5, h * 0.5};
    if (position == "BottomLeft") return {x0, y0 + h * 0.5, w * 0.5, h * 0.5};
    if (position == "BottomRight") return {x0 + w - w * 0.5, y0 + h * 0.5, w * 0.5, h * 0.5};
    // An unknown position is answered like a missing screen: half the window's width at 0, 0.
    return {0, 0, windowFrame.width * 0.5, windowFrame.height};
}

Rect ScreenManager::frameForMaximizing(const Rect& windowFrame, const std::string& rightOrLeft) {
    organizeScreens();
    const auto holding = findScreenForFrame(windowFrame);
    if (!holding) return {0, 0, windowFrame.width, windowFrame.height};
    const double w = holding->screen.freeFrame().width;
    const double h = holding->screen.freeFrame().height;
    const double x = rightOrLeft == "Left" ? holding->freeTopLeft.x : holding->freeTopLeft.x + w - w * 0.5;
    // For "Left" the frame is the free area itself, so all four edges are outer ones and get the
    // whole gap: 1920 by 1040 with a gap of 10 becomes 1900 by 1020.
    if (gapPixels > 0 && rightOrLeft == "Left") {
        const Rect free{x, holding->freeTopLeft.y, w, h};
        return withGap(free, free, gapPixels);
    }
    return {x, holding->freeTopLeft.y, w, h};
}

Rect ScreenManager::frameForCentering(const Rect& windowFrame) {
    organizeScreens();
    const auto holding = findScreenForFrame(windowFrame);
    if (!holding) return {0, 0, windowFrame.width, windowFrame.height};
    const double w = holding->screen.freeFrame().width;
    const double h = holding->screen.freeFrame().height;
    // The same sums as in centredFrame; change both together.
    const double x = (holding->freeTopLeft.x + w - w * 0.5) - w * 0.25;
    const double y = holding->freeTopLeft.y + (h * 0.5 - h * 0.25);
    const Rect centred{x, y, w * 0.25 + w * 0.25, h * 0.25 + h * 0.25};
    if (gapPixels > 0) {
        // Half the free area leaves a quarter on each side: only a tiny screen comes nearer than the gap.
        const double g = gapPixels;
        const Rect free{holding->freeTopLeft.x, holding->freeTopLeft.y, w, h};
        // The area inside the gaps must have a positive size before keptInside may use it. With a
        // gap of 64, a free width of 200 leaves 72, so the centred width of 100 is cut to 72; a
        // free width of 128 or less skips the limit.
        if (free.width > 2 * g && free.height > 2 * g)
            return keptInside(centred, {free.x + g, free.y + g, free.width - 2 * g, free.height - 2 * g});
    }
    return centred;
}

// Gives the free part of the window's screen in window coordinates, ready for keptInside and
// halfFrame. It also sorts the kept screens, so a call can change their order.
std::optional<Rect> ScreenManager::freeAreaFor(const Rect& windowFrame) {
    organizeScreens();
    const auto holding = findScreenForFrame(windowFrame);
    if (!holding) return std::nullopt;
    const Rect free = holding->screen.freeFrame();
    return Rect{holding->freeTopLeft.x, holding->freeTopLeft.y, free.width, free.height};
}

Rect ScreenManager::frameForAlignment(const Rect& windowFrame, const std::string& position, double fraction) {
    // Exactly one half takes the plain path, so both overloads give the same frame for it.
    if (fraction == 0.5) return frameForAlignment(windowFrame, position);
    const auto free = freeAreaFor(windowFrame);
    const auto half = free ? halfFrame(*free, position, fraction) : std::nullopt;
    // A quarter's name has no fraction form, so "TopLeft" with 2/3 still gives the ordinary
    // quarter; a missing screen takes the same way out.
    if (!half) return frameForAlignment(windowFrame, position);
    return withGap(*half, *free, gapPixels);
}

std::optional<Rect> ScreenManager::frameOnNextScreen(const Rect& windowFrame, int step) {
    if (!screenFrames() || screenFrames()->size() < 2) return std::nullopt;
    organizeScreens();
    const auto holding = findScreenForFrame(windowFrame);
    if (!holding) return std::nullopt;
    // Left edge first, then the top edge: screens stacked above each other come top to bottom.
    std::vector<Screen> ordered = *screenFrames();
    // Sorts a copy, since the kept list is ordered by left edge alone. The frames are flipped
    // first, so that the smaller top edge is the higher screen.
    std::stable_sort(ordered.begin(), ordered.end(), [this](const Screen& a, const Screen& b) {
        const Rect ra = inAccessibility(a.frame), rb = inAccessibility(b.frame);
        return ra.minX() != rb.minX() ? ra.minX() < rb.minX() : ra.minY() < rb.minY();
    });
    const auto here = std::find(ordered.begin(), ordered.end(), holding->screen);
    if (here == ordered.end()) return std::nullopt;
    const auto count = static_cast<long>(ordered.size());
    // The remainder keeps the sign of a negative step in C++, so count is added before the second
    // remainder. With three screens, index 0 and step -1 give (0 - 1 + 3) % 3 = 2, and step -4
    // gives the same.
    const long index = ((here - ordered.begin()) + step % count + count) % count;
    const Rect from = inAccessibility(holding->screen.freeFrame());
    const Rect to = inAccessibility(ordered[static_cast<std::size_t>(index)].freeFrame());

    // A window already at a known place goes to the same place on the other screen, cut anew from
    // its free area, so a half stays an exact half. The match uses the present gap; a window
    // placed under a different one may miss it and be scaled instead.
    const std::vector<Rect> placesFrom = placesOn(from, gapPixels);
    const std::vector<Rect> placesTo = placesOn(to, gapPixels);
    for (std::size_t i = 0; i < placesFrom.size(); ++i)
        if (framesMatch(windowFrame, placesFrom[i])) return placesTo[i];

    // Position and size are scaled relative to the free areas. From 1000 by 800 at 0, 0 to 2000 by
    // 1600 at 1000, 0, a window at 100, 100 with 300 by 200 lands at 1200, 200 with 600 by 400.
    const double sx = to.width / from.width, sy = to.height / from.height;
    const Rect scaled{to.x + (windowFrame.x - from.x) * sx, to.y + (windowFrame.y - from.y) * sy,
                      windowFrame.width * sx, windowFrame.height * sy};
    // A window that hung over the edge of its old free area would still hang over after scaling,
    // so it is pulled in.
    return keptInside(scaled, to);
}

Rect ScreenManager::frameForWheel(const Rect& windowFrame, int direction) {
    const auto free = freeAreaFor(windowFrame);
    if (!free) return windowFrame;
    // One step is a tenth of the free area on each axis, which is also the smallest size allowed.
    // On 1920 by 1040, direction 1 takes a window of 800 by 600 to 992 by 704.
    const double stepX = free->width / 10, stepY = free->height / 10;
    const double width = std::clamp(windowFrame.width + direction * stepX, stepX, free->width);
    const double height = std::clamp(windowFrame.height + direction * stepY, stepY, free->height);
    // Built around the old centre; the centre moves only when keptInside has to push the frame
    // back from an edge.
    const Rect around{windowFrame.midX() - width / 2, windowFrame.midY() - height / 2, width, height};
    return keptInside(around, *free);
}

// Gives a window a new size around its present centre, moved or cut to fit the free area. With no
// screen known, the frame is returned without that limit.
Rect ScreenManager::frameAroundCentre(const Rect& windowFrame, Size size) {
    const Rect around{windowFrame.midX() - size.width / 2, windowFrame.midY() - size.height / 2, size.width,
                      size.height};
    const auto free = freeAreaFor(windowFrame);
    return free ? keptInside(around, *free) : around;
}

Rect ScreenManager::frameKeptOnScreens(const Rect& windowFrame) {
    if (!screenFrames() || screenFrames()->empty()) return windowFrame;
    for (const Screen& screen : *screenFrames()) {
        const Rect frame = inAccessibility(screen.frame);
        // Any overlap with a full screen frame, however small, leaves the window where it is. The
        // comparisons are strict, so a window that merely touches a screen's edge counts as off
        // it.
        const bool overlaps = windowFrame.maxX() > frame.minX() && windowFrame.minX() < frame.maxX() &&
                              windowFrame.maxY() > frame.minY() && windowFrame.minY() < frame.maxY();
        if (overlaps) return windowFrame;
    }
    // The window is off every screen here, so the search falls to the nearest one. With a free
    // width of 1920 from 0, a window 400 wide at x = 3000 comes to x = 1520.
    const auto free = freeAreaFor(windowFrame);
    return free ? keptInside(windowFrame, *free) : windowFrame;
}

}  // namespace tarno
