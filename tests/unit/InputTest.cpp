#include <gmock/gmock.h>

#include "SimSession.h"
#include "actions/SwipeManager.h"
#include "input/EventTapCallback.h"
#include "input/KeyInputController.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// --- Arming and disarming --------------------------------------------------------------------

struct ArmingCase {
    const char* name;
    std::vector<int> activation;
    // Modifier changes: a code alone is a press or a release as the desktop counts it; a
    // negative code -K stands for key K with the modifier flags 256 (no modifier held).
    std::vector<int> changes;
    std::vector<std::uint16_t> keysDown;
    bool activated;
    bool captured;
    std::size_t dragMonitors;
};

class ArmingTest : public SimSession, public ::testing::WithParamInterface<ArmingCase> {};

TEST_P(ArmingTest, TracksTheModifiersAndArmsExactlyWhileTheKeysAreHeld) {
    const ArmingCase& c = GetParam();
    startArmedWith(c.activation);
    for (int k : c.activation) sim->pressOrReleaseModifier(static_cast<std::uint16_t>(k));  // let go again
    for (int change : c.changes) {
        if (change < 0) {
            sim->pressOrReleaseModifier(static_cast<std::uint16_t>(-change), ModifierFlag::NonCoalesced);
        } else {
            sim->pressOrReleaseModifier(static_cast<std::uint16_t>(change));
        }
    }
    EXPECT_THAT(keysDown, ElementsAreArray(c.keysDown));
    EXPECT_EQ(activated, c.activated);
    EXPECT_EQ(sim->inputCaptured(), c.captured);
    EXPECT_EQ(sim->monitorCount(64), c.dragMonitors);
    const auto icon = sim->systemStatusItem().button()->image();
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->name, c.activated ? "Menulet_activated" : "Menulet_deactivated");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ArmingTest,
    ::testing::Values(
        ArmingCase{"commandAlone", {55, 59}, {55}, {55}, false, false, 0},
        ArmingCase{"commandThenControl", {55, 59}, {55, 59}, {55, 59}, true, true, 1},
        ArmingCase{"controlThenCommand", {55, 59}, {59, 55}, {59, 55}, true, true, 1},
        ArmingCase{"releaseDisarms", {55, 59}, {55, 59, 55}, {59}, false, false, 0},
        ArmingCase{"extraKeyFirst", {55, 59}, {56, 55, 59}, {56, 55, 59}, true, true, 1},
        ArmingCase{"spareModifierPressedAndReleasedWhileArmed", {55, 59}, {55, 59, 56, 56}, {55, 59}, true, true, 1},
        ArmingCase{"rightCommandNeverArms", {55}, {54}, {54}, false, false, 0},
        ArmingCase{"oneKeyArms", {55}, {55}, {55}, true, true, 1},
        ArmingCase{"rearmAfterRelease", {55, 59}, {55, 59, 59, 59}, {55, 59}, true, true, 1},
        // A change that says no modifier is held drops its key again; arming it made stays until a release.
        ArmingCase{"flags256Resynchronises", {55, 59}, {55, -59}, {55}, true, false, 1},
        ArmingCase{"flags256ThenRelease", {55, 59}, {55, -59, 55}, {}, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimSession, EmptyActivationKeysNeverArm) {
    startArmedWith({});
    sim->pressOrReleaseModifier(55);
    sim->pressOrReleaseModifier(59);
    EXPECT_FALSE(activated);
    EXPECT_FALSE(sim->inputCaptured());
    EXPECT_EQ(sim->monitorCount(64), 0u);
}

TEST_F(SimSession, NewActivationKeysCountFromTheNextModifierChange) {
    startArmedWith({55, 59});
    activationKeys = {58};
    EXPECT_TRUE(activated);
    sim->pressOrReleaseModifier(58);
    EXPECT_TRUE(activated);  // 58 is now held, the old keys need not be
    sim->pressOrReleaseModifier(55);
    EXPECT_TRUE(activated);
    sim->pressOrReleaseModifier(58);
    EXPECT_FALSE(activated);
}

TEST_F(SimSession, AStatusItemWithoutButtonStillArms) {
    sim->setStatusButtonAvailable(false);
    startArmedWith({55, 59});
    EXPECT_TRUE(activated);
    EXPECT_EQ(sim->systemStatusItem().button(), nullptr);
}

// --- The dispatcher -------------------------------------------------------------------------

struct PositionCase {
    std::vector<std::int64_t> keys;
    const char* position;  // nullptr: nothing
};

class PositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, TheFirstRowThatHoldsForTheWholeListWins) {
    const auto position = positionForPressedKeys(GetParam().keys);
    if (GetParam().position) {
        ASSERT_TRUE(position.has_value());
        EXPECT_STREQ(*position, GetParam().position);
    } else {
        EXPECT_FALSE(position.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PositionTest,
    ::testing::Values(PositionCase{{123}, "Left"}, PositionCase{{0}, "Left"}, PositionCase{{124}, "Right"},
                      PositionCase{{2}, "Right"}, PositionCase{{126}, "Top"}, PositionCase{{13}, "Top"},
                      PositionCase{{125}, "Bottom"}, PositionCase{{1}, "Bottom"},
                      PositionCase{{123, 126}, "TopLeft"}, PositionCase{{13, 0}, "TopLeft"},
                      PositionCase{{126, 124}, "TopRight"}, PositionCase{{2, 13}, "TopRight"},
                      PositionCase{{123, 125}, "BottomLeft"}, PositionCase{{0, 1}, "BottomLeft"},
                      PositionCase{{125, 124}, "BottomRight"}, PositionCase{{1, 2}, "BottomRight"},
                      PositionCase{{124, 126, 125}, "TopRight"}, PositionCase{{123, 126, 124, 125}, "TopLeft"},
                      PositionCase{{123, 123}, nullptr}, PositionCase{{0, 126}, nullptr},
                      PositionCase{{123, 124}, nullptr}, PositionCase{{}, nullptr}, PositionCase{{36}, nullptr}));

// A window action object that records what the dispatcher asked of it.
class RecordingSwipeManager : public SwipeManager {
public:
    std::vector<std::string> calls;
    void moveTo(const std::string& position) override { calls.push_back("moveTo " + position); }
    void manageDoubleClick() override { calls.push_back("manageDoubleClick"); }
    void minimizeWindow() override { calls.push_back("minimizeWindow"); }
    void deminimizeLastWindow() override { calls.push_back("deminimizeLastWindow"); }
    void invalidatePreviousMousePosition() override {
        calls.push_back("invalidate");
        SwipeManager::invalidatePreviousMousePosition();
    }
    void setMouseClickedPoint(std::optional<Point> p) override {
        calls.push_back("clickedPoint");
        SwipeManager::setMouseClickedPoint(p);
    }
    void setCurrentMouseLocation(double x, double y) override {
        calls.push_back("location " + describe(Point{x, y}));
    }
    void dragWindow() override { calls.push_back("dragWindow"); }
};

class DispatcherTest : public SimSession {
protected:
    void SetUp() override {
        SimSession::SetUp();
        sim->addScreen({{0, 0, 1440, 900}, 1});
        startArmedWith({55, 59});
        auto recording = std::make_unique<RecordingSwipeManager>();
        swipe = recording.get();
        delegate->keyInputController()->setSwipeManager(std::move(recording));
        sharedSwipeManager = swipe;
    }
    // Sends one event through the tap alone; gives whether it was passed on.
    bool tap(EventType type, std::int64_t code = 0, std::int64_t clicks = 1) {
        Event event;
        event.type = type;
        event.keyCode = code;
        event.clickState = clicks;
        ::testing::internal::CaptureStdout();
        Event* result = eventTapCallback(nullptr, type, &event, nullptr);
        lastOutput = ::testing::internal::GetCapturedStdout();
        return result != nullptr;
    }
    RecordingSwipeManager* swipe = nullptr;
    std::string lastOutput;
};

TEST_F(DispatcherTest, WhileArmedEveryKeyAndButtonIsSwallowed) {
    const EventType swallowed[] = {EventType::LeftMouseDown, EventType::LeftMouseUp, EventType::RightMouseDown,
                                   EventType::RightMouseUp,  EventType::OtherMouseDown, EventType::KeyDown,
                                   EventType::KeyUp,         EventType::LeftMouseDragged};
    for (EventType type : swallowed) EXPECT_FALSE(tap(type, 36)) << static_cast<int>(type);
    EXPECT_TRUE(tap(EventType::Null));
    EXPECT_TRUE(tap(EventType::TapDisabledByTimeout));
}

TEST_F(DispatcherTest, DisarmedEverythingPassesAndTheDragStateIsCleared) {
    sim->pressOrReleaseModifier(55);
    previousMousePosition = Point{1, 2};
    swipe->calls.clear();
    EXPECT_TRUE(tap(EventType::KeyDown, 123));
    EXPECT_FALSE(previousMousePosition.has_value());
    EXPECT_TRUE(tap(EventType::LeftMouseDown));
    EXPECT_TRUE(tap(EventType::RightMouseDown));
    // A left press still records where the click was; nothing else reaches the window actions.
    EXPECT_THAT(swipe->calls, ElementsAre("clickedPoint"));
    EXPECT_THAT(pressedKeys, IsEmpty());
}

TEST_F(DispatcherTest, ActivatedWithAKeyMissingIsNotArmed) {
    std::erase(keysDown, 59);
    EXPECT_TRUE(activated);
    EXPECT_TRUE(tap(EventType::KeyDown, 123));
}

TEST_F(DispatcherTest, PrintsTheHeldDirectionKeysForEveryEvent) {
    tap(EventType::KeyDown, 123);
    EXPECT_EQ(lastOutput, "[]\n");
    tap(EventType::KeyDown, 126);
    EXPECT_EQ(lastOutput, "[123]\n");
    tap(EventType::LeftMouseUp);
    EXPECT_EQ(lastOutput, "[123, 126]\n");
}

TEST_F(DispatcherTest, DirectionKeysSnapAndRepeatsDoNothing) {
    tap(EventType::KeyDown, 123);
    tap(EventType::KeyDown, 123);  // automatic repeat
    tap(EventType::KeyDown, 126);
    tap(EventType::KeyUp, 126);
    tap(EventType::KeyDown, 126);
    EXPECT_THAT(swipe->calls, ElementsAre("moveTo Left", "moveTo TopLeft", "moveTo TopLeft"));
    EXPECT_THAT(pressedKeys, ElementsAre(123, 123, 126));
}

TEST_F(DispatcherTest, AKeyReleasedWhileDisarmedStaysHeld) {
    tap(EventType::KeyDown, 123);
    sim->pressOrReleaseModifier(55);
    tap(EventType::KeyUp, 123);
    sim->pressOrReleaseModifier(55);
    tap(EventType::KeyDown, 126);
    // Disarming ends the drag as well.
    EXPECT_THAT(swipe->calls, ElementsAre("moveTo Left", "invalidate", "moveTo TopLeft"));
}

TEST_F(DispatcherTest, TheReopenKeyActsOnPressReleaseAndRepeat) {
    tap(EventType::KeyDown, 8);
    tap(EventType::KeyDown, 8);
    tap(EventType::KeyUp, 8);
    EXPECT_THAT(swipe->calls, ElementsAre("deminimizeLastWindow", "deminimizeLastWindow", "deminimizeLastWindow"));
    swipe->calls.clear();
    deminimizeButton = 14;
    EXPECT_FALSE(tap(EventType::KeyDown, 8));
    EXPECT_THAT(swipe->calls, IsEmpty());
}

TEST_F(DispatcherTest, TheReopenTestComesBeforeTheDirectionKeys) {
    deminimizeButton = 0;  // only reachable by changing the process-wide value directly
    tap(EventType::KeyDown, 0);
    EXPECT_THAT(swipe->calls, ElementsAre("deminimizeLastWindow"));
    EXPECT_THAT(pressedKeys, IsEmpty());
}

TEST_F(DispatcherTest, ClicksResetTheDragAndTheSecondClickToggles) {
    tap(EventType::LeftMouseDown, 0, 1);
    tap(EventType::LeftMouseUp);
    tap(EventType::LeftMouseDown, 0, 2);
    tap(EventType::LeftMouseDown, 0, 3);
    EXPECT_THAT(swipe->calls, ElementsAre("clickedPoint", "invalidate", "clickedPoint", "clickedPoint", "invalidate",
                                          "clickedPoint", "manageDoubleClick", "clickedPoint", "invalidate",
                                          "clickedPoint"));
}

TEST_F(DispatcherTest, ARightClickMinimizesAtThePointer) {
    sim->moveMouse({300, 400});
    tap(EventType::RightMouseDown);
    tap(EventType::RightMouseUp);
    EXPECT_THAT(swipe->calls, ElementsAre("location (300.0, 400.0)", "minimizeWindow"));
}

TEST_F(DispatcherTest, TQuitsEvenOnItsRelease) {
    EXPECT_FALSE(tap(EventType::KeyUp, 17));
    EXPECT_TRUE(sim->terminated());
}

TEST_F(DispatcherTest, OtherKeysAreSwallowedWithoutAction) {
    EXPECT_FALSE(tap(EventType::KeyDown, 36));
    EXPECT_FALSE(tap(EventType::KeyUp, 36));
    EXPECT_THAT(swipe->calls, IsEmpty());
    EXPECT_THAT(pressedKeys, IsEmpty());
}

// --- The monitors ---------------------------------------------------------------------------

TEST_F(DispatcherTest, DragsMoveWindowsOnlyWhileArmedAndNoOwnWindowIsOpen) {
    sim->dragMouse({10, 20});
    ownWindowOpen = true;
    sim->dragMouse({11, 21});
    ownWindowOpen = false;
    EXPECT_THAT(swipe->calls, ElementsAre("location (10.0, 20.0)", "dragWindow", "invalidate"));
}

TEST_F(DispatcherTest, DragsWorkAfterASpareModifierCameAndWent) {
    sim->pressOrReleaseModifier(56);
    sim->pressOrReleaseModifier(56);
    sim->dragMouse({5, 6});
    EXPECT_THAT(swipe->calls, ElementsAre("location (5.0, 6.0)", "dragWindow"));
}

TEST_F(DispatcherTest, TheTapKeeperSwitchesTheTapOnAgain) {
    sim->switchTapOff();
    EXPECT_FALSE(sim->tapEnabled());
    sim->keyDown(123);  // passes the tap while it is off, reaches the tap keeper
    EXPECT_TRUE(sim->tapEnabled());
    EXPECT_THAT(swipe->calls, IsEmpty());
    sim->keyDown(124);
    EXPECT_THAT(swipe->calls, ElementsAre("moveTo Right"));
}

TEST_F(DispatcherTest, ModifierChangesReachBothPermanentMonitors) {
    sim->switchTapOff();
    sim->pressOrReleaseModifier(56);
    EXPECT_TRUE(sim->tapEnabled());
    EXPECT_THAT(keysDown, ElementsAre(55, 59, 56));
}

TEST_F(SimSession, NoMonitorStopsTheProgramWithAClearLine) {
    sim->setMonitorsAvailable(false);
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), "cannot watch the modifier keys");
}

TEST_F(SimSession, NoEventTapStopsTheProgramWithAClearLine) {
    sim->setEventTapAvailable(false);
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), "event tap could not be created");
}

}  // namespace
}  // namespace tarno::test
