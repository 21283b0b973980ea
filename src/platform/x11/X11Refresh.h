// How often a monitor shows a new picture, from its RandR mode, and how often a drag moves a window on it.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/x11/X11Geometry.h"

namespace tarno::x11 {

// A mode's refresh rate in Hz from its timings (as xrandr counts it: a double-scanned mode shows
// each line twice, an interlaced one half the lines a field); absent when the server gives none.
std::optional<double> refreshRateOf(std::uint32_t dotClock, std::uint16_t hTotal, std::uint16_t vTotal,
                                    std::uint32_t modeFlags);

// What a monitor shows and how often.
struct ScanOut {
    RootRect rect;
    double hz = 0;
};

// A drag moves its window at most once a frame of the monitor showing the window's centre (else the
// nearest one); where no monitor gives its rate, once per FallbackDragMoveMs. Never less than 1 ms.
inline constexpr std::int64_t FallbackDragMoveMs = 8;
std::int64_t dragMoveIntervalMs(const std::vector<ScanOut>& scanOuts, const RootRect& window);

}  // namespace tarno::x11
