// The window actions on the simulated desktop: what each one reads and writes, in order.
// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>

#include "accessibility/AccessibilityElement.h"
#include "actions/SwipeManager.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the window wrapper and the swipe actions against a simulated desktop and checks the
// accessibility writes, the printed log and the resulting frames. A test focuses a window, calls
// an action on `swipe` or on a wrapper from focused(), then compares writes() or the fields of the
// simulated window. The call log is cleared at the end of the set-up and again in mid-test, so
// that a check sees just the calls made since. The drag origin and the two double-click switches
// live outside `swipe`, so a second manager can affect a drag begun by the first.
class WindowActionsTest : public SimSession {
protected:
    void SetUp() override {
        SimSession::SetUp();
        sim->addScreen({{0, 0, 1440, 900}, 1});
        w1 = &sim->addWindow("w1", 101, {300, 200}, {800, 600});
        w2 = &sim->addWindow("w2", 101, {50, 50}, {400, 300});
        other = &sim->addWindow("x1", 202, {10, 10}, {200, 100});
        sim->focus(w1);
        // The screen has to exist before the manager is made, since a new manager takes its
        // clicked point from the main screen: half of 1440 by 900 is (720, 450).
        swipe = std::make_unique<SwipeManager>();
        sim->clearAccessibilityCalls();
    }
    // Runs an action with its debug lines captured.
    template <typename F>
    std::string quietly(F&& action) {
        ::testing::internal::CaptureStdout();
        // Google Test allows one open capture of standard output at a time, so an action must not
        // call quietly() itself.
        action();
        return ::testing::internal::GetCapturedStdout();
    }
    // Needs a focused window, as the optional is dereferenced without a test. Tests that check the
    // whole call log fetch the wrapper first and clear the log afterwards, which leaves the lookup
    // out.
    AccessibilityElement focused() { return AccessibilityElement(*AccessibilityElement::frontmostFocusedWindow()); }

    // Borrowed from `sim`. They are still read after closeWindow(), to show that a closed window's
    // frame did not change.
    SimDesktop::Window* w1 = nullptr;
    SimDesktop::Window* w2 = nullptr;
    SimDesktop::Window* other = nullptr;
    std::unique_ptr<SwipeManager> swipe;
};

// --- The wrapper ----------------------------------------------------------------------------

TEST_F(WindowActionsTest, ReadsUnpackOnlyWhatTheValueDeclares) {
    auto window = focused();
    EXPECT_EQ(window.position(), (Point{300, 200}));
    EXPECT_EQ(window.size(), (Size{800, 600}));
    w1->wrongTypeReads = {"AXPosition", "AXSize"};  // both read as rectangles
    EXPECT_FALSE(window.position().has_value());
    EXPECT_FALSE(window.size().has_value());
}

TEST_F(WindowActionsTest, WritingAnAbsentValueMakesNoCall) {
    auto window = focused();
    sim->clearAccessibilityCalls();
    window.setPosition(std::nullopt);
    window.setSize(std::nullopt);
    EXPECT_THAT(sim->accessibilityCalls(), IsEmpty());
}

TEST_F(WindowActionsTest, MakeMainReadsBeforeItWrites) {
    auto window = focused();
    sim->clearAccessibilityCalls();
    window.makeMain();  // already main
    EXPECT_THAT(writes(), IsEmpty());
    w1->main = false;
    window.makeMain();
    EXPECT_THAT(writes(), ElementsAre("AXMain true"));
    sim->clearAccessibilityCalls();
    w1->wrongTypeReads = {"AXMain"};
    // With the flag true again, the write that follows can come only from the failed read, not
    // from the state of the window.
    w1->main = true;
    window.makeMain();  // unreadable counts as not main
    EXPECT_THAT(writes(), ElementsAre("AXMain true"));
}

TEST_F(WindowActionsTest, ResignAndMinimizeMakesAllThreeWritesWhenTheFirstIsRefused) {
    w1->refusedWrites = {"AXFrontmost"};
    auto window = focused();
    sim->clearAccessibilityCalls();
    window.resignAndMinimize();
    EXPECT_THAT(writes(), ElementsAre("AXFrontmost false", "AXMain false", "AXMinimized true"));
    // The first recorded call is the refused write, so resignAndMinimize() reads nothing before
    // it. This works because the log was cleared after focused().
    EXPECT_EQ(sim->accessibilityCalls().front().result, AXError::CannotComplete);
    EXPECT_TRUE(w1->minimized);
}

TEST_F(WindowActionsTest, AnUnreadablePidIsAbsentNeverZero) {
    w1->pidUnreadable = true;
    EXPECT_FALSE(focused().pid().has_value());
}

