// The shell desktop on a private session bus, with a fake agent and a stranger on the same bus:
// the greeting and its version check, the sender check, pushes read by the seam, the system's writes
// and arming coming back as poll replies, and the agent's name going.
// SPDX-License-Identifier: MIT
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/shell/AgentEndpoint.h"
#include "platform/shell/ShellDesktop.h"
#include "platform/shell/ShellProtocol.h"

using namespace tarno;

namespace {

// A private bus daemon for one test, gone with it.
class PrivateBus {
public:
    // The daemon picks its own address and prints it as one line, which is read here. When it does
    // not start or stays silent for 5 s, the address stays empty and up() is false, so the fixture
    // can skip the test.
    PrivateBus() {
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                              QStringLiteral("--print-address")});
        daemon_.start();
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    // Qt keeps connections by name for the whole process. A name left behind would hand the next
    // test the old connection instead of one to its own daemon.
    ~PrivateBus() {
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool up() const { return !address_.isEmpty(); }
    // The name is noted before connecting, so the destructor drops it whether or not the
    // connection came up.
    QDBusConnection connect(const QString& name) {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// A call answered while the event loop runs (the desktop answers from it).
QDBusMessage call(QDBusConnection& from, const QString& member, const QVariantList& args = {},
                  const QString& interface = QLatin1String(shell::AgentInterface)) {
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(shell::BusName),
                                                          QLatin1String(shell::ObjectPath), interface, member);
    message.setArguments(args);
    // The call must not block: the desktop lives in this same thread and could not answer while it
    // waited.
    QDBusPendingCallWatcher watcher(from.asyncCall(message, 10000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // A call that has already finished would leave the loop with nothing to end it. One that gets
    // no answer finishes with an error reply after 10 s, so the loop ends either way.
    if (!watcher.isFinished()) loop.exec();
    return watcher.reply();
}

// Runs the event loop until `done` holds or the time is up.
bool spinUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        // Each pass runs the event loop for 5 ms, so that bus messages are handled between two
        // looks at the condition.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, so a condition met during the last pass still counts.
    return done();
}

// The commands come as JSON text in the first argument. A missing argument or text that is no JSON
// array gives an empty array, so check the size before indexing.
QJsonArray commandsOf(const QDBusMessage& reply) {
    return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).array();
}

// The tests below count on these numbers: window 7 belongs to process 40 and has the focus, and a
// 32-point strip at the top is not free, which leaves 800 - 32 = 768.
constexpr const char* State = R"({
  "monitors": [{"x": 0, "y": 0, "width": 1280, "height": 800, "free": {"x": 0, "y": 32, "width": 1280, "height": 768}}],
  "windows": [{"id": 7, "pid": 40, "x": 10, "y": 40, "width": 400, "height": 300, "title": "A"}],
  "focus": 7})";

class ShellBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.up()) GTEST_SKIP() << "no dbus-daemon";
        tarnoBus_ = bus_.connect(QStringLiteral("tarno"));
        agent_ = bus_.connect(QStringLiteral("agent"));
        stranger_ = bus_.connect(QStringLiteral("stranger"));
        // The fake agent speaks from the compositor's own connection, as an agent inside GNOME Shell does.
        ASSERT_TRUE(agent_.registerService(QStringLiteral("org.gnome.Shell")));
        desktop_ = std::make_unique<ShellDesktop>(&tarnoBus_);
        desktop_->setCompositorName(QStringLiteral("org.gnome.Shell"));
        desktop_->start();
        std::string error;
        ASSERT_TRUE(desktop_->claimInstance(error)) << error;
        desktop_->setAgentWaitMs(0);
        monitor_ = *desktop_->addGlobalMonitor(EventMasks::ModifierChange, [this](const Event& e) {
            changes_.push_back({e.keyCode, e.modifierFlags});
        });
    }
    void TearDown() override { desktop_.reset(); }

    // Greets with the right version, then pushes the first state; the order matters, as a State
    // from an agent that is not met is refused. A failed assertion here leaves only this helper,
    // not the test that called it.
    void meet() {
        const QDBusMessage reply = call(agent_, QStringLiteral("Hello"),
                                        {QStringLiteral("fake agent"), shell::InterfaceVersion, QStringLiteral("{}")});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        ASSERT_EQ(call(agent_, QStringLiteral("State"), {QString::fromLatin1(State)}).type(),
                  QDBusMessage::ReplyMessage);
    }
    // Goes from the frontmost process to its application element and on to that element's focused
    // window. It needs a pushed state with a focus, so call meet() first; without a value it
    // returns null.
    ElementRef focusedWindow() {
        auto application = desktop_->createApplicationElement(*desktop_->frontmostApplicationPid());
        std::optional<Value> window;
        EXPECT_EQ(desktop_->copyAttributeValue(application, AXAttribute::FocusedWindow, window), AXError::Success);
        return window ? window->elementValue() : nullptr;
    }

    PrivateBus bus_;
    // QDBusConnection has no default constructor, so these three start from a name and get their
    // real connections in SetUp.
    QDBusConnection tarnoBus_{QString()};
    QDBusConnection agent_{QString()};
    QDBusConnection stranger_{QString()};
    std::unique_ptr<ShellDesktop> desktop_;
    MonitorHandle monitor_ = 0;
    std::vector<std::pair<std::int64_t, std::uint64_t>> changes_;
};

}  // namespace

