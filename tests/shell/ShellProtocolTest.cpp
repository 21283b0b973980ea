// The shell desktop's pure parts: pushes decoded, commands built, the agent's gate, the modifiers
// turned into the system's changes, the keys' codes and the heartbeat rules.
// SPDX-License-Identifier: MIT
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "platform/shell/ShellProtocol.h"

using namespace tarno;
using namespace tarno::shell;

namespace {

// Checks the desktop protocol code by feeding it plain values and comparing what comes back.
// Pushes of JSON go into an agent state, calls on a queue come out as a JSON array, and modifier
// reports come out as key events. Tests of the state start from the two-monitor desktop below, so
// numbers such as focus 7 or the frame 10, 40, 400, 300 refer to it. Each test builds its own
// objects, but within one test the order of calls matters, because the state, queue, gate and
// tracker remember earlier calls.
constexpr const char* TwoMonitors = R"({
  "monitors": [{"x": 0, "y": 0, "width": 1280, "height": 800, "free": {"x": 0, "y": 32, "width": 1280, "height": 768}, "scale": 1},
               {"x": 1280, "y": 0, "width": 1024, "height": 768, "scale": 2}],
  "windows": [{"id": 7, "pid": 40, "x": 10, "y": 40, "width": 400, "height": 300, "minimized": false, "normal": true, "title": "A"},
              {"id": 8, "pid": 40, "x": 50, "y": 60, "width": 200, "height": 100, "normal": false},
              {"id": 9, "pid": 41, "x": 1300, "y": 10, "width": 500, "height": 400}],
  "focus": 7, "pointer": {"x": 5, "y": 6}, "doubleClickTime": 250})";

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. If the push fails, the failure is recorded with its reason and the caller goes on
// with whatever state it got.
AgentState stateOf(const char* json) {
    AgentState state;
    QString error;
    EXPECT_TRUE(state.apply(json, error)) << error.toStdString();
    return state;
}

// Taking the commands empties the queue, so call this once per batch and keep the result. Text
// that is no JSON array gives an empty array, which the size checks of the callers then catch.
QJsonArray commandsOf(CommandQueue& queue) {
    return QJsonDocument::fromJson(queue.take()).array();
}

}  // namespace

TEST(AgentStateTest, AFullPushIsKeptWhole) {
    const AgentState state = stateOf(TwoMonitors);
    ASSERT_EQ(state.monitors().size(), 2u);
    EXPECT_EQ(state.monitors()[0].free, (LayoutRect{0, 32, 1280, 768}));
    // A monitor that says no free part is free all over.
    EXPECT_EQ(state.monitors()[1].free, state.monitors()[1].frame);
    EXPECT_EQ(state.monitors()[1].scale, 2);
    // Looking up an id gives a pointer, null when the window is unknown, so this must stop the
    // test before the lines below follow it.
    ASSERT_NE(state.window(8), nullptr);
    EXPECT_FALSE(state.window(8)->normal);
    EXPECT_EQ(state.window(7)->title, QStringLiteral("A"));
    EXPECT_EQ(state.focus(), 7u);
    EXPECT_EQ(state.pointer(), std::make_pair(5, 6));
    EXPECT_EQ(state.doubleClickMs(), 250);
}

// Windows are merged by id: a push that lists only window 9 replaces its values and leaves 7 and 8
// as they were, and the keys it leaves out, such as monitors and focus, keep their old values.
TEST(AgentStateTest, LaterPushesChangeOnlyWhatTheyName) {
    AgentState state = stateOf(TwoMonitors);
    QString error;
    ASSERT_TRUE(state.apply(R"({"windows": [{"id": 9, "pid": 41, "x": 0, "y": 0, "width": 5, "height": 6,
                                              "minimized": true}]})",
                            error));
    EXPECT_TRUE(state.window(9)->minimized);
    EXPECT_EQ(state.window(7)->frame, (LayoutRect{10, 40, 400, 300}));
    EXPECT_EQ(state.monitors().size(), 2u);
    EXPECT_EQ(state.focus(), 7u);
    // A closed window goes, and with it the focus it had.
    ASSERT_TRUE(state.apply(R"({"closed": [7]})", error));
    EXPECT_EQ(state.window(7), nullptr);
    // 0 stands for no focused window.
    EXPECT_EQ(state.focus(), 0u);
}