TEST_F(WindowActionsTest, NoFrontmostApplicationGivesNoWindowAndNoFailure) {
    sim->focus(nullptr);
    EXPECT_FALSE(AccessibilityElement::frontmostFocusedWindow().has_value());
    EXPECT_THAT(sim->accessibilityCalls(), IsEmpty());
}

TEST_F(WindowActionsTest, AClosedWindowReadsNothingAndIgnoresWrites) {
    auto window = focused();
    sim->closeWindow(*w1);
    EXPECT_FALSE(window.position().has_value());
    window.setPosition(Point{1, 1});
    EXPECT_EQ(w1->position, (Point{300, 200}));
}

// --- Snapping -------------------------------------------------------------------------------

TEST_F(WindowActionsTest, MoveToWritesSizePositionSizeAndLogsInOrder) {
    const std::string log = quietly([&] { swipe->moveTo("Left"); });
    EXPECT_THAT(writes(), ElementsAre("AXSize (720.0, 900.0)", "AXPosition (0.0, 0.0)", "AXSize (720.0, 900.0)"));
    EXPECT_EQ(log, "Optional((300.0, 200.0))\nScreen : (0.0, 0.0, 1440.0, 900.0)  :  1.0   \n\n0.0\n");
    sim->clearAccessibilityCalls();
    // The window already fills the left half, yet the same three writes are made: moveTo() does
    // not skip a move that changes nothing.
    quietly([&] { swipe->moveTo("Left"); });
    EXPECT_THAT(writes(), ElementsAre("AXSize (720.0, 900.0)", "AXPosition (0.0, 0.0)", "AXSize (720.0, 900.0)"));
}

// Screen frames count y upward from the bottom of the main screen, window positions count it
// downward from the top. The second screen reaches from -180 up to 900, level with the top of the
// main one, so its top is at window y 0 and its lower half starts at 540. The last log line is the
// y of the frame itself.
TEST_F(WindowActionsTest, MoveToOnASecondScreenPrintsItsBottomEdge) {
    sim->addScreen({{1440, -180, 1920, 1080}, 1});
    w1->position = {2000, 300};
    const std::string log = quietly([&] { swipe->moveTo("Bottom"); });
    EXPECT_EQ(w1->position, (Point{1440, 540}));
    EXPECT_EQ(w1->size, (Size{1920, 540}));
    EXPECT_THAT(log, ::testing::EndsWith("\n-180.0\n"));
}

// The position is printed although the size is missing; the screen lines and the writes need the
// whole frame and do not come.
TEST_F(WindowActionsTest, MoveToStopsWhenTheFrameCannotBeRead) {
    w1->wrongTypeReads = {"AXSize"};
    const std::string log = quietly([&] { swipe->moveTo("Left"); });
    EXPECT_THAT(writes(), IsEmpty());
    EXPECT_EQ(log, "Optional((300.0, 200.0))\n");
}

TEST_F(WindowActionsTest, NoFocusedWindowMeansNoActionAndNoOutput) {
    sim->focus(nullptr);
    const std::string log = quietly([&] {
        swipe->moveTo("Left");
        swipe->manageDoubleClick();
        swipe->minimizeWindow();
        swipe->deminimizeLastWindow();
        swipe->dragWindow();
    });
    EXPECT_EQ(log, "");
    EXPECT_THAT(writes(), IsEmpty());
}

// --- Dragging -------------------------------------------------------------------------------

TEST_F(WindowActionsTest, TheWindowFollowsThePointerFromTheSecondStep) {
    swipe->setCurrentMouseLocation(100, 500);
    swipe->dragWindow();
    EXPECT_EQ(w1->position, (Point{300, 200}));
    swipe->setCurrentMouseLocation(110, 480);
    swipe->dragWindow();
    EXPECT_EQ(w1->position, (Point{310, 220}));
    swipe->setCurrentMouseLocation(110, 480);
    swipe->dragWindow();
    EXPECT_EQ(w1->position, (Point{310, 220}));
}

// Had the old origin been kept, the last step would have moved the window by 300 and 400 to (600,
// 600).
TEST_F(WindowActionsTest, AnInvalidatedDragStartsAfresh) {
    swipe->setCurrentMouseLocation(100, 500);
    swipe->dragWindow();
    swipe->invalidatePreviousMousePosition();
    swipe->setCurrentMouseLocation(400, 100);
    swipe->dragWindow();
    EXPECT_EQ(w1->position, (Point{300, 200}));
}