// Trust follows the greeting: isProcessTrusted is false before meet() and true after it.
TEST_F(ShellBusTest, TheAgentItMetIsTheOnlyOneHeard) {
    EXPECT_FALSE(desktop_->agentMet());
    EXPECT_FALSE(desktop_->isProcessTrusted(false));
    meet();
    EXPECT_TRUE(desktop_->agentMet());
    EXPECT_TRUE(desktop_->isProcessTrusted(false));
    // A stranger on the bus can neither push state nor take commands.
    for (const auto& [member, args] :
         std::vector<std::pair<QString, QVariantList>>{{QStringLiteral("State"), {QStringLiteral(R"({"focus": 0})")}},
                                                       {QStringLiteral("Modifiers"), {256u, 0u, 0, 0}},
                                                       {QStringLiteral("NextCommands"), {}},
                                                       {QStringLiteral("Activate"), {1u, 0u}}}) {
        const QDBusMessage reply = call(stranger_, member, args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << member.toStdString();
        // The error name tells a refused sender from refused arguments, which give InvalidArgs.
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")) << member.toStdString();
    }
    // The stranger's State would have moved the focus to 0; process 40 in front shows that it was
    // not applied.
    EXPECT_EQ(desktop_->frontmostApplicationPid(), 40);
}

// Any program on the bus may call Hello; only the compositor's connection becomes the agent, before
// the agent greeted and after, and a reloaded agent greets from the same name and is taken again.
TEST_F(ShellBusTest, AStrangersHelloIsRefusedAndTheAgentKeepsItsPlace) {
    const auto hello = [](QDBusConnection& from) {
        return call(from, QStringLiteral("Hello"),
                    {QStringLiteral("evil"), shell::InterfaceVersion, QStringLiteral(R"({"capture": true})")});
    };
    QDBusMessage reply = hello(stranger_);
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_FALSE(desktop_->agentMet());
    meet();
    reply = hello(stranger_);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    // The agent met is still the one heard, and the stranger is not.
    ASSERT_EQ(call(agent_, QStringLiteral("State"), {QStringLiteral(R"({"focus": 0})")}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(desktop_->frontmostApplicationPid(), std::nullopt);
    EXPECT_EQ(call(stranger_, QStringLiteral("State"), {QString::fromLatin1(State)}).type(),
              QDBusMessage::ErrorMessage);
    EXPECT_EQ(desktop_->frontmostApplicationPid(), std::nullopt);
    // A stranger that owns some other name fares no better; the reloaded agent is taken.
    ASSERT_TRUE(stranger_.registerService(QStringLiteral("org.example.Shell")));
    EXPECT_EQ(hello(stranger_).type(), QDBusMessage::ErrorMessage);
    meet();
    EXPECT_EQ(desktop_->frontmostApplicationPid(), 40);
}

// The agent's calls are dispatched by the members the interface description documents: each one
// is answered, nothing else is, and a call of a member it does not document is told so.
TEST_F(ShellBusTest, EveryDocumentedMemberIsAnsweredAndNothingElse) {
    QStringList documented = shell::documentedMembers(QLatin1String(shell::AgentInterface));
    ASSERT_TRUE(documented.contains(QStringLiteral("Hello")) && documented.contains(QStringLiteral("NextCommands")))
        << documented.join(QLatin1Char(' ')).toStdString();
    QStringList handled = desktop_->agentMembersHandled();
    documented.sort();
    handled.sort();
    EXPECT_EQ(handled, documented);
    EXPECT_EQ(desktop_->agentMembersRefused(), QStringList{});
    EXPECT_EQ(shell::documentedMembers(QStringLiteral("io.github.tarno.NoSuchInterface")), QStringList{});
    meet();
    const QDBusMessage reply = call(agent_, QStringLiteral("Reboot"));
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
}

TEST_F(ShellBusTest, AnAgentOfAnotherVersionIsToldWhatToDoAndNotMet) {
    const QDBusMessage reply =
        call(agent_, QStringLiteral("Hello"), {QStringLiteral("fake agent"), 999u, QStringLiteral("{}")});
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QLatin1String(shell::VersionError));
    EXPECT_TRUE(reply.errorMessage().startsWith(QStringLiteral("fake agent speaks version 999")));
    EXPECT_FALSE(desktop_->agentMet());
    // The refused greeting leaves the agent unmet, so even a well-formed state is turned away.
    EXPECT_EQ(call(agent_, QStringLiteral("State"), {QString::fromLatin1(State)}).type(), QDBusMessage::ErrorMessage);
}

TEST_F(ShellBusTest, PushesAreWhatTheSeamReads) {
    meet();
    const auto screens = desktop_->screens();
    ASSERT_TRUE(screens && screens->size() == 1);
    EXPECT_EQ(screens->front().frame, (Rect{0, 0, 1280, 800}));
    // Screen frames count y from the bottom: the free part starts 32 below the top and is 768
    // high, so its lower edge is at 800 - 32 - 768 = 0.
    EXPECT_EQ(screens->front().visibleFrame, (Rect{0, 0, 1280, 768}));
    const ElementRef window = focusedWindow();
    ASSERT_TRUE(window);
    std::optional<Value> value;
    ASSERT_EQ(desktop_->copyAttributeValue(window, AXAttribute::Position, value), AXError::Success);
    Point p;
    ASSERT_TRUE(value->getValue(AXValueType::Point, &p));
    // Window positions keep the agent's count from the top, so y stays 40.
    EXPECT_EQ(p, (Point{10, 40}));
    ASSERT_EQ(desktop_->copyAttributeValue(window, AXAttribute::Main, value), AXError::Success);
    EXPECT_TRUE(value->boolValue());
    // A bad push is refused with its reason, and changes nothing.
    for (const char* bad : {R"({"focus": 0, "windows": 3})", R"({"focus": 0, "closed": {"7": 1}})"}) {
        const QDBusMessage reply = call(agent_, QStringLiteral("State"), {QString::fromLatin1(bad)});
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")) << bad;
        // Both bad pushes also carry a well-formed focus of 0. Process 40 still in front shows
        // that a push is taken whole or not at all.
        EXPECT_EQ(desktop_->frontmostApplicationPid(), 40) << bad;
    }
    // Numbers may come as doubles (a KWin script's numbers are).
    ASSERT_EQ(call(agent_, QStringLiteral("Modifiers"), {double(256 | (1 << 18)), 0.0, 5.0, 6.0}).type(),
              QDBusMessage::ReplyMessage);
    // The pointer was reported 6 below the top and is read from the bottom: 800 - 6 = 794.
    EXPECT_EQ(desktop_->mouseLocation(), (Point{5, 794}));
    // A double is taken only when it is a whole number, so flags of 2.5 are refused.
    EXPECT_EQ(call(agent_, QStringLiteral("Modifiers"), {2.5, 0.0, 5.0, 6.0}).type(), QDBusMessage::ErrorMessage);
}

TEST_F(ShellBusTest, WritesAndArmingGoBackAsReplies) {
    meet();
    const ElementRef window = focusedWindow();
    ASSERT_TRUE(window);
    // The system sets size, position and size again: one frame goes out.
    ASSERT_EQ(desktop_->setAttributeValue(window, AXAttribute::Size, Value::size({640, 768})), AXError::Success);
    ASSERT_EQ(desktop_->setAttributeValue(window, AXAttribute::Position, Value::point({0, 32})), AXError::Success);
    ASSERT_EQ(desktop_->setAttributeValue(window, AXAttribute::Size, Value::size({640, 768})), AXError::Success);
    // Reads see the writes before the agent reports them.
    std::optional<Value> value;
    ASSERT_EQ(desktop_->copyAttributeValue(window, AXAttribute::Position, value), AXError::Success);
    Point p;
    ASSERT_TRUE(value->getValue(AXValueType::Point, &p));
    EXPECT_EQ(p, (Point{0, 32}));
    QJsonArray commands = commandsOf(call(agent_, QStringLiteral("NextCommands")));
    // The three writes have become one command, with the last size and position.
    ASSERT_EQ(commands.size(), 1);
    const QJsonObject frame = commands[0].toObject();
    EXPECT_EQ(frame.value("do").toString(), QStringLiteral("frame"));
    EXPECT_EQ(frame.value("id").toInteger(), 7);
    // QJsonObject keeps its keys sorted, so the compact text can be compared as a whole and would
    // also show an extra key. The y of 32 goes out as it was written, counted from the top.
    EXPECT_EQ(QJsonDocument(frame).toJson(QJsonDocument::Compact),
              QByteArray(R"({"do":"frame","height":768,"id":7,"width":640,"x":0,"y":32})"));

    // Armed with Super and Control held: the agent is told to take the input while they stay held.
    ASSERT_EQ(call(agent_, QStringLiteral("Modifiers"), {256u | (1u << 20) | (1u << 18), 0xffe3u, 0, 0}).type(),
              QDBusMessage::ReplyMessage);
    // One push that brings two new modifier bits is heard as two changes, one for each key.
    EXPECT_EQ(changes_.size(), 2u);
    desktop_->setInputCaptured(true);
    commands = commandsOf(call(agent_, QStringLiteral("NextCommands")));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].toObject().value("do").toString(), QStringLiteral("capture"));
    // The command names just the two modifier bits, 1048576 + 262144 = 1310720; the 256 that came
    // with the push is not among them.
    EXPECT_EQ(commands[0].toObject().value("flags").toInteger(), (1 << 20) | (1 << 18));
    // With nothing to say, a held poll is answered with a heartbeat.
    EXPECT_TRUE(commandsOf(call(agent_, QStringLiteral("NextCommands"))).isEmpty());
    // The empty poll before this showed that the capture command was handed out once. Ending the
    // capture then queues a single release.
    desktop_->setInputCaptured(false);
    commands = commandsOf(call(agent_, QStringLiteral("NextCommands")));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].toObject().value("do").toString(), QStringLiteral("release"));
}