TEST(AgentStateTest, ABadPushChangesNothingAndSaysWhy) {
    const struct {
        const char* json;
        const char* says;
    } cases[] = {
        {"not json", "no JSON"},
        {"[1, 2]", "no JSON object"},
        {R"({"windows": [{"id": 7, "x": 1, "y": 2, "width": 3}]})", "no frame"},
        {R"({"windows": [{"id": -3, "x": 1, "y": 2, "width": 3, "height": 4}]})", "no id"},
        {R"({"windows": [{"id": 7, "x": 1.5, "y": 2, "width": 3, "height": 4}]})", "no frame"},
        {R"({"windows": [{"id": 7, "x": 1, "y": 2, "width": -3, "height": 4}]})", "no frame"},
        {R"({"monitors": [{"x": 0, "y": 0, "width": 0, "height": 800}]})", "monitor"},
        {R"({"monitors": {"x": 0}})", "no list"},
        {R"({"focus": "seven"})", "focus"},
        // The good part of a push with a bad one is not taken either.
        {R"({"focus": 9, "windows": [{"id": 7}]})", "no frame"},
    };
    // Each case gets a fresh state, so one that wrongly changed something cannot hide or cause a
    // failure in the next.
    for (const auto& c : cases) {
        AgentState state = stateOf(TwoMonitors);
        QString error;
        EXPECT_FALSE(state.apply(c.json, error)) << c.json;
        // Only a fragment of the reason is compared, so the wording around it may change freely.
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.json << " said " << error.toStdString();
        EXPECT_EQ(state.focus(), 7u) << c.json;
        EXPECT_EQ(state.window(7)->frame, (LayoutRect{10, 40, 400, 300})) << c.json;
        EXPECT_EQ(state.monitors().size(), 2u) << c.json;
    }
}

// The focus moves 7, 9, 8, 9. Windows 7 and 8 belong to process 40, 9 to process 41, and 8 is not
// a normal window. Window 8 therefore answers for process 40 only while it holds the focus;
// afterwards the answer falls back to 7, though 8 was focused more recently.
TEST(AgentStateTest, TheFocusedWindowOfAProcessIsItsLastFocusedNormalWindow) {
    AgentState state = stateOf(TwoMonitors);
    QString error;
    EXPECT_EQ(state.focusedWindowOf(40), 7u);
    ASSERT_TRUE(state.apply(R"({"focus": 9})", error));
    // Process 40 has no focus now: its window focused last.
    EXPECT_EQ(state.focusedWindowOf(40), 7u);
    EXPECT_EQ(state.focusedWindowOf(41), 9u);
    // A dialog or menu of the process that has the focus counts; one focused before does not.
    ASSERT_TRUE(state.apply(R"({"focus": 8})", error));
    EXPECT_EQ(state.focusedWindowOf(40), 8u);
    ASSERT_TRUE(state.apply(R"({"focus": 9})", error));
    EXPECT_EQ(state.focusedWindowOf(40), 7u);
    // A process without windows has no answer, which is different from window id 0.
    EXPECT_EQ(state.focusedWindowOf(99), std::nullopt);
}

TEST(AgentStateTest, TheAgentsWordOnHoldingTheInputIsTakenOnce) {
    AgentState state = stateOf(TwoMonitors);
    QString error;
    EXPECT_EQ(state.takeCapturedReport(), std::nullopt);
    ASSERT_TRUE(state.apply(R"({"captured": false})", error));
    // An optional holding false is a report that the input is not held; an empty one means there
    // is nothing new to report. The comparison with false holds only for the first.
    EXPECT_EQ(state.takeCapturedReport(), false);
    EXPECT_EQ(state.takeCapturedReport(), std::nullopt);
}

