// Arming by the activation keys, the dispatcher's answer to each key and click, and the monitors.
// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>

#include "actions/SwipeManager.h"
#include "input/EventTapCallback.h"
#include "input/KeyInputController.h"
#include "support/SimSession.h"

namespace tarno::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Return: a key TARNO never acts on.
constexpr std::int64_t kOtherKey = 36;

// --- Arming and disarming --------------------------------------------------------------------

struct ArmingCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // nothing but letters, digits and underscores.
    const char* name;
    std::vector<int> activation;
    // Modifier changes: a code alone is a press or a release as the desktop counts it; a
    // negative code -K stands for key K with the modifier flags 256 (no modifier held).
    std::vector<int> changes;
    // Compared element by element, so the order counts: controlThenCommand expects Control before
    // Command.
    std::vector<std::uint16_t> keysDown;
    // Kept apart from captured because the two can differ: in flags256Resynchronises Control is
    // dropped from the held keys, so input is no longer captured, while activated stays true.
    bool activated;
    bool captured;
    std::size_t dragMonitors;
};

// SimSession already brings the googletest fixture base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ArmingTest : public SimSession, public ::testing::WithParamInterface<ArmingCase> {};

TEST_P(ArmingTest, TracksTheModifiersAndArmsExactlyWhileTheKeysAreHeld) {
    const ArmingCase& c = GetParam();
    // Starts armed and then toggles the same keys once more, so that a row's changes begin with no
    // activation key held. The same call presses and releases: for a key that is held, the next
    // change is its release.
    startArmedWith(c.activation);
    for (int k : c.activation) sim->pressOrReleaseModifier(static_cast<std::uint16_t>(k));  // let go again
    for (int change : c.changes) {
        if (change < 0) {
            // Negating gives the key code back. With these flags the desktop reports the key as
            // changed but no modifier as held, which must drop the key whatever the toggling would
            // have said.
            sim->pressOrReleaseModifier(static_cast<std::uint16_t>(-change), ModifierFlag::NonCoalesced);
        } else {
            sim->pressOrReleaseModifier(static_cast<std::uint16_t>(change));
        }
    }
    EXPECT_THAT(keysDown, ElementsAreArray(c.keysDown));
    EXPECT_EQ(activated, c.activated);
    EXPECT_EQ(sim->inputCaptured(), c.captured);
    EXPECT_EQ(sim->monitorCount(EventMasks::Drag), c.dragMonitors);
    // The image is optional, so the assertion has to end the test here before the name is read
    // through it.
    const auto icon = sim->systemStatusItem().button()->image();
    ASSERT_TRUE(icon.has_value());
    // The icon follows activated and not captured: in the row where the two differ it still has to
    // be the activated one.
    EXPECT_EQ(icon->name, c.activated ? "Menulet_activated" : "Menulet_deactivated");
}

