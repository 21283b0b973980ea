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

// Sums of values from other clients' properties are done in 64 bits, where no sum of a few ints can
// overflow, and come back as what X can carry.
using Wide = std::int64_t;
int coordinate(Wide value) {
    return int(std::clamp<Wide>(value, MinCoordinate, MaxCoordinate));
}
int length(Wide value, Wide low = 0) {
    return int(std::clamp<Wide>(value, low, MaxLength));
}
}  // namespace

int cardinalLength(std::uint32_t value) {
    return int(std::min<std::uint32_t>(value, MaxLength));
}

std::optional<int> rootCoordinateOf(double value) {
    return roundedWithin(value, -32768, 32767);
}

std::optional<int> rootLengthOf(double value) {
    return roundedWithin(value, 1, 32767);
}

RootRect visibleFrameOf(const RootRect& client, const Extents& d, const Extents& s) {
    return {coordinate(Wide(client.x) - d.left + s.left), coordinate(Wide(client.y) - d.top + s.top),
            length(Wide(client.width) + d.left + d.right - s.left - s.right),
            length(Wide(client.height) + d.top + d.bottom - s.top - s.bottom)};
}

Extents extentsAround(const RootRect& frame, const RootRect& client) {
    const auto gap = [](Wide value) { return length(value); };
    return {gap(Wide(client.x) - frame.x), gap(Wide(frame.x) + frame.width - (Wide(client.x) + client.width)),
            gap(Wide(client.y) - frame.y), gap(Wide(frame.y) + frame.height - (Wide(client.y) + client.height))};
}

std::pair<int, int> clientSizeFor(int visibleWidth, int visibleHeight, const Extents& d, const Extents& s, int border) {
    return {length(Wide(visibleWidth) - d.left - d.right + s.left + s.right - 2 * Wide(border), 1),
            length(Wide(visibleHeight) - d.top - d.bottom + s.top + s.bottom - 2 * Wide(border), 1)};
}

std::pair<int, int> requestedPositionFor(int visibleX, int visibleY, const Extents& d, const Extents& s,
                                         PositionConvention convention) {
    // The frame's top-left corner lies outside the visible frame by the shadow.
    const Wide frameX = Wide(visibleX) - s.left;
    const Wide frameY = Wide(visibleY) - s.top;
    if (convention == PositionConvention::ClientOrigin)
        return {coordinate(frameX + d.left), coordinate(frameY + d.top)};
    return {coordinate(frameX), coordinate(frameY)};
}

std::optional<PositionConvention> conventionFromLanding(std::pair<int, int> asked, std::pair<int, int> landed,
                                                        const Extents& d, PositionConvention used) {
    if (d.left == 0 && d.top == 0) return std::nullopt;
    const Wide dx = Wide(landed.first) - asked.first;
    const Wide dy = Wide(landed.second) - asked.second;
    if (dx == 0 && dy == 0) return used;
    const auto other =
        used == PositionConvention::FrameOrigin ? PositionConvention::ClientOrigin : PositionConvention::FrameOrigin;
    // Taken as the client's position, a frame position puts the frame up and left by the
    // decorations; the other way round, down and right.
    const Wide sign = used == PositionConvention::FrameOrigin ? -1 : 1;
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
bool meets(Wide start, Wide end, Wide begin, Wide length) {
    return end >= start && start < begin + length && end >= begin;
}

// The free part found, unless it is too small to hold a usable window: then the whole monitor.
RootRect usableOr(const RootRect& monitor, Wide x0, Wide y0, Wide x1, Wide y1) {
    const Wide width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0 || width * UsableShare < monitor.width || height * UsableShare < monitor.height)
        return monitor;
    return {int(x0), int(y0), int(width), int(height)};
}

}  // namespace

RootRect freeAreaFromStruts(const RootRect& m, const std::vector<Strut>& struts, int rootWidth, int rootHeight) {
    Wide x0 = m.x, y0 = m.y, x1 = Wide(m.x) + m.width, y1 = Wide(m.y) + m.height;
    for (const Strut& s : struts) {
        // An edge's strut counts on a monitor it reaches into, along the range it covers.
        if (s.left > m.x && meets(s.leftStartY, s.leftEndY, m.y, m.height)) x0 = std::max<Wide>(x0, s.left);
        if (s.right > 0 && Wide(rootWidth) - s.right < x1 && meets(s.rightStartY, s.rightEndY, m.y, m.height))
            x1 = std::min<Wide>(x1, Wide(rootWidth) - s.right);
        if (s.top > m.y && meets(s.topStartX, s.topEndX, m.x, m.width)) y0 = std::max<Wide>(y0, s.top);
        if (s.bottom > 0 && Wide(rootHeight) - s.bottom < y1 && meets(s.bottomStartX, s.bottomEndX, m.x, m.width))
            y1 = std::min<Wide>(y1, Wide(rootHeight) - s.bottom);
    }
    return usableOr(m, x0, y0, x1, y1);
}

RootRect freeAreaFromWorkAreas(const RootRect& m, const std::vector<RootRect>& workAreas) {
    std::optional<RootRect> best;
    Wide bestArea = 0;
    for (const RootRect& w : workAreas) {
        const Wide x0 = std::max<Wide>(m.x, w.x), y0 = std::max<Wide>(m.y, w.y);
        const Wide x1 = std::min(Wide(m.x) + m.width, Wide(w.x) + w.width);
        const Wide y1 = std::min(Wide(m.y) + m.height, Wide(w.y) + w.height);
        if (x1 <= x0 || y1 <= y0) continue;
        const Wide area = (x1 - x0) * (y1 - y0);
        if (area > bestArea) {
            bestArea = area;
            best = usableOr(m, x0, y0, x1, y1);
        }
    }
    return best.value_or(m);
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
