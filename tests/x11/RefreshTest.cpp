// How often monitors show a new picture, from RandR's mode timings, and the pace of a drag on each.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <xcb/randr.h>

#include "platform/x11/X11Refresh.h"

namespace tarno::x11 {
namespace {

// Checks two steps that lead from a monitor's timings to the pace of a drag. The first turns a
// mode's dot clock and totals into a rate, or into nothing where a timing is missing. The second
// picks the monitor under the window's centre, or the nearest, and turns its rate into whole
// milliseconds between moves.
struct ModeCase {
    const char* what;
    std::uint32_t dotClock;
    std::uint16_t hTotal;
    std::uint16_t vTotal;
    std::uint32_t flags;
    // Dot clock over hTotal times vTotal: 148500000 / (2200 * 1125) = 60. Interlace doubles the
    // result, double scan halves it. Empty where a zero would leave no rate.
    std::optional<double> hz;
};

TEST(Refresh, AModeRateComesFromItsTimings) {
    const ModeCase cases[] = {
        {"1920x1080 at 60 Hz", 148500000, 2200, 1125, 0, 60.0},
        {"2560x1440 at 144 Hz", 586590000, 2720, 1497, 0, 144.06},
        {"1920x1080 at 240 Hz", 594000000, 2080, 1190, 0, 239.98},
        {"1080i: an interlaced field is half the lines", 74250000, 2200, 1125, XCB_RANDR_MODE_FLAG_INTERLACE, 60.0},
        {"a double-scanned mode shows each line twice", 12587000, 400, 262, XCB_RANDR_MODE_FLAG_DOUBLE_SCAN, 60.05},
        {"no dot clock (a virtual server's mode)", 0, 0, 0, 0, std::nullopt},
        {"no line timings", 148500000, 0, 1125, 0, std::nullopt},
        {"no frame timings", 148500000, 2200, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto hz = refreshRateOf(c.dotClock, c.hTotal, c.vTotal, c.flags);
        // Stops the test on a mismatch, since the comparison below reads both optionals.
        ASSERT_EQ(hz.has_value(), c.hz.has_value()) << c.what;
        if (hz) {
            EXPECT_NEAR(*hz, *c.hz, 0.01) << c.what;
        }
    }
}

TEST(Refresh, ADragMovesOnceAFrameOfTheMonitorItsWindowIsOn) {
    // A 60 Hz monitor on the left, a 144 Hz one to its right, a 240 Hz one below that.
    const std::vector<ScanOut> outs = {
        {{0, 0, 1920, 1080}, 60.0}, {{1920, 0, 2560, 1440}, 144.0}, {{1920, 1440, 1920, 1080}, 240.0}};
    struct Case {
        const char* what;
        std::vector<ScanOut> outs;
        RootRect window;
        // The frame time rounded down, but at least 1: 1000 / 144 = 6.94 gives 6, and 1000 / 2000
        // = 0.5 gives 1.
        std::int64_t ms;
    };
    const Case cases[] = {
        {"on the 60 Hz monitor", outs, {100, 100, 800, 600}, 16},
        {"on the 144 Hz monitor", outs, {2400, 300, 800, 600}, 6},
        {"on the 240 Hz monitor", outs, {2400, 1800, 800, 600}, 4},
        {"its centre decides, over two monitors", outs, {1500, 100, 1000, 600}, 6},
        {"off every monitor: the nearest", outs, {-900, 200, 400, 300}, 16},
        {"no monitor gives its rate", {}, {100, 100, 800, 600}, FallbackDragMoveMs},
        {"a rate above 1 kHz still waits a millisecond", {{{0, 0, 800, 600}, 2000.0}}, {0, 0, 100, 100}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(dragMoveIntervalMs(c.outs, c.window), c.ms) << c.what;
}

}  // namespace
}  // namespace tarno::x11