TEST(CoordinatesTest, LayoutPixelsBecomeScreenCoordinatesOfThePrimaryMonitor) {
    // The primary is 800 high, so a rectangle's new y is 800 minus its bottom edge in the layout:
    // for the second monitor 800 - (0 + 768) = 32.
    const LayoutRect primary{0, 0, 1280, 800};
    // y up from the primary's bottom edge; a monitor right of it, top-aligned and shorter.
    EXPECT_EQ(toScreenRect({1280, 0, 1024, 768}, primary), (Rect{1280, 32, 1024, 768}));
    // The 32 pixels missing at the top shorten the height only: 800 - (32 + 768) = 0, so the free
    // part starts at the bottom edge.
    EXPECT_EQ(toScreenRect({0, 32, 1280, 768}, primary), (Rect{0, 0, 1280, 768}));
    EXPECT_EQ(toScreenPoint(100, 700, primary), (Point{100, 100}));
    // A primary that does not start at the layout's origin.
    EXPECT_EQ(toScreenPoint(1380, 100, {1280, 0, 1024, 768}), (Point{100, 668}));
}

TEST(CommandQueueTest, FramesOfOneWindowMergeUnlessAnotherCommandCameBetween) {
    CommandQueue queue;
    queue.frame(7, {0, 32, 640, 768});
    queue.frame(8, {1, 2, 3, 4});
    queue.frame(7, {640, 32, 640, 384});
    QJsonArray sent = commandsOf(queue);
    ASSERT_EQ(sent.size(), 2);
    // The merged frame keeps the place of window 7's first one, ahead of window 8, but carries the
    // newest values. A frame of another window in between does not stop the merging.
    EXPECT_EQ(sent[0].toObject().value("x").toInt(), 640);
    EXPECT_EQ(sent[0].toObject().value("height").toInt(), 384);
    EXPECT_TRUE(queue.empty());

    // Here the minimize separates the two frames. Merging them would move the later frame ahead of
    // the minimize and change the order of effects.
    queue.frame(7, {0, 0, 10, 10});
    queue.minimize(7);
    queue.frame(7, {5, 5, 10, 10});
    sent = commandsOf(queue);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].toObject().value("do").toString(), QStringLiteral("minimize"));
    EXPECT_EQ(sent[2].toObject().value("x").toInt(), 5);
}

// The survivors go where they were last asked for, not where they were first: the capture follows
// the focus command although an earlier capture came before it, and the second indicator ends the
// list.
TEST(CommandQueueTest, OnlyTheLastOfCaptureAndReleaseAndTheNewestIndicatorGo) {
    CommandQueue queue;
    queue.indicator(1, "a", "TARNO", {});
    queue.capture(ModifierFlag::Command | ModifierFlag::Control);
    queue.focus(7);
    queue.release();
    queue.capture(ModifierFlag::Control);
    queue.indicator(2, "b", "TARNO", {});
    const QJsonArray sent = commandsOf(queue);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].toObject().value("do").toString(), QStringLiteral("focus"));
    EXPECT_EQ(sent[1].toObject().value("do").toString(), QStringLiteral("capture"));
    EXPECT_EQ(sent[1].toObject().value("flags").toInteger(), std::int64_t(ModifierFlag::Control));
    EXPECT_EQ(sent[2].toObject().value("serial").toInt(), 2);
    // An empty queue still gives a valid JSON array, so the receiver needs no special case.
    EXPECT_EQ(queue.take(), QByteArray("[]"));
}