// Constructing a manager must clear the drag that `swipe` began; otherwise the step to (200, 400)
// would move w1 to (400, 300).
TEST_F(WindowActionsTest, ANewManagerMakesTheNextStepAFirstStep) {
    swipe->setCurrentMouseLocation(100, 500);
    swipe->dragWindow();
    SwipeManager fresh;
    fresh.setCurrentMouseLocation(200, 400);
    fresh.dragWindow();
    EXPECT_EQ(w1->position, (Point{300, 200}));
}

// The step without a window leaves the origin at x 100. The next focused window therefore moves at
// once, by 130 - 100 = 30, from x 10 to 40.
TEST_F(WindowActionsTest, AWindowThatVanishesMidDragStopsMovingAndNothingBreaks) {
    swipe->setCurrentMouseLocation(100, 500);
    swipe->dragWindow();
    sim->closeWindow(*w1);
    sim->focus(nullptr);
    swipe->setCurrentMouseLocation(120, 500);
    swipe->dragWindow();
    EXPECT_EQ(previousMousePosition, (Point{100, 500}));  // untouched while no window is focused
    sim->focus(other);
    swipe->setCurrentMouseLocation(130, 500);
    swipe->dragWindow();
    EXPECT_EQ(other->position, (Point{40, 10}));
}

// The step at 150 cannot move the window but still becomes the new origin, so the last one adds
// 160 - 150 = 10. With the origin left at 100 the window would jump to x 360.
TEST_F(WindowActionsTest, AnUnreadablePositionStillAdvancesTheDrag) {
    swipe->setCurrentMouseLocation(100, 500);
    swipe->dragWindow();
    w1->wrongTypeReads = {"AXPosition"};
    swipe->setCurrentMouseLocation(150, 500);
    swipe->dragWindow();
    w1->wrongTypeReads.clear();
    swipe->setCurrentMouseLocation(160, 500);
    swipe->dragWindow();
    EXPECT_EQ(w1->position, (Point{310, 200}));
}

// --- The maximize and center cycle -----------------------------------------------------------

TEST_F(WindowActionsTest, BothChoicesAlternatePerApplication) {
    std::vector<Point> positions;
    quietly([&] {
        for (int i = 0; i < 3; ++i) {
            swipe->manageDoubleClick();
            positions.push_back(w1->position);
        }
    });
    EXPECT_THAT(positions, ElementsAre(Point{0, 0}, Point{360, 225}, Point{0, 0}));
    EXPECT_THAT(swipe->windowsMaximized(), ElementsAre(101));
    EXPECT_THAT(swipe->windowsCentered(), IsEmpty());

    sim->focus(w2);  // another window of the same application continues the alternation
    quietly([&] { swipe->manageDoubleClick(); });
    EXPECT_EQ(w2->position, (Point{360, 225}));
    EXPECT_EQ(w2->size, (Size{720, 450}));
    EXPECT_THAT(swipe->windowsCentered(), ElementsAre(101));
}

struct ChoiceCase {
    bool maximizing;
    bool centering;
    Point position;
};