// The modifier sequences, with the keys by name.
std::vector<ArmingCase> armingCases() {
    using namespace KeyCode;
    // Traced for rearmAfterRelease: Command and Control arm, the third change releases Control and
    // disarms, the fourth presses it again. The held list ends as Command, Control with one drag
    // monitor, so arming twice must not leave two of them.
    return {
        {"commandAlone", {Command, Control}, {Command}, {Command}, false, false, 0},
        {"commandThenControl", {Command, Control}, {Command, Control}, {Command, Control}, true, true, 1},
        {"controlThenCommand", {Command, Control}, {Control, Command}, {Control, Command}, true, true, 1},
        {"releaseDisarms", {Command, Control}, {Command, Control, Command}, {Control}, false, false, 0},
        {"extraKeyFirst", {Command, Control}, {Shift, Command, Control}, {Shift, Command, Control}, true, true, 1},
        {"spareModifierPressedAndReleasedWhileArmed",
         {Command, Control},
         {Command, Control, Shift, Shift},
         {Command, Control},
         true,
         true,
         1},
        {"rightCommandNeverArms", {Command}, {RightCommand}, {RightCommand}, false, false, 0},
        {"oneKeyArms", {Command}, {Command}, {Command}, true, true, 1},
        {"rearmAfterRelease",
         {Command, Control},
         {Command, Control, Control, Control},
         {Command, Control},
         true,
         true,
         1},
        // A change that says no modifier is held drops its key again; arming it made stays until a release.
        {"flags256Resynchronises", {Command, Control}, {Command, -Control}, {Command}, true, false, 1},
        {"flags256ThenRelease", {Command, Control}, {Command, -Control, Command}, {}, false, false, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Sequences, ArmingTest, ::testing::ValuesIn(armingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored empty list is refused at start; one in memory still never arms.
TEST_F(SimSession, EmptyActivationKeysNeverArm) {
    // The program has to start with a list it accepts; the list is emptied afterwards in memory.
    // An empty list would otherwise count as "all keys held" at the next modifier change.
    startWith({KeyCode::Command, KeyCode::Control});
    activationKeys.clear();
    sim->pressOrReleaseModifier(KeyCode::Command);
    sim->pressOrReleaseModifier(KeyCode::Control);
    EXPECT_FALSE(activated);
    EXPECT_FALSE(sim->inputCaptured());
    EXPECT_EQ(sim->monitorCount(EventMasks::Drag), 0u);
}

// Changing the list does not itself re-evaluate anything. Command and Control are still held from
// arming, so the state stays activated until the next change. Then Option joins them, Command goes
// without effect because it is no longer on the list, and the release of Option disarms.
TEST_F(SimSession, NewActivationKeysCountFromTheNextModifierChange) {
    startArmedWith({KeyCode::Command, KeyCode::Control});
    activationKeys = {KeyCode::Option};
    EXPECT_TRUE(activated);
    sim->pressOrReleaseModifier(KeyCode::Option);
    EXPECT_TRUE(activated);  // Option is now held, the old keys need not be
    sim->pressOrReleaseModifier(KeyCode::Command);
    EXPECT_TRUE(activated);
    sim->pressOrReleaseModifier(KeyCode::Option);
    EXPECT_FALSE(activated);
}

TEST_F(SimSession, AStatusItemWithoutButtonStillArms) {
    // Has to come before the start, so that arming already meets a status item whose button() is
    // null and must skip the icon instead of reaching through it.
    sim->setStatusButtonAvailable(false);
    startArmedWith({KeyCode::Command, KeyCode::Control});
    EXPECT_TRUE(activated);
    EXPECT_EQ(sim->systemStatusItem().button(), nullptr);
}

// --- The dispatcher -------------------------------------------------------------------------

struct PositionCase {
    // The held keys as the dispatcher would keep them, repeats included; a doubled key makes a
    // different list from a single one.
    std::vector<std::int64_t> keys;
    const char* position;  // nullptr: nothing
};

class PositionTest : public ::testing::TestWithParam<PositionCase> {};

// positionForPressedKeys is called directly with a list, so this needs no session, no tap and no
// armed state.
TEST_P(PositionTest, TheFirstRowThatHoldsForTheWholeListWins) {
    const auto position = positionForPressedKeys(GetParam().keys);
    // A null expected position means that the optional must be empty. Otherwise the texts are
    // compared with EXPECT_STREQ, since comparing the two pointers would say nothing about their
    // contents.
    if (GetParam().position) {
        ASSERT_TRUE(position.has_value());
        EXPECT_STREQ(*position, GetParam().position);
    } else {
        EXPECT_FALSE(position.has_value());
    }
}

// Each row of the position table, reached by the arrows and by W/A/S/D.
std::vector<PositionCase> positionCases() {
    using namespace KeyCode;
    // Besides the plain rows, the table fixes the awkward lists. Right, Up and Down together give
    // TopRight, and all four arrows give TopLeft, so an earlier row wins over a later one that
    // might also fit. Left twice gives nothing, nor does A with the up arrow, because letters and
    // arrows do not combine into a corner. Opposite keys and an empty list give nothing either.
    return {
        {{LeftArrow}, "Left"},
        {{A}, "Left"},
        {{RightArrow}, "Right"},
        {{D}, "Right"},
        {{UpArrow}, "Top"},
        {{W}, "Top"},
        {{DownArrow}, "Bottom"},
        {{S}, "Bottom"},
        {{LeftArrow, UpArrow}, "TopLeft"},
        {{W, A}, "TopLeft"},
        {{UpArrow, RightArrow}, "TopRight"},
        {{D, W}, "TopRight"},
        {{LeftArrow, DownArrow}, "BottomLeft"},
        {{A, S}, "BottomLeft"},
        {{DownArrow, RightArrow}, "BottomRight"},
        {{S, D}, "BottomRight"},
        {{RightArrow, UpArrow, DownArrow}, "TopRight"},
        {{LeftArrow, UpArrow, RightArrow, DownArrow}, "TopLeft"},
        {{LeftArrow, LeftArrow}, nullptr},
        {{A, UpArrow}, nullptr},
        {{LeftArrow, RightArrow}, nullptr},
        {{}, nullptr},
        {{kOtherKey}, nullptr},
    };
}

INSTANTIATE_TEST_SUITE_P(Rows, PositionTest, ::testing::ValuesIn(positionCases()));

// A window action object that records what the dispatcher asked of it.
class RecordingSwipeManager : public SwipeManager {
public:
    // In order of arrival, so that a test can check the sequence as well as the calls; tests clear
    // it to leave out what their own preparation caused.
    std::vector<std::string> calls;
    // Does not call the base class, so no window is looked for or moved and the test sees the
    // request alone.
    void moveTo(const std::string& position) override { calls.push_back("moveTo " + position); }
    void manageDoubleClick() override { calls.push_back("manageDoubleClick"); }
    void minimizeWindow() override { calls.push_back("minimizeWindow"); }
    void deminimizeLastWindow() override { calls.push_back("deminimizeLastWindow"); }
    void invalidatePreviousMousePosition() override {
        calls.push_back("invalidate");
        // Passed on to the base class, unlike the window actions, so that the real drag state
        // changes along with the record.
        SwipeManager::invalidatePreviousMousePosition();
    }
    void setMouseClickedPoint(std::optional<Point> p) override {
        calls.push_back("clickedPoint");
        SwipeManager::setMouseClickedPoint(p);
    }
    // Recorded as text with one decimal, so a test compares it with "location (300.0, 400.0)".
    void setCurrentMouseLocation(double x, double y) override { calls.push_back("location " + describe(Point{x, y})); }
    void dragWindow() override { calls.push_back("dragWindow"); }
};

class DispatcherTest : public SimSession {
protected:
    // Arming comes before the recorder is put in, so the list starts without anything that arming
    // caused. The controller takes ownership through the unique_ptr; swipe and sharedSwipeManager
    // are plain pointers to the same object. Both routes must lead to it, or calls through the
    // shared pointer would miss the record.
    void SetUp() override {
        SimSession::SetUp();
        sim->addScreen({{0, 0, 1440, 900}, 1});
        startArmedWith({KeyCode::Command, KeyCode::Control});
        auto recording = std::make_unique<RecordingSwipeManager>();
        swipe = recording.get();
        delegate->keyInputController()->setSwipeManager(std::move(recording));
        sharedSwipeManager = swipe;
    }
    // Sends one event through the tap alone; gives whether it was passed on.
    bool tap(EventType type, std::int64_t code = 0, std::int64_t clicks = 1) {
        // The event is built here and handed straight to the callback, so the monitors do not see
        // it. A test that needs them sends through sim instead.
        Event event;
        event.type = type;
        event.keyCode = code;
        event.clickState = clicks;
        ::testing::internal::CaptureStdout();
        Event* result = eventTapCallback(nullptr, type, &event, nullptr);
        // Captured around this one call, so it holds what this event printed and nothing from the
        // event before.
        lastOutput = ::testing::internal::GetCapturedStdout();
        // The callback gives null for a swallowed event, so true means the event goes on to other
        // programs.
        return result != nullptr;
    }
    RecordingSwipeManager* swipe = nullptr;
    std::string lastOutput;
};

TEST_F(DispatcherTest, WhileArmedEveryKeyAndButtonIsSwallowed) {
    // Keys in this list are sent as kOtherKey, which has no action of its own. Swallowing must
    // therefore follow from being armed, not from having done something with the key.
    const EventType swallowed[] = {EventType::LeftMouseDown, EventType::LeftMouseUp,     EventType::RightMouseDown,
                                   EventType::RightMouseUp,  EventType::OtherMouseDown,  EventType::KeyDown,
                                   EventType::KeyUp,         EventType::LeftMouseDragged};
    for (EventType type : swallowed) EXPECT_FALSE(tap(type, kOtherKey)) << static_cast<int>(type);
    // Events that are neither keys nor buttons are handed on even while armed, among them the
    // notice that the tap was switched off.
    EXPECT_TRUE(tap(EventType::Null));
    EXPECT_TRUE(tap(EventType::TapDisabledByTimeout));
}

TEST_F(DispatcherTest, DisarmedEverythingPassesAndTheDragStateIsCleared) {
    sim->pressOrReleaseModifier(KeyCode::Command);
    // Set after the release of Command, because disarming resets the drag by itself; what the next
    // line but one shows must come from the tapped event.
    previousMousePosition = Point{1, 2};
    // Drops the "invalidate" that disarming recorded. The key press then clears the position
    // without a further recorded call, which is why "clickedPoint" stands alone at the end.
    swipe->calls.clear();
    EXPECT_TRUE(tap(EventType::KeyDown, KeyCode::LeftArrow));
    EXPECT_FALSE(previousMousePosition.has_value());
    EXPECT_TRUE(tap(EventType::LeftMouseDown));
    EXPECT_TRUE(tap(EventType::RightMouseDown));
    // A left press still records where the click was; nothing else reaches the window actions.
    EXPECT_THAT(swipe->calls, ElementsAre("clickedPoint"));
    EXPECT_THAT(pressedKeys, IsEmpty());
}

TEST_F(DispatcherTest, ActivatedWithAKeyMissingIsNotArmed) {
    // Takes Control out of the held keys behind the program's back, with no modifier change to
    // update activated. The dispatcher must look at the held keys as well as the flag, so the
    // press passes.
    std::erase(keysDown, KeyCode::Control);
    EXPECT_TRUE(activated);
    EXPECT_TRUE(tap(EventType::KeyDown, KeyCode::LeftArrow));
}

TEST_F(DispatcherTest, PrintsTheHeldDirectionKeysForEveryEvent) {
    // The line is printed before the event changes the list. The press of Left (123) therefore
    // shows an empty list, the press of Up (126) shows Left, and Up is seen with the event after
    // it.
    tap(EventType::KeyDown, KeyCode::LeftArrow);
    EXPECT_EQ(lastOutput, "[]\n");
    tap(EventType::KeyDown, KeyCode::UpArrow);
    EXPECT_EQ(lastOutput, "[123]\n");
    tap(EventType::LeftMouseUp);
    EXPECT_EQ(lastOutput, "[123, 126]\n");
}

TEST_F(DispatcherTest, DirectionKeysSnapAndRepeatsDoNothing) {
    // Traced: Left gives [Left] and "moveTo Left"; the repeat gives [Left, Left], which fits no
    // position; Up gives [Left, Left, Up] and "moveTo TopLeft". Releasing Up goes back to [Left,
    // Left] with no action, and pressing it again snaps to TopLeft once more.
    tap(EventType::KeyDown, KeyCode::LeftArrow);
    tap(EventType::KeyDown, KeyCode::LeftArrow);  // automatic repeat
    tap(EventType::KeyDown, KeyCode::UpArrow);
    tap(EventType::KeyUp, KeyCode::UpArrow);
    tap(EventType::KeyDown, KeyCode::UpArrow);
    EXPECT_THAT(swipe->calls, ElementsAre("moveTo Left", "moveTo TopLeft", "moveTo TopLeft"));
    EXPECT_THAT(pressedKeys, ElementsAre(KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::UpArrow));
}

// The chord let go a moment before the arrow: the arrow's release, seen disarmed, still counts.
TEST_F(DispatcherTest, AKeyReleasedWhileDisarmedIsNoLongerHeld) {
    tap(EventType::KeyDown, KeyCode::LeftArrow);
    sim->pressOrReleaseModifier(KeyCode::Command);
    EXPECT_TRUE(tap(EventType::KeyUp, KeyCode::LeftArrow));
    // Were Left still counted, the Up pressed after arming again would make [Left, Up] and snap to
    // TopLeft instead of Top.
    EXPECT_THAT(pressedKeys, IsEmpty());
    sim->pressOrReleaseModifier(KeyCode::Command);
    tap(EventType::KeyDown, KeyCode::UpArrow);
    tap(EventType::KeyUp, KeyCode::UpArrow);
    tap(EventType::KeyDown, KeyCode::RightArrow);
    // Disarming ends the drag as well.
    EXPECT_THAT(swipe->calls, ElementsAre("moveTo Left", "invalidate", "moveTo Top", "moveTo Right"));
}

// Only the key that came up goes, and a release of a key that was never counted changes nothing.
TEST_F(DispatcherTest, ADisarmedReleaseTakesOnlyThatKey) {
    tap(EventType::KeyDown, KeyCode::LeftArrow);
    tap(EventType::KeyDown, KeyCode::UpArrow);
    sim->pressOrReleaseModifier(KeyCode::Command);
    // Left leaves the list although the release itself passes on. The other two releases name keys
    // that were never in it, and must not take Up away in their place.
    tap(EventType::KeyUp, KeyCode::LeftArrow);
    tap(EventType::KeyUp, kOtherKey);
    tap(EventType::KeyUp, KeyCode::W);
    EXPECT_THAT(pressedKeys, ElementsAre(KeyCode::UpArrow));
}

TEST_F(DispatcherTest, TheReopenKeyActsOnPressReleaseAndRepeat) {
    // The press, the repeat and the release ask for one reopening each, hence three calls from
    // three events.
    tap(EventType::KeyDown, KeyCode::C);
    tap(EventType::KeyDown, KeyCode::C);
    tap(EventType::KeyUp, KeyCode::C);
    EXPECT_THAT(swipe->calls, ElementsAre("deminimizeLastWindow", "deminimizeLastWindow", "deminimizeLastWindow"));
    swipe->calls.clear();
    // Takes effect with the next event. C then has no action left, but it is still swallowed
    // because the program is armed.
    deminimizeButton = KeyCode::E;
    EXPECT_FALSE(tap(EventType::KeyDown, KeyCode::C));
    EXPECT_THAT(swipe->calls, IsEmpty());
}

TEST_F(DispatcherTest, TheReopenTestComesBeforeTheDirectionKeys) {
    deminimizeButton = KeyCode::A;  // only reachable by changing the process-wide value directly
    tap(EventType::KeyDown, KeyCode::A);
    // A would otherwise count as a direction key and give "moveTo Left". It must not enter the
    // held keys either, or a later arrow would combine with it.
    EXPECT_THAT(swipe->calls, ElementsAre("deminimizeLastWindow"));
    EXPECT_THAT(pressedKeys, IsEmpty());
}

TEST_F(DispatcherTest, ClicksResetTheDragAndTheSecondClickToggles) {
    // A press records clickedPoint, invalidate, clickedPoint, and the release adds nothing. The
    // press with click count 2 adds manageDoubleClick at its end; the one with count 3 does not,
    // so a triple click toggles once: 3 + 4 + 3 calls.
    tap(EventType::LeftMouseDown, 0, 1);
    tap(EventType::LeftMouseUp);
    tap(EventType::LeftMouseDown, 0, 2);
    tap(EventType::LeftMouseDown, 0, 3);
    EXPECT_THAT(swipe->calls,
                ElementsAre("clickedPoint", "invalidate", "clickedPoint", "clickedPoint", "invalidate", "clickedPoint",
                            "manageDoubleClick", "clickedPoint", "invalidate", "clickedPoint"));
}

TEST_F(DispatcherTest, ARightClickMinimizesAtThePointer) {
    sim->moveMouse({300, 400});
    tap(EventType::RightMouseDown);
    tap(EventType::RightMouseUp);
    // The pointer's place has to be set before the window is minimized, so that the action falls
    // on the window under it. The release of the button adds no second call.
    EXPECT_THAT(swipe->calls, ElementsAre("location (300.0, 400.0)", "minimizeWindow"));
}

TEST_F(DispatcherTest, TQuitsEvenOnItsRelease) {
    // Sent without a press before it, so the release alone has to be enough.
    EXPECT_FALSE(tap(EventType::KeyUp, KeyCode::T));
    EXPECT_TRUE(sim->terminated());
}

TEST_F(DispatcherTest, OtherKeysAreSwallowedWithoutAction) {
    EXPECT_FALSE(tap(EventType::KeyDown, kOtherKey));
    EXPECT_FALSE(tap(EventType::KeyUp, kOtherKey));
    EXPECT_THAT(swipe->calls, IsEmpty());
    EXPECT_THAT(pressedKeys, IsEmpty());
}

// --- The monitors ---------------------------------------------------------------------------

TEST_F(DispatcherTest, DragsMoveWindowsOnlyWhileArmedAndNoOwnWindowIsOpen) {
    sim->dragMouse({10, 20});
    ownWindowOpen = true;
    // The tracked drag is dropped rather than paused: the recorder sees "invalidate" and no new
    // location, so a later drag does not go on from a position taken before the window opened.
    sim->dragMouse({11, 21});
    ownWindowOpen = false;
    EXPECT_THAT(swipe->calls, ElementsAre("location (10.0, 20.0)", "dragWindow", "invalidate"));
}

TEST_F(DispatcherTest, DragsWorkAfterASpareModifierCameAndWent) {
    sim->pressOrReleaseModifier(KeyCode::Shift);
    sim->pressOrReleaseModifier(KeyCode::Shift);
    sim->dragMouse({5, 6});
    // The location and the drag appear once each. A second monitor put in by the Shift changes
    // would record the pair twice, and one taken out by them would record nothing.
    EXPECT_THAT(swipe->calls, ElementsAre("location (5.0, 6.0)", "dragWindow"));
}

TEST_F(DispatcherTest, TheTapKeeperSwitchesTheTapOnAgain) {
    sim->switchTapOff();
    EXPECT_FALSE(sim->tapEnabled());
    sim->keyDown(KeyCode::LeftArrow);  // passes the tap while it is off, reaches the tap keeper
    EXPECT_TRUE(sim->tapEnabled());
    EXPECT_THAT(swipe->calls, IsEmpty());
    sim->keyDown(KeyCode::RightArrow);
    // The Left press that woke the tap was never counted. Had it been, [Left, Right] would fit no
    // position and this call would be absent.
    EXPECT_THAT(swipe->calls, ElementsAre("moveTo Right"));
}

TEST_F(DispatcherTest, ModifierChangesReachBothPermanentMonitors) {
    // With the tap off, one Shift change has to do two things: switch the tap on again through the
    // keeper, and reach the monitor that maintains keysDown.
    sim->switchTapOff();
    sim->pressOrReleaseModifier(KeyCode::Shift);
    EXPECT_TRUE(sim->tapEnabled());
    EXPECT_THAT(keysDown, ElementsAre(KeyCode::Command, KeyCode::Control, KeyCode::Shift));
}

TEST_F(SimSession, NoMonitorStopsTheProgramWithAClearLine) {
    sim->setMonitorsAvailable(false);
    // EXPECT_EXIT runs start() in a child process, so the exit does not end the test program, and
    // matches the text against the child's standard error. SimSession is used directly because
    // DispatcherTest has already started the program by the end of its SetUp.
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), "cannot watch the modifier keys");
}

TEST_F(SimSession, NoEventTapStopsTheProgramWithAClearLine) {
    sim->setEventTapAvailable(false);
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), "event tap could not be created");
}

}  // namespace
}  // namespace tarno::test