TEST(AgentGateTest, OnlyTheAgentItMetSpeaksUntilItsNameGoes) {
    AgentGate gate;
    QString line;
    EXPECT_FALSE(gate.accepts(":1.5"));
    EXPECT_EQ(gate.hello(":1.5", ":1.5", "GNOME Shell 43.9", InterfaceVersion, line), AgentGate::Greeting::Accepted);
    EXPECT_TRUE(gate.accepts(":1.5"));
    EXPECT_FALSE(gate.accepts(":1.6"));
    EXPECT_FALSE(gate.accepts(""));
    EXPECT_FALSE(gate.nameGone(":1.6"));
    EXPECT_TRUE(gate.accepts(":1.5"));
    // The agent reloaded in the same compositor greets from the same name and is taken again.
    EXPECT_EQ(gate.hello(":1.5", ":1.5", "GNOME Shell 43.9", InterfaceVersion, line), AgentGate::Greeting::Accepted);
    EXPECT_TRUE(gate.accepts(":1.5"));
    // A compositor started anew owns its name from a new connection, whose agent replaces the one before.
    EXPECT_EQ(gate.hello(":1.7", ":1.7", "GNOME Shell 43.9", InterfaceVersion, line), AgentGate::Greeting::Accepted);
    EXPECT_FALSE(gate.accepts(":1.5"));
    EXPECT_TRUE(gate.nameGone(":1.7"));
    EXPECT_FALSE(gate.accepts(":1.7"));
}

TEST(AgentGateTest, AnotherVersionIsRefusedWithOneLineThatSaysWhatToDo) {
    AgentGate gate;
    QString line;
    EXPECT_EQ(gate.hello(":1.5", ":1.5", "GNOME Shell 43.9", InterfaceVersion + 1, line),
              AgentGate::Greeting::VersionMismatch);
    EXPECT_FALSE(gate.accepts(":1.5"));
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_TRUE(line.startsWith(QStringLiteral("GNOME Shell 43.9 speaks version %1").arg(InterfaceVersion + 1)));
    EXPECT_TRUE(line.contains(QStringLiteral("this TARNO version %1").arg(InterfaceVersion)));
    EXPECT_TRUE(line.contains(QStringLiteral("install")));
    // A refused agent does not take the place of the one met.
    ASSERT_EQ(gate.hello(":1.5", ":1.5", "GNOME Shell 43.9", InterfaceVersion, line), AgentGate::Greeting::Accepted);
    gate.hello(":1.5", ":1.5", "old", 0, line);
    EXPECT_TRUE(gate.accepts(":1.5"));
}

