// The screen snapshot: the holding screen of a window and the frames it is sent to, on every layout.
// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>

#include "geometry/ScreenManager.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

// Checks ScreenManager against simulated screens. A table of layouts drives one parameterised
// test, which sends a window to a half, a quarter, the centre or the whole of its screen and
// compares the resulting frame. Screens are given with y growing upwards from the primary's bottom
// edge, windows and results with y growing downwards from the primary's top edge, so a screen's
// top in window coordinates is the primary's height - (y + height). The remaining tests cover the
// order of the screens, the log, the moment of the snapshot and a missing screen list.
const Rect A{0, 0, 1440, 900};

struct FrameCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<Rect> screens;  // screen coordinates, the primary first
    Rect window;                // accessibility coordinates
    // Any text other than those two words goes to frameForAlignment as it is, even a position it
    // does not know.
    std::string request;        // a position, "maximize" or "center"
    Rect expected;              // accessibility coordinates
};

// A window of the given size centred at (cx, cy), accessibility coordinates.
Rect centredAt(double cx, double cy, double w = 400, double h = 300) {
    // For example, centredAt(700, 400) gives {500, 250, 400, 300}.
    return {cx - w / 2, cy - h / 2, w, h};
}

class TargetFrameTest : public SimSession, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TargetFrameTest, SendsTheWindowToItsHoldingScreen) {
    const FrameCase& c = GetParam();
    for (const Rect& frame : c.screens) sim->addScreen({frame, 1});
    // The screens must be added before this line, because the manager takes its snapshot when it
    // is built. With an empty list it starts without screens and the fallback frames apply.
    ScreenManager screens;
    ::testing::internal::CaptureStdout();
    // What the calls below print is captured and dropped; TheScreenLogListsEveryScreenLeftToRight
    // checks that text.
    Rect result;
    if (c.request == "maximize") {
        result = screens.frameForMaximizing(c.window, "Left");
    } else if (c.request == "center") {
        result = screens.frameForCentering(c.window);
    } else {
        result = screens.frameForAlignment(c.window, c.request);
    }
    ::testing::internal::GetCapturedStdout();
    // Exact comparison works here because halving these sizes leaves no rounding error: 767 / 2 is
    // exactly 383.5.
    EXPECT_EQ(result, c.expected) << describe(result);
}

// Level with A at the bottom but 180 taller, so its top in window coordinates is 900 - (0 + 1080)
// = -180.
const Rect B{1440, 0, 1920, 1080};
// Lowered by 180 so that the top edges are level: 900 - (-180 + 1080) = 0.
const Rect Bup{1440, -180, 1920, 1080};
// Leaves x from 1440 to 2000 uncovered between A and this screen.
const Rect Bgap{2000, 0, 1920, 1080};
// Stands above A, since screen y grows upwards: its top is at 900 - (900 + 900) = -900 in window
// coordinates.
const Rect C{0, 900, 1440, 900};
// Its top is at 900 - (0 + 1024) = -124 in window coordinates.
const Rect L{-1280, 0, 1280, 1024};
const Rect onA = centredAt(700, 400);
// The exact middle of B, which spans y from -180 to 900 in window coordinates.
const Rect onB = centredAt(2400, 360);