std::vector<std::int64_t> wheelSteps;
Event* wheelTap(EventTapProxy*, EventType type, Event* event, void*) {
    if (type == EventType::ScrollWheel) wheelSteps.push_back(event->scrollDelta);
    return event;
}

// The application id a window is left alone by, whether a window is still there, and the wheel,
// which the agent tells as presses of buttons 4 (up) and 5 (down).
TEST_F(ShellBusTest, TheFocusedAppIdClosedWindowsAndTheWheelReachTheSeam) {
    meet();
    const ElementRef window = focusedWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(desktop_->focusedApplicationId(), std::nullopt);
    EXPECT_TRUE(desktop_->windowExists(window));
    ASSERT_EQ(call(agent_, QStringLiteral("State"),
                   {QStringLiteral(R"({"windows": [{"id": 7, "pid": 40, "x": 10, "y": 40, "width": 400,)"
                                   R"( "height": 300, "title": "A", "appId": "org.remmina.Remmina"}], "focus": 7})")})
                  .type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(desktop_->focusedApplicationId(), std::optional<std::string>("org.remmina.Remmina"));

    wheelSteps.clear();
    auto tap = desktop_->createEventTap(EventTapLocation::Session, EventTapPlacement::HeadInsert,
                                        EventTapOptions::Default, EventMasks::TapWithWheel, wheelTap, nullptr);
    desktop_->addEventTapToRunLoop(*tap);
    desktop_->enableEventTap(*tap, true);
    for (const auto& [pressed, button] :
         std::vector<std::pair<bool, unsigned>>{{true, 4}, {false, 4}, {true, 5}, {false, 5}, {true, 6}, {true, 7}})
        ASSERT_EQ(call(agent_, QStringLiteral("Button"), {pressed, button, 20, 30, 1000u, 256u}).type(),
                  QDBusMessage::ReplyMessage);
    EXPECT_TRUE(spinUntil([] { return wheelSteps.size() >= 2; }));
    EXPECT_EQ(wheelSteps, (std::vector<std::int64_t>{1, -1}));

    ASSERT_EQ(call(agent_, QStringLiteral("State"), {QStringLiteral(R"({"closed": [7], "focus": 0})")}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_FALSE(desktop_->windowExists(window));
    EXPECT_EQ(desktop_->focusedApplicationId(), std::nullopt);
}

// An agent that binds TARNO's keys (KWin's) binds none while a window of an application left alone
// has the focus, so that the chord's keys and clicks reach that window, and binds them again after.
TEST_F(ShellBusTest, NoKeysAreBoundWhileAWindowLeftAloneHasTheFocus) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    desktop_->standardUserDefaults().setObject(QJsonArray{QStringLiteral("remmina")},
                                               QStringLiteral("leftAloneApplications"));
    ASSERT_EQ(call(agent_, QStringLiteral("Hello"),
                   {QStringLiteral("fake KWin"), shell::InterfaceVersion,
                    QStringLiteral(R"({"capture": false, "releases": "agent"})")})
                  .type(),
              QDBusMessage::ReplyMessage);
    const auto boundKeys = [this]() -> std::optional<QJsonArray> {
        std::optional<QJsonArray> keys;
        for (const QJsonValue& c : commandsOf(call(agent_, QStringLiteral("NextCommands"))))
            if (c.toObject().value("do") == QLatin1String("bindKeys")) keys = c.toObject().value("keys").toArray();
        return keys;
    };
    const auto first = boundKeys();
    ASSERT_TRUE(first && !first->isEmpty());
    const char* windows = R"({"windows": [
      {"id": 8, "pid": 41, "x": 0, "y": 0, "width": 9, "height": 9, "appId": "remmina"},
      {"id": 9, "pid": 42, "x": 0, "y": 0, "width": 9, "height": 9},
      {"id": 10, "pid": 43, "x": 0, "y": 0, "width": 9, "height": 9, "appId": "REMMINA"},
      {"id": 11, "pid": 44, "x": 0, "y": 0, "width": 9, "height": 9, "appId": "remmina-helper"}]})";
    ASSERT_EQ(call(agent_, QStringLiteral("State"), {QString::fromLatin1(windows)}).type(), QDBusMessage::ReplyMessage);
    // Each focus changes what is bound, so that each push is answered by a command.
    for (const auto& [focus, alone] : std::vector<std::pair<int, bool>>{{8, true},     // left alone
                                                                        {9, false},    // no app id said
                                                                        {10, true},    // the same id in other letters
                                                                        {11, false}})  // another id that begins alike
    {
        ASSERT_EQ(call(agent_, QStringLiteral("State"), {QStringLiteral(R"({"focus": %1})").arg(focus)}).type(),
                  QDBusMessage::ReplyMessage);
        const auto keys = boundKeys();
        ASSERT_TRUE(keys) << focus;
        EXPECT_EQ(*keys, alone ? QJsonArray{} : *first) << focus;
    }
    qputenv("XDG_CONFIG_HOME", before);
}

