// The X11 desktop's pure arithmetic: frames and free areas.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace tarno::x11 {

namespace {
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

SizeHints sizeHintsFrom(const std::vector<std::uint32_t>& values) {
    // The ICCCM layout: flags, four unused, minimum, maximum, steps, two aspects, base, gravity.
    enum : std::uint32_t { MinSize = 1u << 4, MaxSize = 1u << 5, Steps = 1u << 6, Aspect = 1u << 7, Base = 1u << 8 };
    SizeHints h;
    if (values.empty()) return h;
    const std::uint32_t flags = values[0];
    // A value as the signed 32-bit number it is; absent where the property is cut short.
    const auto at = [&](std::size_t i) -> std::optional<Wide> {
        if (i >= values.size()) return std::nullopt;
        return Wide(std::int32_t(values[i]));
    };
    const auto pair = [&](std::uint32_t flag, std::size_t i) -> std::optional<std::pair<Wide, Wide>> {
        const auto a = at(i), b = at(i + 1);
        if (!(flags & flag) || !a || !b) return std::nullopt;
        return std::pair{*a, *b};
    };
    const auto minimum = pair(MinSize, 5), maximum = pair(MaxSize, 7), steps = pair(Steps, 9);
    const auto minAspect = pair(Aspect, 11), maxAspect = pair(Aspect, 13), base = pair(Base, 15);
    // Each missing one of minimum and base stands for the other.
    const auto least = minimum ? minimum : base;
    if (least) {
        h.minWidth = length(least->first, 1);
        h.minHeight = length(least->second, 1);
    }
    if (maximum) {
        // No maximum below one pixel, nor below the minimum.
        if (maximum->first > 0) h.maxWidth = std::max(h.minWidth, length(maximum->first, 1));
        if (maximum->second > 0) h.maxHeight = std::max(h.minHeight, length(maximum->second, 1));
    }
    if (const auto from = base ? base : minimum) {
        h.baseWidth = length(from->first);
        h.baseHeight = length(from->second);
    }
    h.baseGiven = base.has_value();
    if (steps) {
        h.widthStep = length(steps->first, 1);
        h.heightStep = length(steps->second, 1);
    }
    if (minAspect && maxAspect && minAspect->first > 0 && minAspect->second > 0 && maxAspect->first > 0 &&
        maxAspect->second > 0) {
        h.minAspectX = length(minAspect->first, 1), h.minAspectY = length(minAspect->second, 1);
        h.maxAspectX = length(maxAspect->first, 1), h.maxAspectY = length(maxAspect->second, 1);
    }
    return h;
}

namespace {

// The largest length of the steps at most `value`, at least `least`, at most `most` where it can.
Wide stepped(Wide value, Wide base, Wide step, Wide least, Wide most) {
    value = std::clamp(value, least, std::max(least, most));
    if (step > 1 && value > base) value = base + (value - base) / step * step;
    // Below the minimum after the step: the next step up.
    if (value < least && step > 1) value = base + (least - base + step - 1) / step * step;
    return std::max(value, least);
}

}  // namespace

std::pair<int, int> allowedSize(int width, int height, const SizeHints& h) {
    Wide w = stepped(width, h.baseWidth, h.widthStep, h.minWidth, h.maxWidth);
    Wide hh = stepped(height, h.baseHeight, h.heightStep, h.minHeight, h.maxHeight);
    if (h.minAspectX > 0) {
        // Without a base the whole size counts; with one, what lies beyond it.
        const Wide bw = h.baseGiven ? h.baseWidth : 0, bh = h.baseGiven ? h.baseHeight : 0;
        const Wide aw = std::max<Wide>(w - bw, 1), ah = std::max<Wide>(hh - bh, 1);
        if (aw * h.maxAspectY > ah * h.maxAspectX) {
            // Too wide: narrower, or where the minimum width forbids it, taller.
            const Wide narrower =
                stepped(bw + ah * h.maxAspectX / h.maxAspectY, h.baseWidth, h.widthStep, h.minWidth, h.maxWidth);
            if ((narrower - bw) * h.maxAspectY <= ah * h.maxAspectX)
                w = narrower;
            else
                hh = stepped(bh + (aw * h.maxAspectY + h.maxAspectX - 1) / h.maxAspectX, h.baseHeight, h.heightStep,
                             h.minHeight, MaxLength);
        } else if (aw * h.minAspectY < ah * h.minAspectX) {
            // Too tall: lower, or where the minimum height forbids it, wider.
            const Wide lower =
                stepped(bh + aw * h.minAspectY / h.minAspectX, h.baseHeight, h.heightStep, h.minHeight, h.maxHeight);
            if (aw * h.minAspectY >= (lower - bh) * h.minAspectX)
                hh = lower;
            else
                w = stepped(bw + (ah * h.minAspectX + h.minAspectY - 1) / h.minAspectY, h.baseWidth, h.widthStep,
                            h.minWidth, MaxLength);
        }
    }
    if (h.minAspectX > 0 && Wide(h.minAspectX) * h.maxAspectY == Wide(h.maxAspectX) * h.minAspectY) {
        // One aspect exactly: whole multiples of its reduced fraction, the largest that fits.
        const Wide divisor = std::gcd(Wide(h.minAspectX), Wide(h.minAspectY));
        const Wide x = h.minAspectX / divisor, y = h.minAspectY / divisor;
        const Wide bw = h.baseGiven ? h.baseWidth : 0, bh = h.baseGiven ? h.baseHeight : 0;
        const Wide times = std::min((w - bw) / x, (hh - bh) / y);
        if (times >= 1 && x * times + bw >= h.minWidth && y * times + bh >= h.minHeight) {
            w = bw + x * times;
            hh = bh + y * times;
        }
    }
    return {length(w, 1), length(hh, 1)};
}

namespace {

// Where a length goes along one axis of its target and area.
Wide placedAlong(Wide start, Wide span, Wide size, Wide areaStart, Wide areaSpan) {
    const Wide before = start - areaStart, after = areaStart + areaSpan - (start + span);
    Wide at = start;  // full-span targets keep their start
    if (std::abs(before - after) <= 1) {
        if (before > 1) at = start + (span - size) / 2;  // centred in its area: stays centred
    } else if (after < before) {
        at = start + span - size;  // nearer the far edge: keeps that edge
    }
    if (size > areaSpan) return areaStart;
    return std::clamp(at, areaStart, areaStart + areaSpan - size);
}

Wide distanceSquared(Wide x, Wide y, const RootRect& r) {
    const Wide dx = x < r.x ? r.x - x : std::max<Wide>(0, x - (Wide(r.x) + r.width - 1));
    const Wide dy = y < r.y ? r.y - y : std::max<Wide>(0, y - (Wide(r.y) + r.height - 1));
    return dx * dx + dy * dy;
}

}  // namespace

RootRect placedFor(const RootRect& target, int width, int height, const RootRect& area) {
    return {coordinate(placedAlong(target.x, target.width, width, area.x, area.width)),
            coordinate(placedAlong(target.y, target.height, height, area.y, area.height)), width, height};
}

std::optional<std::size_t> monitorHolding(const RootRect& rect, const std::vector<RootRect>& monitors) {
    const Wide cx = Wide(rect.x) + rect.width / 2, cy = Wide(rect.y) + rect.height / 2;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (distanceSquared(cx, cy, monitors[i]) == 0) return i;
    return std::nullopt;
}

std::optional<std::size_t> monitorNearest(const RootRect& rect, const std::vector<RootRect>& monitors) {
    const Wide cx = Wide(rect.x) + rect.width / 2, cy = Wide(rect.y) + rect.height / 2;
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (!best || distanceSquared(cx, cy, monitors[i]) < distanceSquared(cx, cy, monitors[*best])) best = i;
    return best;
}

}  // namespace tarno::x11