// The window's centre picks the screen, not its overlap: centred at x = 1439 it reaches 199 into B
// and still goes to A. In the gap, x = 1500 is 60 from A and 500 from the other screen, so A wins.
// Centring gives half the screen's size in its middle: 1440 x 900 becomes 720 x 450 at (360, 225).
// The position "left" in lower case is not recognised and gets the same fallback as an alignment
// without screens: half the window's width, its full height, at the origin.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TargetFrameTest,
    ::testing::Values(
        // One screen: the plain half and quarter arithmetic.
        FrameCase{"oneLeft", {A}, onA, "Left", {0, 0, 720, 900}},
        FrameCase{"oneRight", {A}, onA, "Right", {720, 0, 720, 900}},
        FrameCase{"oneTop", {A}, onA, "Top", {0, 0, 1440, 450}},
        FrameCase{"oneBottom", {A}, onA, "Bottom", {0, 450, 1440, 450}},
        FrameCase{"oneTopLeft", {A}, onA, "TopLeft", {0, 0, 720, 450}},
        FrameCase{"oneTopRight", {A}, onA, "TopRight", {720, 0, 720, 450}},
        FrameCase{"oneBottomLeft", {A}, onA, "BottomLeft", {0, 450, 720, 450}},
        FrameCase{"oneBottomRight", {A}, onA, "BottomRight", {720, 450, 720, 450}},
        FrameCase{"oneMaximize", {A}, onA, "maximize", {0, 0, 1440, 900}},
        FrameCase{"oneCenter", {A}, onA, "center", {360, 225, 720, 450}},
        FrameCase{"oneUnknownPosition", {A}, {100, 100, 800, 600}, "left", {0, 0, 400, 600}},
        FrameCase{"oneOddSizes", {{0, 0, 1366, 767}}, centredAt(300, 300), "BottomRight", {683, 383.5, 683, 383.5}},
        FrameCase{"oneWindowPartlyLeftOfIt", {A}, {-300, 100, 400, 300}, "Right", {720, 0, 720, 900}},
        // A second screen with level bottom edges.
        FrameCase{"levelBottomsRight", {A, B}, onB, "Right", {2400, -180, 960, 1080}},
        FrameCase{"levelBottomsLeft", {A, B}, onB, "Left", {1440, -180, 960, 1080}},
        FrameCase{"levelBottomsBottom", {A, B}, onB, "Bottom", {1440, 360, 1920, 540}},
        FrameCase{"levelBottomsMaximize", {A, B}, onB, "maximize", {1440, -180, 1920, 1080}},
        FrameCase{"levelBottomsCenter", {A, B}, onB, "center", {1920, 90, 960, 540}},
        FrameCase{"listedRightFirst", {A, B}, centredAt(1439, 400), "Left", {0, 0, 720, 900}},
        // Level top edges.
        FrameCase{"levelTopsTop", {A, Bup}, centredAt(2400, 540), "Top", {1440, 0, 1920, 540}},
        FrameCase{"levelTopsBottom", {A, Bup}, centredAt(2400, 540), "Bottom", {1440, 540, 1920, 540}},
        FrameCase{"levelTopsMaximize", {A, Bup}, centredAt(2400, 540), "maximize", {1440, 0, 1920, 1080}},
        FrameCase{"levelTopsCenter", {A, Bup}, centredAt(2400, 540), "center", {1920, 270, 960, 540}},
        // A gap between the screens.
        FrameCase{"gapNearItsLeftEdge", {A, Bgap}, centredAt(2500, 360), "Left", {2000, -180, 960, 1080}},
        FrameCase{"gapBeyondTheWidths", {A, Bgap}, centredAt(3500, 360), "Left", {2000, -180, 960, 1080}},
        FrameCase{"gapWindowInTheGap", {A, Bgap}, centredAt(1500, 400), "Left", {0, 0, 720, 900}},
        // Stacked screens with one left edge.
        FrameCase{"stackedAbove", {A, C}, centredAt(700, -450), "Top", {0, -900, 1440, 450}},
        FrameCase{"stackedBelowIsThePrimary", {A, C}, centredAt(700, 450), "Top", {0, 0, 1440, 450}},
        // A screen left of the primary.
        FrameCase{"leftOfPrimary", {A, L}, centredAt(-640, 400), "Left", {-1280, -124, 640, 1024}},
        // No screen holds the centre: the nearest one does.
        FrameCase{"rightOfTheOnlyScreen", {A}, {1500, 100, 400, 300}, "TopLeft", {0, 0, 720, 450}},
        FrameCase{"centreOnTheRightEdge", {A}, centredAt(1440, 400), "Right", {720, 0, 720, 900}},
        // No screen at all: the fallback frames.
        FrameCase{"noScreenAlignment", {}, {50, 60, 800, 600}, "TopLeft", {0, 0, 400, 600}},
        FrameCase{"noScreenMaximize", {}, {50, 60, 800, 600}, "maximize", {0, 0, 800, 600}},
        FrameCase{"noScreenCenter", {}, {50, 60, 800, 600}, "center", {0, 0, 800, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimSession, ScreensAreOrderedLeftToRightAndStackedOnesKeepTheirOrder) {
    for (const Rect& f :
         {Rect{1440, 0, 1920, 1080}, Rect{0, 0, 1440, 900}, Rect{0, 900, 1440, 900}, Rect{-1280, 0, 1280, 1024}})
        sim->addScreen({f, 1});
    ScreenManager screens;
    screens.organizeScreens();
    std::vector<double> xs, ys;
    for (const Screen& s : *screens.screenFrames()) {
        xs.push_back(s.frame.x);
        ys.push_back(s.frame.y);
    }
    // Read with the y values below as pairs: the two screens at x = 0 come out in the order they
    // were added, y = 0 before y = 900.
    EXPECT_THAT(xs, ::testing::ElementsAre(-1280, 0, 0, 1440));
    EXPECT_THAT(ys, ::testing::ElementsAre(0, 0, 900, 0));
}

TEST_F(SimSession, TheScreenLogListsEveryScreenLeftToRight) {
    sim->addScreen({{1440, 0, 1920, 1080}, 2});
    sim->addScreen({{0, 0, 1440, 900}, 1});
    ScreenManager screens;
    ::testing::internal::CaptureStdout();
    // The call is made for its log alone. The log keeps screen coordinates, so the taller screen
    // appears with y = 0 and not -180.
    screens.frameForAlignment({0, 0, 100, 100}, "Left");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Screen : (0.0, 0.0, 1440.0, 900.0)  :  1.0   \n\n"
              "Screen : (1440.0, 0.0, 1920.0, 1080.0)  :  2.0   \n\n");
}

TEST_F(SimSession, TheSnapshotIsTakenOnceButTheCountIsLive) {
    sim->addScreen({A, 1});
    ScreenManager screens;
    // Added after the manager was built: the count sees it, the stored list does not, so even a
    // window in the middle of B is matched to A.
    sim->addScreen({B, 1});
    EXPECT_EQ(screens.getAmountOfScreens(), 2);
    EXPECT_EQ(screens.screenFrames()->size(), 1u);
    EXPECT_EQ(screens.getCurrentScreenSize(onB), A);  // nearest in the snapshot
}

TEST_F(SimSession, AnAbsentScreenListLogsNothingAndFallsBack) {
    // Must come before the manager is built, or the snapshot would be taken from a list that is
    // present.
    sim->setScreensAbsent(true);
    ScreenManager screens;
    EXPECT_EQ(screens.getAmountOfScreens(), 0);
    ::testing::internal::CaptureStdout();
    // The fallback ignores both the side asked for and the window's place: 300 / 2 = 150 wide, the
    // full 200 high, at the origin.
    EXPECT_EQ(screens.frameForAlignment({5, 5, 300, 200}, "Right"), (Rect{0, 0, 150, 200}));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Here the window's own size, moved to the origin, stands in for the screen.
    EXPECT_EQ(screens.getCurrentScreenSize({5, 5, 300, 200}), (Rect{0, 0, 300, 200}));
}

}  // namespace
}  // namespace tarno::test
