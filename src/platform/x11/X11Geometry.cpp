// The X11 desktop's pure arithmetic: frames, free areas, click counts.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarno::x11 {

namespace {
std::optional<int> roundedWithin(double value, double low, double high) {
    if (std::isnan(value)) return std::nullopt;
    return static_cast<int>(std::lround(std::clamp(value, low, high)));
}
}  // namespace

std::optional<int> rootCoordinateOf(double value) {
    return roundedWithin(value, -32768, 32767);
}

std::optional<int> rootLengthOf(double value) {
    return roundedWithin(value, 1, 32767);
}

RootRect visibleFrameOf(const RootRect& client, const Extents& d, const Extents& s) {
    return {client.x - d.left + s.left, client.y - d.top + s.top, client.width + d.left + d.right - s.left - s.right,
            client.height + d.top + d.bottom - s.top - s.bottom};
}

Extents extentsAround(const RootRect& frame, const RootRect& client) {
    return {client.x - frame.x, frame.x + frame.width - (client.x + client.width), client.y - frame.y,
            frame.y + frame.height - (client.y + client.height)};
}

std::pair<int, int> clientSizeFor(int visibleWidth, int visibleHeight, const Extents& d, const Extents& s, int border) {
    return {std::max(1, visibleWidth - d.left - d.right + s.left + s.right - 2 * border),
            std::max(1, visibleHeight - d.top - d.bottom + s.top + s.bottom - 2 * border)};
}

std::pair<int, int> requestedPositionFor(int visibleX, int visibleY, const Extents& d, const Extents& s,
                                         PositionConvention convention) {
    // The frame's top-left corner lies outside the visible frame by the shadow.
    const int frameX = visibleX - s.left;
    const int frameY = visibleY - s.top;
    if (convention == PositionConvention::ClientOrigin) return {frameX + d.left, frameY + d.top};
    return {frameX, frameY};
}

std::optional<PositionConvention> conventionFromLanding(std::pair<int, int> asked, std::pair<int, int> landed,
                                                        const Extents& d, PositionConvention used) {
    if (d.left == 0 && d.top == 0) return std::nullopt;
    const int dx = landed.first - asked.first;
    const int dy = landed.second - asked.second;
    if (dx == 0 && dy == 0) return used;
    const auto other =
        used == PositionConvention::FrameOrigin ? PositionConvention::ClientOrigin : PositionConvention::FrameOrigin;
    // Taken as the client's position, a frame position puts the frame up and left by the
    // decorations; the other way round, down and right.
    const int sign = used == PositionConvention::FrameOrigin ? -1 : 1;
    if (dx == sign * d.left && dy == sign * d.top) return other;
    return std::nullopt;
}

Strut fullLengthStrut(int left, int right, int top, int bottom, int rootWidth, int rootHeight) {
    Strut s;
    s.left = left;
    s.right = right;
    s.top = top;
    s.bottom = bottom;
    s.leftEndY = s.rightEndY = rootHeight - 1;
    s.topEndX = s.bottomEndX = rootWidth - 1;
    return s;
}

namespace {

// Whether the inclusive range [start, end] meets [begin, begin + length).
bool meets(int start, int end, int begin, int length) {
    return end >= start && start < begin + length && end >= begin;
}

}  // namespace

RootRect freeAreaFromStruts(const RootRect& m, const std::vector<Strut>& struts, int rootWidth, int rootHeight) {
    int x0 = m.x, y0 = m.y, x1 = m.x + m.width, y1 = m.y + m.height;
    for (const Strut& s : struts) {
        // An edge's strut counts on a monitor it reaches into, along the range it covers.
        if (s.left > m.x && meets(s.leftStartY, s.leftEndY, m.y, m.height)) x0 = std::max(x0, s.left);
        if (s.right > 0 && rootWidth - s.right < m.x + m.width && meets(s.rightStartY, s.rightEndY, m.y, m.height))
            x1 = std::min(x1, rootWidth - s.right);
        if (s.top > m.y && meets(s.topStartX, s.topEndX, m.x, m.width)) y0 = std::max(y0, s.top);
        if (s.bottom > 0 && rootHeight - s.bottom < m.y + m.height && meets(s.bottomStartX, s.bottomEndX, m.x, m.width))
            y1 = std::min(y1, rootHeight - s.bottom);
    }
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return m;
    return {x0, y0, x1 - x0, y1 - y0};
}

RootRect freeAreaFromWorkAreas(const RootRect& m, const std::vector<RootRect>& workAreas) {
    RootRect best = m;
    long bestArea = 0;
    for (const RootRect& w : workAreas) {
        const int x0 = std::max(m.x, w.x), y0 = std::max(m.y, w.y);
        const int x1 = std::min(m.x + m.width, w.x + w.width), y1 = std::min(m.y + m.height, w.y + w.height);
        if (x1 <= x0 || y1 <= y0) continue;
        const long area = long(x1 - x0) * long(y1 - y0);
        if (area > bestArea) {
            bestArea = area;
            best = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return best;
}

std::int64_t ClickCounter::press(int button, std::int64_t timeMs, int x, int y, std::int64_t doubleClickMs) {
    const bool continues = count_ > 0 && button == lastButton_ && timeMs >= lastTime_ &&
                           timeMs - lastTime_ <= doubleClickMs && std::abs(x - lastX_) <= Distance &&
                           std::abs(y - lastY_) <= Distance;
    count_ = continues ? count_ + 1 : 1;
    lastButton_ = button;
    lastTime_ = timeMs;
    lastX_ = x;
    lastY_ = y;
    return count_;
}

}  // namespace tarno::x11