// Only the compositor's own connection becomes the agent: a stranger's Hello, before the agent's or
// after it, of the right version or not, is refused with one line naming it, and takes no place.
TEST(AgentGateTest, AHelloFromAnyoneButTheCompositorIsRefused) {
    struct Case {
        const char* what;
        QString compositor;  // the owner of the compositor's name now
        bool agentMetFirst;
        std::uint32_t version;
    };
    const Case cases[] = {
        {"a stranger before the agent", ":1.5", false, InterfaceVersion},
        {"a stranger after the agent", ":1.5", true, InterfaceVersion},
        {"a stranger of another version", ":1.5", true, InterfaceVersion + 1},
        {"no one owns the compositor's name", "", false, InterfaceVersion},
        {"the compositor's name went after the agent met", "", true, InterfaceVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AgentGate gate;
        QString line;
        if (c.agentMetFirst) {
            ASSERT_EQ(gate.hello(":1.5", ":1.5", "GNOME Shell 43.9", InterfaceVersion, line),
                      AgentGate::Greeting::Accepted);
        }
        line.clear();
        EXPECT_EQ(gate.hello(":1.9", c.compositor, "evil", c.version, line), AgentGate::Greeting::NotTheCompositor);
        EXPECT_FALSE(gate.accepts(":1.9"));
        EXPECT_EQ(gate.accepts(":1.5"), c.agentMetFirst);
        EXPECT_TRUE(line.contains(QStringLiteral(":1.9"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }
}

namespace {

// This flag is part of every report and every expected change, so a state without held modifiers
// is not zero.
constexpr std::uint64_t None = ModifierFlag::NonCoalesced;
constexpr std::uint64_t Super = ModifierFlag::Command;
constexpr std::uint64_t Ctrl = ModifierFlag::Control;
constexpr std::uint64_t Shift = ModifierFlag::Shift;
// X11 key symbols. They tell left from right, which the modifier flags alone do not.
constexpr std::uint32_t Control_L = 0xffe3, Control_R = 0xffe4, Super_L = 0xffeb;

// The modifiers held after an event and the key that caused it; a key symbol of 0 means that no
// key was named.
struct Report {
    std::uint64_t flags;
    std::uint32_t keysym;
};
// One key's change, with the modifiers as they stand right after it. The comparison lets whole
// sequences be checked, order included.
struct Change {
    std::int64_t code;
    std::uint64_t flags;
    friend bool operator==(const Change&, const Change&) = default;
};
struct ModifierCase {
    const char* name;
    std::vector<Report> reports;
    std::vector<Change> changes;
};

}  // namespace

// One report can yield several changes, each with the flags built up step by step. In "Super
// inferred", Control is named while both are held, so 59 comes first with Control alone, then 55
// with both. When no key is named, 55 comes before 59. The right Control is remembered as 62, so
// an unnamed report in between does not turn it into 59.
TEST(ModifierTrackerTest, EveryKeyPressedOrLetGoIsOneChange) {
    const ModifierCase cases[] = {
        {"keys named",
         {{None | Super, Super_L}, {None | Super | Ctrl, Control_L}, {None | Super, Control_L}, {None, Super_L}},
         {{55, None | Super}, {59, None | Super | Ctrl}, {59, None | Super}, {55, None}}},
        // GNOME Shell keeps the Super press to itself; the seat's state says it is held.
        {"Super inferred",
         {{None | Super | Ctrl, Control_L}, {None, 0}},
         {{59, None | Ctrl}, {55, None | Super | Ctrl}, {55, None | Ctrl}, {59, None}}},
        {"both read from the seat",
         {{None | Ctrl | Super, 0}, {None | Super, 0}},
         {{55, None | Super}, {59, None | Super | Ctrl}, {59, None | Super}}},
        {"the right Control",
         {{None | Ctrl, Control_R}, {None | Ctrl, 0}, {None, Control_R}},
         {{62, None | Ctrl}, {62, None}}},
        {"the same state again changes nothing", {{None | Shift, 0}, {None | Shift, 0}}, {{56, None | Shift}}},
    };
    for (const auto& c : cases) {
        // The tracker remembers which keys are down, so each case needs its own.
        ModifierTracker tracker;
        std::vector<Change> seen;
        for (const auto& r : c.reports)
            for (const Event& e : tracker.update(r.flags | None, r.keysym)) {
                EXPECT_EQ(e.type, EventType::FlagsChanged) << c.name;
                seen.push_back({e.keyCode, e.modifierFlags});
            }
        EXPECT_EQ(seen, c.changes) << c.name;
    }
}

// The symbol is tried first, in either letter case, and the place only when the symbol has no
// code. With neither, the answer is 0xFFFF.
TEST(KeyCodeTest, KeysGetTheSystemsCodesByTheirSymbolOrTheirPlace) {
    const struct {
        std::uint32_t keysym;
        const char* place;
        std::int64_t code;
    } cases[] = {
        {0xff51, "", KeyCode::LeftArrow},
        {0xff52, "", KeyCode::UpArrow},
        {'a', "AC01", KeyCode::A},
        {'W', "AD02", KeyCode::W},
        // A Cyrillic layout: the letter a US keyboard has at that place.
        {0x6c6, "AC01", KeyCode::A},
        {0x6d4, "", 0xFFFF},
        // A Latin letter keeps its own code wherever it lies (an AZERTY A sits at AD01).
        {'a', "AD01", KeyCode::A},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyCodeOf(c.keysym, QString::fromLatin1(c.place)), c.code) << c.keysym << " " << c.place;
}

TEST(HeartbeatTest, APollIsAnsweredOftenEnoughForEveryAgent) {
    // While the input is held, several heartbeats fit in the 1.2 s after which the agent lets go.
    EXPECT_LE(pollHoldMs(true) * 4, 1200);
    // Otherwise a held poll ends well before KWin drops a call (about 25 s).
    EXPECT_LT(pollHoldMs(false), 20000);
    EXPECT_GT(pollHoldMs(false), pollHoldMs(true));
}
