// The X11 desktop's pure arithmetic: visible frames from client, frame and shadow extents, and the
// free part of a monitor from struts and work areas.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Pixels.h"

namespace tarno::x11 {

// X's root coordinates are the desktops' whole pixels (platform/Pixels.h).
inline std::optional<int> rootCoordinateOf(double value) {
    return pixelCoordinateOf(value);
}
inline std::optional<int> rootLengthOf(double value) {
    return pixelLengthOf(value);
}

// What the arithmetic below gives back, whatever other clients' properties say: coordinates and
// lengths X can carry.
constexpr int MinCoordinate = -32768;
constexpr int MaxCoordinate = 32767;
constexpr int MaxLength = 32767;
// A length read from a CARDINAL property, as long as X can carry.
int cardinalLength(std::uint32_t value);

// A rectangle in X root coordinates (origin top-left of the whole root window, y down).
struct RootRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const RootRect&, const RootRect&) = default;
};

// Widths around (or, for a client-side shadow, inside) a window's edges.
struct Extents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool empty() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    friend bool operator==(const Extents&, const Extents&) = default;
};

// What the user sees of a window: its client (border included, root coordinates) grown by the
// window manager's decorations and shrunk by the client's own invisible shadow.
RootRect visibleFrameOf(const RootRect& client, const Extents& decorations, const Extents& shadow);

// The decorations a window-manager frame (its outer rectangle) puts around a client.
Extents extentsAround(const RootRect& frame, const RootRect& client);

// The client size (border excluded) that gives a visible size.
std::pair<int, int> clientSizeFor(int visibleWidth, int visibleHeight, const Extents& decorations,
                                  const Extents& shadow, int border);

// How a window manager reads the x, y of a move request: as where the frame's top-left corner goes
// (as it should), or as where the client goes.
enum class PositionConvention { FrameOrigin, ClientOrigin };

// The x, y to request so that the visible frame's top-left corner lands at (x, y).
std::pair<int, int> requestedPositionFor(int visibleX, int visibleY, const Extents& decorations, const Extents& shadow,
                                         PositionConvention convention);

// What a move that landed tells of the window manager's convention, given the decorations the
// request was computed with; absent when it tells nothing (no decorations, or an unrelated offset).
std::optional<PositionConvention> conventionFromLanding(std::pair<int, int> asked, std::pair<int, int> landed,
                                                        const Extents& decorations, PositionConvention used);

// Space a panel or dock reserves along the root window's edges (_NET_WM_STRUT_PARTIAL's twelve
// values); each edge's width reaches in from that edge of the root window over its start..end range.
struct Strut {
    int left = 0, right = 0, top = 0, bottom = 0;
    int leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
    int topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
};
// A plain _NET_WM_STRUT: the whole length of each edge.
Strut fullLengthStrut(int left, int right, int top, int bottom, int rootWidth, int rootHeight);

// A free part narrower or lower than this share of its monitor (1 / UsableShare) holds no usable
// window: the whole monitor serves instead.
constexpr int UsableShare = 4;

// The part of a monitor that the struts leave free; the whole monitor where they would leave too little.
RootRect freeAreaFromStruts(const RootRect& monitor, const std::vector<Strut>& struts, int rootWidth, int rootHeight);

// The part of a monitor inside the work area (of those given, the one that overlaps it most); the
// whole monitor when none overlaps it, or the overlap is too small.
RootRect freeAreaFromWorkAreas(const RootRect& monitor, const std::vector<RootRect>& workAreas);

// What a client says of the sizes it can take (WM_NORMAL_HINTS), as client sizes, border excluded.
struct SizeHints {
    int minWidth = 1, minHeight = 1;
    int maxWidth = MaxLength, maxHeight = MaxLength;
    int baseWidth = 0, baseHeight = 0;  // where the steps are counted from
    int widthStep = 1, heightStep = 1;
    bool baseGiven = false;  // the aspect is then that of the size beyond the base
    // The aspect (width / height) as fractions; a zero part means no bound.
    int minAspectX = 0, minAspectY = 0, maxAspectX = 0, maxAspectY = 0;
    friend bool operator==(const SizeHints&, const SizeHints&) = default;
};

// The hints in a WM_NORMAL_HINTS property's 32-bit values; what is missing, nonsense or out of X's
// range means no bound.
SizeHints sizeHintsFrom(const std::vector<std::uint32_t>& values);

// The client size the hints allow that comes nearest (width, height): the largest that fits in it,
// or where the minimum is larger, the minimum; a size step leaves less than one step short.
std::pair<int, int> allowedSize(int width, int height, const SizeHints& hints);

// Where a window of this visible size goes for a target it cannot fill: against the target's own
// corner (the one nearest its area's corner: a right half keeps its right edge, a bottom-right
// quarter its bottom-right corner; a target centred in its area keeps its centre), inside the area;
// a window larger than the area keeps its top-left corner on it.
RootRect placedFor(const RootRect& target, int width, int height, const RootRect& area);

// The monitor holding a rectangle: the first that contains its centre; absent when none does.
std::optional<std::size_t> monitorHolding(const RootRect& rect, const std::vector<RootRect>& monitors);
// The monitor nearest a rectangle's centre; absent when there is none.
std::optional<std::size_t> monitorNearest(const RootRect& rect, const std::vector<RootRect>& monitors);

}  // namespace tarno::x11