class DoubleClickChoiceTest : public WindowActionsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DoubleClickChoiceTest, OneChoiceAloneLeavesTheListsAlone) {
    maximizingEnabled = GetParam().maximizing;
    centeringEnabled = GetParam().centering;
    // A foreign id is put in the list to show that it is neither cleared nor added to when the
    // choices do not alternate.
    swipe->setWindowsMaximized({7});
    const std::string log = quietly([&] {
        // Two double clicks tell a fixed choice from the cycle, where the second one would center
        // a maximized window.
        swipe->manageDoubleClick();
        swipe->manageDoubleClick();
    });
    EXPECT_EQ(w1->position, GetParam().position);
    EXPECT_THAT(swipe->windowsMaximized(), ElementsAre(7));
    EXPECT_THAT(swipe->windowsCentered(), IsEmpty());
    if (!GetParam().maximizing && !GetParam().centering) {
        EXPECT_EQ(log, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, DoubleClickChoiceTest,
                         ::testing::Values(ChoiceCase{true, false, {0, 0}}, ChoiceCase{false, true, {360, 225}},
                                           ChoiceCase{false, false, {300, 200}}));

// The order of the writes is pinned, not just the final frame: maximizing sets the position before
// the size, unlike moveTo(), and centering sets the position once more at the end.
TEST_F(WindowActionsTest, MaximizeAndCenterWriteInTheirOwnOrderAndLog) {
    const std::string log = quietly([&] { swipe->maximizeWindow(); });
    EXPECT_THAT(writes(), ElementsAre("AXPosition (0.0, 0.0)", "AXSize (1440.0, 900.0)", "AXSize (1440.0, 900.0)"));
    EXPECT_EQ(log, "oldFrame : (300.0, 200.0, 800.0, 600.0) \n\nnewFrame : Optional((0.0, 0.0, 1440.0, 900.0)) \n\n");
    sim->clearAccessibilityCalls();
    quietly([&] { swipe->centerWindow(); });
    EXPECT_THAT(writes(), ElementsAre("AXPosition (360.0, 225.0)", "AXSize (720.0, 450.0)", "AXSize (720.0, 450.0)",
                                      "AXPosition (360.0, 225.0)"));
}

// The application enters the maximized list though nothing moved, so the list tells which choice
// came last, not how the window really stands.
TEST_F(WindowActionsTest, AnUnreadableFrameSkipsTheMoveButTheCycleGoesOn) {
    w1->wrongTypeReads = {"AXPosition"};
    const std::string log = quietly([&] { swipe->manageDoubleClick(); });
    EXPECT_EQ(log, "");
    EXPECT_THAT(writes(), IsEmpty());
    EXPECT_THAT(swipe->windowsMaximized(), ElementsAre(101));
}

TEST_F(WindowActionsTest, NoPidNoCycle) {
    w1->pidUnreadable = true;
    quietly([&] { swipe->manageDoubleClick(); });
    EXPECT_THAT(writes(), IsEmpty());
    EXPECT_THAT(swipe->windowsMaximized(), IsEmpty());
}

// --- Minimize and reopen --------------------------------------------------------------------

TEST_F(WindowActionsTest, OneSlotRemembersTheLastMinimizedWindow) {
    swipe->minimizeWindow();
    EXPECT_THAT(writes(), ElementsAre("AXMinimized true", "AXFrontmost false", "AXMain false", "AXMinimized true"));
    sim->focus(other);
    // This replaces w1 in the slot, which is why w1 stays minimized below.
    swipe->minimizeWindow();
    sim->clearAccessibilityCalls();
    const std::string log = quietly([&] {
        swipe->deminimizeLastWindow();
        // Reopening does not empty the slot. The second call logs and writes AXMinimized again but
        // not AXMain, because the window is main by then.
        swipe->deminimizeLastWindow();
    });
    EXPECT_TRUE(w1->minimized);
    EXPECT_FALSE(other->minimized);
    EXPECT_TRUE(other->main);
    EXPECT_EQ(log, "Optional(<window x1 of application 202>)\nOptional(<window x1 of application 202>)\n");
    EXPECT_THAT(writes(), ElementsAre("AXMinimized false", "AXMain true", "AXMinimized false"));
}

TEST_F(WindowActionsTest, ReopenBeforeAnyMinimizeDoesNothing) {
    const std::string log = quietly([&] { swipe->deminimizeLastWindow(); });
    EXPECT_EQ(log, "");
    EXPECT_THAT(sim->accessibilityCalls(), IsEmpty());
}

TEST_F(WindowActionsTest, ARightClickWithNoWindowKeepsTheSlot) {
    swipe->minimizeWindow();
    sim->focus(nullptr);
    swipe->minimizeWindow();
    ASSERT_TRUE(swipe->previouslyMinimizedWindow().has_value());
    EXPECT_EQ(sim->windowForElement(swipe->previouslyMinimizedWindow()->elementRef()), w1);
}

TEST_F(WindowActionsTest, AClosedRememberedWindowStillLogsItsReopen) {
    swipe->minimizeWindow();
    sim->closeWindow(*w1);
    const std::string log = quietly([&] { swipe->deminimizeLastWindow(); });
    EXPECT_EQ(log, "Optional(<window w1 of application 101>)\n");
}

TEST_F(WindowActionsTest, TheClickedPointStartsAtHalfTheMainScreen) {
    EXPECT_EQ(swipe->mouseClickedPoint(), (Point{720, 450}));
    SimDesktop odd(settingsPath());
    // Half of 1441.6 by 901 is 720.8 by 450.5, and the expected (720, 450) shows that fractions
    // are dropped, not rounded.
    odd.addScreen({{0, 0, 1441.6, 901}, 1});
    installDesktop(&odd);
    EXPECT_EQ(SwipeManager().mouseClickedPoint(), (Point{720, 450}));
    // The fixture's desktop goes back in before `odd` is destroyed, or the installed pointer would
    // outlive it.
    installDesktop(sim.get());
    sim->setScreensAbsent(true);
    EXPECT_FALSE(SwipeManager().mouseClickedPoint().has_value());
}

}  // namespace
}  // namespace tarno::test