TEST_F(ShellBusTest, TheAgentsNameGoingLetsGoOfTheKeysItReportedHeld) {
    meet();
    ASSERT_EQ(call(agent_, QStringLiteral("Modifiers"), {256u | (1u << 18), 0xffe3u, 0, 0}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_EQ(changes_.size(), 1u);
    // Its last reference goes, and with it the connection.
    agent_ = QDBusConnection(QStringLiteral("gone"));
    // PrivateBus still lists this name and drops it again at the end, which does nothing for a
    // name Qt no longer knows.
    QDBusConnection::disconnectFromBus(QStringLiteral("agent"));
    // The daemon tells of the lost name through the event loop, so the change has to be waited
    // for.
    ASSERT_TRUE(spinUntil([this] { return !desktop_->agentMet(); }));
    ASSERT_EQ(changes_.size(), 2u);
    // The desktop makes up the missing release itself: key 59 goes up and the flags fall from 256
    // + 262144 back to 256.
    EXPECT_EQ(changes_.back(), std::make_pair(std::int64_t(59), std::uint64_t(256)));
    // Without an agent the screens are unknown, which is no value rather than an empty list.
    EXPECT_EQ(desktop_->screens(), std::nullopt);
}

TEST_F(ShellBusTest, OneTarnoPerSessionAndALaterLaunchIsAnswered) {
    QDBusConnection second = bus_.connect(QStringLiteral("second"));
    ShellDesktop later(&second);
    std::string error;
    // The fixture's desktop has already claimed the session, so a second one on the same bus fails
    // and gets the reason as text.
    EXPECT_FALSE(later.claimInstance(error));
    EXPECT_NE(error.find("another TARNO runs in this session"), std::string::npos) << error;
    desktop_->setInstanceRequestHandler([](bool about, bool) {
        return std::pair<std::string, bool>{about ? "its About window opens there" : "its Preferences open there",
                                            true};
    });
    // No agent was met in this test: the instance interface answers any caller here, unlike the
    // agent's calls.
    QDBusMessage reply =
        call(stranger_, QStringLiteral("Open"), {QStringLiteral("about")}, QLatin1String(shell::InstanceInterface));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("its About window opens there"));
    reply =
        call(stranger_, QStringLiteral("Open"), {QStringLiteral("rm -rf")}, QLatin1String(shell::InstanceInterface));
    // An unknown word gets an error, not the Preferences answer that the handler gives for
    // everything but about.
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
}
