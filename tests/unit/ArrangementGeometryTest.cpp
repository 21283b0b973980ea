// The frames beyond the halves: gaps, the next screen, the wheel, and a frame brought back on screen.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "geometry/ScreenManager.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

// Two neighbours snapped with a gap end up one gap apart, and a gap of 0 gives the plain halves.
TEST_F(SimSession, AGapLiesOnceBetweenNeighboursAndWholeAlongTheEdges) {
    sim->addScreen({{0, 0, 1000, 800}, 1});
    const Rect window{100, 100, 300, 200};
    const struct {
        int gap;
        const char* position;
        double fraction;
        Rect expected;
    } cases[] = {
        {0, "Left", 0.5, {0, 0, 500, 800}},
        {0, "Right", 2.0 / 3.0, {1000 - 1000 * 2.0 / 3.0, 0, 1000 * 2.0 / 3.0, 800}},
        {8, "Left", 0.5, {8, 8, 488, 784}},
        {8, "Right", 0.5, {504, 8, 488, 784}},
        {8, "BottomRight", 0.5, {504, 404, 488, 388}},
        {8, "Top", 1.0 / 3.0, {8, 8, 984, 800.0 / 3.0 - 12}},
        {64, "TopLeft", 0.5, {64, 64, 404, 304}},
    };
    for (const auto& c : cases) {
        gapPixels = c.gap;
        ScreenManager screens;
        const Rect got = screens.frameForAlignment(window, c.position, c.fraction);
        for (const auto& [a, b] : {std::pair{got.x, c.expected.x},
                                   {got.y, c.expected.y},
                                   {got.width, c.expected.width},
                                   {got.height, c.expected.height}})
            EXPECT_NEAR(a, b, 1e-9) << c.position << " with a gap of " << c.gap;
    }
    gapPixels = 8;
    ScreenManager screens;
    EXPECT_EQ(screens.frameForMaximizing(window, "Left"), (Rect{8, 8, 984, 784}));
    // The centred frame is far from the edges already: the gap leaves it as it is.
    EXPECT_EQ(screens.frameForCentering(window), (Rect{250, 200, 500, 400}));
}

// Screens by their left edge, then their top: stacked ones top to bottom, and round again.
TEST_F(SimSession, TheNextScreenGoesByLeftEdgeThenTop) {
    sim->addScreen({{0, 0, 1000, 800}, 1});      // primary, the lower of two stacked
    sim->addScreen({{0, 800, 1000, 800}, 1});    // above it: accessibility y -800
    sim->addScreen({{1000, 0, 2000, 1000}, 1});  // right of both, larger
    ScreenManager screens;
    const Rect leftHalf{0, 0, 500, 800};
    EXPECT_EQ(screens.frameOnNextScreen(leftHalf, 1), (Rect{1000, -200, 1000, 1000}));
    EXPECT_EQ(screens.frameOnNextScreen(leftHalf, -1), (Rect{0, -800, 500, 800}));
    EXPECT_EQ(screens.frameOnNextScreen({0, -800, 500, 800}, 1), leftHalf);
    // A free frame keeps its place relative to the free area, scaled.
    EXPECT_EQ(screens.frameOnNextScreen({100, 200, 200, 100}, 1), (Rect{1200, 50, 400, 125}));
}

TEST_F(SimSession, OneScreenHasNoNextOne) {
    sim->addScreen({{0, 0, 1000, 800}, 1});
    ScreenManager screens;
    EXPECT_EQ(screens.frameOnNextScreen({0, 0, 500, 800}, 1), std::nullopt);
}

// The wheel: a tenth of the free area each way around the centre, within a tenth and the free area.
TEST_F(SimSession, TheWheelStaysBetweenATenthAndTheFreeArea) {
    sim->addScreen({{0, 0, 1000, 800}, 1});
    ScreenManager screens;
    const struct {
        Rect window;
        int direction;
        Rect expected;
    } cases[] = {
        {{300, 200, 400, 400}, 1, {250, 160, 500, 480}}, {{300, 200, 400, 400}, -1, {350, 240, 300, 320}},
        {{450, 360, 100, 80}, -1, {450, 360, 100, 80}},   // a tenth already
        {{0, 0, 950, 790}, 1, {0, 0, 1000, 800}},         // no further than the free area
        {{900, 700, 200, 200}, 1, {700, 520, 300, 280}},  // grown at the edge, kept inside
    };
    for (const auto& c : cases) EXPECT_EQ(screens.frameForWheel(c.window, c.direction), c.expected);
}

// A frame on no screen comes onto the nearest one's free area; one that touches a screen stays.
TEST_F(SimSession, AFrameOffEveryScreenComesBackOnTheNearest) {
    sim->addScreen({{0, 0, 1000, 800}, 1});
    ASSERT_TRUE(sim->reserveScreenEdges(0, 0, 0, 30, 0));
    ScreenManager screens;
    EXPECT_EQ(screens.frameKeptOnScreens({1200, 100, 400, 300}), (Rect{600, 100, 400, 300}));
    EXPECT_EQ(screens.frameKeptOnScreens({-500, -900, 400, 300}), (Rect{0, 30, 400, 300}));
    EXPECT_EQ(screens.frameKeptOnScreens({900, 100, 400, 300}), (Rect{900, 100, 400, 300}));
}

}  // namespace
}  // namespace tarno::test
