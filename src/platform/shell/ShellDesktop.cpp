// The shell desktop: the agent's calls served on the session bus, the seam answered from what the
// agent pushed, and the system's writes sent back as commands.
// SPDX-License-Identifier: MIT
#include "platform/shell/ShellDesktop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include "platform/Clock.h"
#include "platform/EventDelivery.h"
#include "platform/Integers.h"
#include "platform/Log.h"
#include "platform/Pixels.h"
#include "platform/qt/Alert.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/TrayStatusItem.h"
#include "platform/shell/GnomeShell.h"
#include "platform/shell/KWinAgent.h"
#include "platform/shell/ShellIndicator.h"
#include "platform/shell/ShellKeyBindings.h"
#include "platform/shell/ShellProtocol.h"
#include "platform/xdg/XdgAutostart.h"
#include "platform/xkb/Keysyms.h"

namespace tarno {

using namespace shell;

namespace {

// How long a frame TARNO asked for stands against older pushes: the agent's report of the write
// comes after it, and reports of earlier frames may still be on their way.
constexpr std::int64_t AskedFrameLifetimeMs = 300;
// The shortest time between two batches of commands (a 120 Hz monitor's frame).
constexpr std::int64_t CommandPaceMs = 8;
// An agent that got a reply and has not polled again after this long is gone.
constexpr std::int64_t AgentSilenceMs = 1000;
// A timer this late says TARNO did not run meanwhile (the GNOME agent gives the input back after as long).
constexpr std::int64_t StallMs = 1500;

class ShellElement : public AXElement {
public:
    enum class Kind { Application, Window };
    ShellElement(Kind kind, pid_type pid, std::uint64_t id) : kind_(kind), pid_(pid), id_(id) {}
    std::string description() const override {
        char text[64];
        if (kind_ == Kind::Application)
            std::snprintf(text, sizeof text, "<application %d>", pid_);
        else
            std::snprintf(text, sizeof text, "<window %llu>", static_cast<unsigned long long>(id_));
        return text;
    }
    Kind kind() const { return kind_; }
    pid_type pid() const { return pid_; }
    std::uint64_t id() const { return id_; }

private:
    Kind kind_;
    pid_type pid_;
    std::uint64_t id_;
};

// The agent's calls arrive here; the desktop answers them.
class Endpoint : public QDBusVirtualObject {
public:
    explicit Endpoint(std::function<bool(const QDBusMessage&)> handle) : handle_(std::move(handle)) {}
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override { return handle_(message); }
    QString introspect(const QString&) const override;

private:
    std::function<bool(const QDBusMessage&)> handle_;
};

// The interfaces as the description in the tree has them (compiled in), without its node wrapper.
QString Endpoint::introspect(const QString&) const {
    QFile file(QStringLiteral(":/agents/io.github.tarno.Agent1.xml"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString xml = QString::fromUtf8(file.readAll());
    const auto begin = xml.indexOf(QLatin1String("<interface"));
    const auto end = xml.lastIndexOf(QLatin1String("</interface>"));
    if (begin < 0 || end < begin) return {};
    return xml.mid(begin, end + qsizetype(std::char_traits<char>::length("</interface>")) - begin);
}

// Numbers as the agent may send them: any integer type, or a double holding an integer.
std::optional<std::int64_t> numberArg(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return v.toLongLong();
        case QMetaType::Double:
            return integerInDouble(v.toDouble());
        default:
            return std::nullopt;
    }
}

}  // namespace

struct ShellDesktop::Impl {
    QDBusConnection bus{QString()};
    std::unique_ptr<Endpoint> endpoint;
    std::unique_ptr<QDBusServiceWatcher> agentWatcher;
    QPointer<QObject> delegate;
    InstanceHandler instanceHandler;
    std::int64_t lastInstanceRequest = -1000000;

    AgentGate gate;
    AgentState state;
    ModifierTracker modifiers;
    ClickCounter clicks;
    bool leftHeld = false;
    CommandQueue commands;
    std::optional<QDBusMessage> poll;  // the agent's open NextCommands call
    std::unique_ptr<QTimer> pollTimer;
    std::int64_t pollDueMs = 0;  // when the held poll is answered, by the clock
    // After a reply the agent polls again at once: silence means it is gone (KWin's script unloads
    // itself when TARNO did not answer for its limit), and TARNO brings it back.
    std::unique_ptr<QTimer> silenceTimer;
    std::int64_t silenceDueMs = 0;
    std::int64_t stalledMs = 0;  // how long TARNO did not run, when it noticed it had not
    bool kwin = false;
    QString kwinScript;
    bool flushQueued = false;
    std::int64_t lastAnswerMs = 0;
    bool captured = false;       // what the system asked for
    bool agentCaptured = false;  // what the agent was last told or said
    bool saidRefusal = false;    // that the agent could not take the keyboard
    std::uint64_t captureFlags = 0;

    struct Asked {
        LayoutRect frame;
        std::int64_t time = 0;
    };
    std::map<std::uint64_t, Asked> asked;

    EventDelivery delivery;
    std::optional<Point> eventLocation;  // during delivery

    std::unique_ptr<JsonFileUserDefaults> defaults;
    UserDefaults& userDefaults() {
        if (!defaults) defaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardPath());
        return *defaults;
    }

    // An agent that cannot hold the input (KWin's script) binds TARNO's keys as shortcuts instead:
    // a bound key's press counts as the chord held and the key pressed; its release, which KWin's
    // shortcut registry announces, lets both go.
    bool bindsKeys = false;
    bool agentReleases = false;
    QStringList boundKeys;  // as last sent
    // Once the agent took them, which of them KWin gave to others: asked at the poll after the one
    // that carried them.
    enum class BoundCheck { None, Queued, Delivered } checkBoundKeys = BoundCheck::None;
    QString saidBindProblem;
    bool saidTakenKeys = false;  // in the alert, once a run
    BoundKeyReleases boundReleases;
    std::unique_ptr<QObject> releaseListener;
    std::unique_ptr<QTimer> releaseTimer;
    bool armedByBoundKey = false;
    void updateBoundKeys();
    void boundKeyPressed(std::int64_t code, std::uint64_t flags);
    void boundKeysDue();
    void letBoundKeysGo(const std::vector<std::int64_t>& up);
    void forgetBoundKeys();
    std::unique_ptr<StatusItem> statusItem;
    ShellIndicator* indicator = nullptr;  // statusItem, when the agent draws it

    QString missingHeadline;
    QString missingWhatToDo;
    bool saidMissing = false;
    bool waitedForAgent = false;
    int agentWaitMs = 5000;
    std::unique_ptr<QEventLoop> waitLoop;
    std::set<QString> refusedSenders;
    // The compositor's well-known name (org.gnome.Shell, org.kde.KWin): only the connection that owns
    // it may become the agent. Callers of Hello refused for not being it, each said once.
    QString compositorName;
    std::set<QString> refusedGreeters;
    QString compositorConnection() const {
        auto* iface = bus.interface();
        if (compositorName.isEmpty() || !iface) return {};
        const auto owner = iface->serviceOwner(compositorName);
        return owner.isValid() ? owner.value() : QString();
    }
    // TARNO_SHELL_TRACE=1: every push and every batch of commands, on standard error.
    bool tracing = qEnvironmentVariableIntValue("TARNO_SHELL_TRACE") == 1;

    // --- the bus -------------------------------------------------------------------------------
    bool handle(const QDBusMessage& message);
    void handleAgentCall(const QDBusMessage& message);
    // Answers only a caller that waits for an answer (an agent's pushes ask for none).
    void ack(const QDBusMessage& message) {
        if (message.isReplyRequired()) bus.send(message.createReply());
    }
    void replyError(const QDBusMessage& message, const QString& name, const QString& text) {
        if (message.isReplyRequired()) bus.send(message.createErrorReply(name, text));
    }
    void hello(const QDBusMessage& message);
    void agentGone();
    void queued();  // a command waits: it goes out once this round of handling is over
    void answerPoll();
    void holdPoll(const QDBusMessage& message);
    void pollDue();
    void noteStall(std::int64_t dueMs);
    void agentSilent();

    // --- input ---------------------------------------------------------------------------------
    void deliver(const Event& event);
    void modifiersReported(std::uint64_t flags, std::uint32_t keysym, int x, int y);
    void keyReported(bool pressed, std::uint32_t keysym, const QString& place, bool repeat);
    void deliverKey(bool pressed, std::int64_t code, bool repeat);
    void buttonReported(bool pressed, int button, int x, int y, std::int64_t time);
    void motionReported(int x, int y);
    void capturedReported(bool held);
    void captureRefused(const QString& why);
    void updateCapture();

    // --- windows and screens -------------------------------------------------------------------
    LayoutRect primary() const { return state.monitors().empty() ? LayoutRect{} : state.monitors().front().frame; }
    std::optional<LayoutRect> frameOf(std::uint64_t id);
    void writeFrame(std::uint64_t id, const LayoutRect& frame);
    void windowsPushed();
};

// --- the bus ---------------------------------------------------------------------------------

bool ShellDesktop::Impl::handle(const QDBusMessage& message) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const QString interface = message.interface();
    if (interface == QLatin1String(InstanceInterface) && message.member() == QLatin1String("Open")) {
        const QString what = message.arguments().value(0).toString();
        if (what != QLatin1String("preferences") && what != QLatin1String("about")) {
            replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                       QStringLiteral("TARNO opens \"preferences\" or \"about\", not \"%1\"").arg(what));
            return true;
        }
        const std::int64_t now = nowMs();
        const bool firstOfBurst = now - lastInstanceRequest > 1000;
        lastInstanceRequest = now;
        auto [words, done] = instanceHandler ? instanceHandler(what == QLatin1String("about"), firstOfBurst)
                                             : std::pair<std::string, bool>{"it is starting up", false};
        bus.send(message.createReply(QVariantList{QString::fromStdString(words), done}));
        return true;
    }
    if (interface == QLatin1String(AgentInterface) || interface.isEmpty()) {
        handleAgentCall(message);
        return true;
    }
    return false;
}

void ShellDesktop::Impl::handleAgentCall(const QDBusMessage& message) {
    const QString member = message.member();
    const QVariantList args = message.arguments();
    if (member == QLatin1String("Hello")) {
        hello(message);
        return;
    }
    // Only the agent met speaks for the compositor.
    if (!gate.accepts(message.service())) {
        if (refusedSenders.insert(message.service()).second)
            qCWarning(lcTarno, "a call of %s's from %s, which is not the agent TARNO met, was refused",
                      qPrintable(member), qPrintable(message.service()));
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                   QStringLiteral("TARNO takes this only from the agent it met; say Hello first"));
        return;
    }
    const auto num = [&](int i) { return numberArg(args.value(i)); };
    const auto badArgs = [&] {
        replyError(
            message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
            QStringLiteral("%1 takes the arguments agents/interface/io.github.tarno.Agent1.xml lists").arg(member));
    };
    if (member == QLatin1String("NextCommands")) {
        holdPoll(message);
        return;
    }
    if (member == QLatin1String("State")) {
        QString error;
        if (args.size() != 1 || !args[0].canConvert<QString>()) return badArgs();
        if (tracing) std::fprintf(stderr, "shell: state %s\n", qPrintable(args[0].toString()));
        if (!state.apply(args[0].toString().toUtf8(), error)) {
            qCWarning(lcTarno, "the agent's state was not taken: %s", qPrintable(error));
            replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), error);
            return;
        }
        ack(message);
        windowsPushed();
        if (const auto why = state.takeCaptureRefusal()) {
            captureRefused(*why);
            state.takeCapturedReport();
        } else if (const auto held = state.takeCapturedReport()) {
            capturedReported(*held);
        }
        return;
    }
    if (tracing) {
        QStringList words;
        for (const QVariant& a : args) words << a.toString();
        if (member != QLatin1String("State"))
            std::fprintf(stderr, "shell: %s %s\n", qPrintable(member), qPrintable(words.join(QLatin1Char(' '))));
    }
    if (member == QLatin1String("Modifiers")) {
        const auto flags = num(0), keysym = num(1), x = num(2), y = num(3);
        if (!flags || !keysym || !x || !y) return badArgs();
        ack(message);
        modifiersReported(std::uint64_t(*flags), std::uint32_t(*keysym), int(*x), int(*y));
        return;
    }
    if (member == QLatin1String("Key")) {
        const auto keysym = num(1), flags = num(4);
        if (args.size() != 5 || !keysym || !flags) return badArgs();
        ack(message);
        if (bindsKeys && !agentReleases) {
            // The registry, when the agent names it, says the same earlier.
            if (args[0].toBool() && !releaseListener)
                boundKeyPressed(keyCodeOf(std::uint32_t(*keysym), {}), std::uint64_t(*flags));
            return;
        }
        keyReported(args[0].toBool(), std::uint32_t(*keysym), args[2].toString(), args[3].toBool());
        return;
    }
    if (member == QLatin1String("Button")) {
        const auto button = num(1), x = num(2), y = num(3), time = num(4);
        if (args.size() != 6 || !button || !x || !y || !time) return badArgs();
        ack(message);
        buttonReported(args[0].toBool(), int(*button), int(*x), int(*y), *time);
        return;
    }
    if (member == QLatin1String("Motion")) {
        const auto x = num(0), y = num(1);
        if (!x || !y) return badArgs();
        ack(message);
        motionReported(int(*x), int(*y));
        return;
    }
    if (member == QLatin1String("Activate")) {
        const auto menu = num(0), item = num(1);
        if (!menu || !item) return badArgs();
        ack(message);
        if (indicator) indicator->activate(std::uint32_t(*menu), std::uint32_t(*item));
        return;
    }
    replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
               QStringLiteral("TARNO's agent interface has no %1").arg(member));
}

void ShellDesktop::Impl::hello(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    const QString agent = args.value(0).toString();
    const auto version = numberArg(args.value(1));
    if (!version) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                   QStringLiteral("Hello takes the agent's name and its interface version"));
        return;
    }
    const QString previous = gate.met();
    QString line;
    const auto greeting = gate.hello(message.service(), compositorConnection(), agent, std::uint32_t(*version), line);
    if (greeting == AgentGate::Greeting::NotTheCompositor) {
        if (refusedGreeters.insert(message.service()).second) qCWarning(lcTarno, "%s", qPrintable(line));
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                   QStringLiteral("TARNO takes its agent only from the compositor's own connection (the owner of %1)")
                       .arg(compositorName.isEmpty() ? QStringLiteral("the compositor's name") : compositorName));
        return;
    }
    if (greeting == AgentGate::Greeting::VersionMismatch) {
        qCWarning(lcTarno, "%s", qPrintable(line));
        replyError(message, QLatin1String(VersionError), line);
        return;
    }
    // A new agent (or the same one reloaded): what the old one said is gone with it.
    if (!previous.isEmpty()) {
        if (poll) bus.send(poll->createReply(QVariantList{QStringLiteral("[]")}));
        poll.reset();
        agentWatcher->removeWatchedService(previous);
    }
    state.clear();
    asked.clear();
    commands.clear();
    agentCaptured = false;
    refusedSenders.clear();
    agentWatcher->addWatchedService(gate.met());
    forgetBoundKeys();
    const QJsonObject features = QJsonDocument::fromJson(args.value(2).toString().toUtf8()).object();
    bindsKeys = features.value(QLatin1String("capture")) == QJsonValue(false);
    // An agent that tells each bound key's press and release itself, with the modifiers as they
    // change (KWin 6's effect): its keys come as a capturing agent's do.
    agentReleases = bindsKeys && features.value(QLatin1String("releases")).toString() == QLatin1String("agent");
    if (bindsKeys && features.value(QLatin1String("releases")).toString() == QLatin1String("kglobalaccel"))
        releaseListener = listenToKWinShortcuts(
            bus, gate.met(),
            [this](const QString& shortcut) {
                // A shortcut of an earlier chord stays registered until the agent is loaded again.
                const auto key = boundKeyOf(shortcut);
                if (!key || !boundKeys.contains(shortcut.mid(qsizetype(std::strlen(KWinShortcutPrefix))))) return;
                letBoundKeysGo(boundReleases.announced(nowMs()));
                boundKeyPressed(key->code, key->flags);
            },
            [this] {
                boundReleases.released(nowMs());
                releaseTimer->start(int(BoundKeyReleaseGraceMs));
            });
    if (bindsKeys) updateBoundKeys();
    bus.send(message.createReply(QVariantList{QVariant::fromValue(InterfaceVersion)}));
    qCDebug(lcTarno, "met %s at %s", qPrintable(agent), qPrintable(gate.met()));
    // Its modifiers come in its first push: until then none is held.
    for (const Event& e : modifiers.update(ModifierFlag::NonCoalesced, 0)) deliver(e);
    if (indicator) indicator->resend();
    updateCapture();
    if (waitLoop) waitLoop->quit();
}

void ShellDesktop::Impl::agentGone() {
    qCWarning(lcTarno, "%s left the session bus: TARNO waits for it to come back",
              qPrintable(gate.agentName().isEmpty() ? QStringLiteral("the agent") : gate.agentName()));
    poll.reset();
    if (pollTimer) pollTimer->stop();
    if (silenceTimer) silenceTimer->stop();
    commands.clear();
    state.clear();
    asked.clear();
    agentCaptured = false;
    forgetBoundKeys();
    bindsKeys = false;
    // The keys it reported held are let go: nothing says they still are.
    for (const Event& e : modifiers.update(ModifierFlag::NonCoalesced, 0)) deliver(e);
}

void ShellDesktop::Impl::holdPoll(const QDBusMessage& message) {
    silenceTimer->stop();
    // One poll at a time: an older one still open is answered now.
    if (poll) bus.send(poll->createReply(QVariantList{QStringLiteral("[]")}));
    message.setDelayedReply(true);
    poll = message;
    if (checkBoundKeys == BoundCheck::Delivered && releaseListener) {
        checkBoundKeys = BoundCheck::None;
        const QStringList taken = kwinTakenKeys(bus, boundKeys);
        for (const QString& line : taken) qCWarning(lcTarno, "%s", qPrintable(line));
        if (!taken.isEmpty() && !saidTakenKeys) {
            saidTakenKeys = true;
            alertTakenKeys(taken);
        }
    }
    if (bindsKeys) updateBoundKeys();  // the activation keys or the reopen letter may have changed
    if (!commands.empty()) {
        answerPoll();
        return;
    }
    if (stalledMs) {
        qCWarning(lcTarno, "TARNO did not run for %.1f s: it serves %s again", double(stalledMs) / 1000,
                  qPrintable(gate.agentName().isEmpty() ? QStringLiteral("its agent") : gate.agentName()));
        stalledMs = 0;
    }
    pollDueMs = nowMs() + pollHoldMs(agentCaptured);
    pollTimer->start(pollHoldMs(agentCaptured));
}

void ShellDesktop::Impl::answerPoll() {
    pollTimer->stop();
    if (!poll) return;
    if (!commands.empty()) lastAnswerMs = nowMs();
    const QByteArray text = commands.take();
    if (tracing && text != "[]") std::fprintf(stderr, "shell: commands %s\n", text.constData());
    bus.send(poll->createReply(QVariantList{QString::fromUtf8(text)}));
    if (checkBoundKeys == BoundCheck::Queued) checkBoundKeys = BoundCheck::Delivered;
    poll.reset();
    silenceDueMs = nowMs() + AgentSilenceMs;
    silenceTimer->start(int(AgentSilenceMs));
}

// A timer that fires this late says TARNO did not run meanwhile (stopped, or stuck).
void ShellDesktop::Impl::noteStall(std::int64_t dueMs) {
    const std::int64_t late = nowMs() - dueMs;
    if (late > StallMs) stalledMs = std::max(stalledMs, late);
}

void ShellDesktop::Impl::pollDue() {
    noteStall(pollDueMs);
    answerPoll();
}

void ShellDesktop::Impl::agentSilent() {
    noteStall(silenceDueMs);
    if (gate.met().isEmpty() || !kwin || kwinScriptLoaded(bus)) return;
    if (stalledMs)
        qCWarning(lcTarno, "TARNO did not run for %.1f s and KWin unloaded its script meanwhile: TARNO loads it again",
                  double(stalledMs) / 1000);
    else
        qCWarning(lcTarno, "KWin unloaded TARNO's script: TARNO loads it again");
    stalledMs = 0;
    const KWinAgentStart start = shell::startKWinAgent(bus, kwinScript);
    if (!start.script) qCWarning(lcTarno, "%s", qPrintable(start.problem));
}

void ShellDesktop::Impl::queued() {
    if (flushQueued) return;
    flushQueued = true;
    // Paced: a drag's moves reach the agent at most one batch per CommandPaceMs, the newest frame
    // each time (the queue merges the rest), so a fast mouse costs the compositor no more work
    // than its frames can show.
    const std::int64_t wait = std::max<std::int64_t>(0, lastAnswerMs + CommandPaceMs - nowMs());
    QTimer::singleShot(int(wait), [this] {
        flushQueued = false;
        if (poll && !commands.empty()) answerPoll();
    });
}

// --- input -----------------------------------------------------------------------------------

void ShellDesktop::Impl::deliver(const Event& event) {
    eventLocation = event.location;
    delivery.deliver(event);
    eventLocation.reset();
}

void ShellDesktop::Impl::modifiersReported(std::uint64_t flags, std::uint32_t keysym, int x, int y) {
    state.setPointer(x, y);
    const Point at = toScreenPoint(x, y, primary());
    for (Event e : modifiers.update(flags | ModifierFlag::NonCoalesced, keysym)) {
        e.location = at;
        deliver(e);
    }
}

void ShellDesktop::Impl::keyReported(bool pressed, std::uint32_t keysym, const QString& place, bool repeat) {
    deliverKey(pressed, keyCodeOf(keysym, place), repeat);
}

void ShellDesktop::Impl::deliverKey(bool pressed, std::int64_t code, bool repeat) {
    Event event;
    event.type = pressed ? EventType::KeyDown : EventType::KeyUp;
    event.keyCode = code;
    event.isRepeat = pressed && repeat;
    event.modifierFlags = modifiers.flags();
    const auto [x, y] = state.pointer();
    event.location = toScreenPoint(x, y, primary());
    deliver(event);
}

// --- keys bound as shortcuts ---------------------------------------------------------------------

void ShellDesktop::Impl::updateBoundKeys() {
    // The activation keys and the reopen letter as the settings hold them; Super and Control, and
    // C, where they hold none yet.
    std::vector<std::int64_t> codes{KeyCode::Command, KeyCode::Control};
    if (const auto stored = userDefaults().arrayForKey(QStringLiteral("activationKeys"))) {
        codes.clear();
        for (const QJsonValue& v : *stored) codes.push_back(v.toInteger(-1));
    }
    QString problem;
    const QStringList keys =
        kwinBoundKeys(codes, userDefaults().integerForKey(QStringLiteral("deminimizeButton")), problem);
    if (!problem.isEmpty() && problem != saidBindProblem) qCWarning(lcTarno, "%s", qPrintable(problem));
    saidBindProblem = problem;
    if (keys == boundKeys) return;
    boundKeys = keys;
    commands.bindKeys(keys);
    queued();
    checkBoundKeys = BoundCheck::Queued;
}

void ShellDesktop::Impl::boundKeyPressed(std::int64_t code, std::uint64_t flags) {
    if (boundReleases.pressed(code)) deliverKey(false, code, false);  // up before it goes down again
    releaseTimer->stop();
    const std::uint64_t chord = flags & ~ModifierFlag::NonCoalesced;
    if ((modifiers.flags() & chord) != chord) {
        for (const Event& e : modifiers.update(flags | ModifierFlag::NonCoalesced, 0)) deliver(e);
        armedByBoundKey = true;
    }
    deliverKey(true, code, false);
    // An agent that says nothing of releases: the key is let go at once.
    if (!releaseListener) {
        boundReleases.released(nowMs() - BoundKeyReleaseGraceMs);
        boundKeysDue();
    }
}

void ShellDesktop::Impl::boundKeysDue() {
    const std::vector<std::int64_t> up = boundReleases.due(nowMs());
    if (up.empty() && boundReleases.pendingSince()) releaseTimer->start(5);
    letBoundKeysGo(up);
}

void ShellDesktop::Impl::letBoundKeysGo(const std::vector<std::int64_t>& up) {
    if (up.empty()) return;
    for (const std::int64_t code : up) deliverKey(false, code, false);
    if (!armedByBoundKey) return;
    armedByBoundKey = false;
    for (const Event& e : modifiers.update(ModifierFlag::NonCoalesced, 0)) deliver(e);
}

void ShellDesktop::Impl::forgetBoundKeys() {
    releaseListener.reset();
    if (releaseTimer) releaseTimer->stop();
    boundReleases.clear();
    boundKeys.clear();
    if (armedByBoundKey) {
        armedByBoundKey = false;
        for (const Event& e : modifiers.update(ModifierFlag::NonCoalesced, 0)) deliver(e);
    }
}

void ShellDesktop::Impl::buttonReported(bool pressed, int button, int x, int y, std::int64_t time) {
    if (button >= 4 && button <= 7) {
        // The wheel, one step a press: 4 up, 5 down; 6 and 7 (sideways) mean nothing to the system.
        if (!pressed || button > 5) return;
        Event event;
        event.type = EventType::ScrollWheel;
        event.scrollDelta = button == 4 ? 1 : -1;
        event.modifierFlags = modifiers.flags();
        event.location = toScreenPoint(x, y, primary());
        deliver(event);
        return;
    }
    state.setPointer(x, y);
    if (button == 1) leftHeld = pressed;
    Event event;
    if (button == 1)
        event.type = pressed ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    else if (button == 3)
        event.type = pressed ? EventType::RightMouseDown : EventType::RightMouseUp;
    else
        event.type = pressed ? EventType::OtherMouseDown : static_cast<EventType>(26);
    event.clickState = pressed ? clicks.press(button, time, x, y, state.doubleClickMs()) : clicks.countFor(button);
    event.modifierFlags = modifiers.flags();
    event.location = toScreenPoint(x, y, primary());
    deliver(event);
}

void ShellDesktop::Impl::motionReported(int x, int y) {
    state.setPointer(x, y);
    Event event;
    event.type = leftHeld ? EventType::LeftMouseDragged : EventType::MouseMoved;
    event.modifierFlags = modifiers.flags();
    event.location = toScreenPoint(x, y, primary());
    deliver(event);
}

// The agent let go by itself (TARNO was too slow): as a tap the desktop switched off, which the
// next input switches on again.
void ShellDesktop::Impl::capturedReported(bool held) {
    agentCaptured = held;
    if (held || !captured) return;
    qCWarning(lcTarno, "the agent gave the keyboard and the mouse back while TARNO was armed");
    leftHeld = false;
    delivery.switchTapOff();
}

// The agent could not take the keyboard (another grab holds it) and holds nothing: said once, as
// keys made while armed reach the application meanwhile.
void ShellDesktop::Impl::captureRefused(const QString& why) {
    agentCaptured = false;
    if (saidRefusal) return;
    saidRefusal = true;
    qCWarning(lcTarno,
              "the compositor gave TARNO no keyboard (%s): while that lasts, keys pressed with the activation "
              "keys also reach the application",
              qPrintable(why));
}

void ShellDesktop::Impl::updateCapture() {
    // An agent that binds keys holds no input: it is told nothing of arming, and a snap's frame is
    // the first thing its poll brings.
    if (gate.met().isEmpty() || bindsKeys) return;
    const auto tap = delivery.tap();
    const bool want = captured && (!tap || tap->enabled);
    if (want == agentCaptured) return;
    agentCaptured = want;
    if (want)
        commands.capture(modifiers.flags() & ~ModifierFlag::NonCoalesced);
    else
        commands.release();
    // Holding the input changes how long polls are held: answer the open one now.
    if (poll) answerPoll();
}

// --- windows and screens -----------------------------------------------------------------------

std::optional<LayoutRect> ShellDesktop::Impl::frameOf(std::uint64_t id) {
    const WindowState* w = state.window(id);
    if (!w) return std::nullopt;
    const auto found = asked.find(id);
    if (found != asked.end()) {
        if (found->second.frame == w->frame || nowMs() - found->second.time > AskedFrameLifetimeMs)
            asked.erase(found);
        else
            return found->second.frame;
    }
    return w->frame;
}

void ShellDesktop::Impl::writeFrame(std::uint64_t id, const LayoutRect& frame) {
    asked[id] = {frame, nowMs()};
    commands.frame(id, frame);
    queued();
}

void ShellDesktop::Impl::windowsPushed() {
    for (auto it = asked.begin(); it != asked.end();) {
        const WindowState* w = state.window(it->first);
        if (!w || w->frame == it->second.frame)
            it = asked.erase(it);
        else
            ++it;
    }
}

// --- the seam --------------------------------------------------------------------------------

ShellDesktop::ShellDesktop(const QDBusConnection* bus) : d(std::make_unique<Impl>()) {
    d->bus = bus ? *bus : QDBusConnection::sessionBus();
}

void ShellDesktop::setCompositorName(const QString& busName) {
    d->compositorName = busName;
}

void ShellDesktop::startKWinAgent() {
    setCompositorName(QStringLiteral("org.kde.KWin"));
    d->kwin = true;
    d->kwinScript = kwinScriptPath();
    const KWinAgentStart start = shell::startKWinAgent(d->bus, d->kwinScript);
    if (!start.script)
        setMissingAgentReason(QCoreApplication::translate("ShellDesktop", "TARNO could not start its helper in KWin."),
                              start.problem);
    else if (!start.problem.isEmpty())
        qCWarning(lcTarno, "%s", qPrintable(start.problem));
}

void ShellDesktop::switchOnGnomeExtension() {
    setCompositorName(QStringLiteral("org.gnome.Shell"));
    const ExtensionCheck check = ensureGnomeExtension(d->bus);
    if (!check.ready) setMissingAgentReason(check.headline, check.whatToDo);
}

ShellDesktop::~ShellDesktop() {
    if (d->endpoint) d->bus.unregisterObject(QLatin1String(ObjectPath));
}

bool ShellDesktop::connected() const {
    return d->bus.isConnected();
}

std::string ShellDesktop::connectionError() const {
    const QString why = d->bus.lastError().message();
    const QString said = why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why);
    return "tarno: " + QCoreApplication::translate("ShellDesktop",
                                                   "the session bus does not answer%1: TARNO reaches the compositor's "
                                                   "agent only through it; start TARNO inside the GNOME or KDE Plasma "
                                                   "session, where DBUS_SESSION_BUS_ADDRESS names its bus")
                           .arg(said)
                           .toStdString();
}

void ShellDesktop::start() {
    if (d->endpoint) return;
    d->pollTimer = std::make_unique<QTimer>();
    d->pollTimer->setSingleShot(true);
    QObject::connect(d->pollTimer.get(), &QTimer::timeout, [this] { d->pollDue(); });
    d->silenceTimer = std::make_unique<QTimer>();
    d->silenceTimer->setSingleShot(true);
    QObject::connect(d->silenceTimer.get(), &QTimer::timeout, [this] { d->agentSilent(); });
    d->releaseTimer = std::make_unique<QTimer>();
    d->releaseTimer->setSingleShot(true);
    QObject::connect(d->releaseTimer.get(), &QTimer::timeout, [this] { d->boundKeysDue(); });
    d->agentWatcher = std::make_unique<QDBusServiceWatcher>();
    d->agentWatcher->setConnection(d->bus);
    d->agentWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(d->agentWatcher.get(), &QDBusServiceWatcher::serviceUnregistered, [this](const QString& name) {
        if (d->gate.nameGone(name)) {
            d->agentWatcher->removeWatchedService(name);
            d->agentGone();
        }
    });
    d->endpoint = std::make_unique<Endpoint>([this](const QDBusMessage& m) { return d->handle(m); });
    if (!d->bus.registerVirtualObject(QLatin1String(ObjectPath), d->endpoint.get()))
        qCWarning(lcTarno, "the agent's object could not be served on the session bus: %s",
                  qPrintable(d->bus.lastError().message()));
}

bool ShellDesktop::claimInstance(std::string& error) {
    auto* iface = d->bus.interface();
    if (!iface) {
        error = connectionError();
        return false;
    }
    const auto reply = iface->registerService(QLatin1String(BusName), QDBusConnectionInterface::DontQueueService,
                                              QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) return true;
    const auto pid = iface->servicePid(QLatin1String(BusName));
    error =
        "tarno: " +
        (pid.isValid() ? QCoreApplication::translate("ShellDesktop", "another TARNO runs in this session (process %1)")
                             .arg(pid.value())
                       : QCoreApplication::translate("ShellDesktop", "another TARNO runs in this session"))
            .toStdString();
    return false;
}

bool ShellDesktop::askRunningInstance(bool about, std::string& words, bool& done, std::string& error) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(BusName), QLatin1String(ObjectPath),
                                                       QLatin1String(InstanceInterface), QStringLiteral("Open"));
    call << (about ? QStringLiteral("about") : QStringLiteral("preferences"));
    const QDBusMessage reply = d->bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        error = "it did not answer (" + reply.errorMessage().toStdString() + ")";
        return false;
    }
    words = reply.arguments().at(0).toString().toStdString();
    done = reply.arguments().at(1).toBool();
    return true;
}

void ShellDesktop::setInstanceRequestHandler(InstanceHandler handler) {
    d->instanceHandler = std::move(handler);
}

void ShellDesktop::setMissingAgentReason(const QString& headline, const QString& whatToDo) {
    d->missingHeadline = headline;
    d->missingWhatToDo = whatToDo;
}

void ShellDesktop::setAgentWaitMs(int ms) {
    d->agentWaitMs = ms;
}

bool ShellDesktop::agentMet() const {
    return !d->gate.met().isEmpty();
}

QObject* ShellDesktop::applicationDelegate() const {
    return d->delegate;
}

void ShellDesktop::setApplicationDelegate(QObject* delegate) {
    d->delegate = delegate;
}

void ShellDesktop::terminate(QObject* sender) {
    qt::tellWillTerminate(d->delegate, sender);
    // The agent lets go as soon as TARNO's name is gone; telling it first saves it the wait.
    if (d->agentCaptured) {
        d->commands.release();
        d->answerPoll();
    }
    qt::exitAtOnce();
}

void ShellDesktop::runLoopRun() {
    QApplication::exec();
}

bool ShellDesktop::activateIgnoringOtherApps() {
    return qt::raiseShownWindows();
}

std::shared_ptr<EventTap> ShellDesktop::createEventTap(EventTapLocation, EventTapPlacement, EventTapOptions,
                                                       EventMask mask, EventTapCallBack callback, void* userInfo) {
    if (!callback) return nullptr;
    return d->delivery.createTap(mask, callback, userInfo);
}

void ShellDesktop::enableEventTap(EventTap& tap, bool enable) {
    auto* t = dynamic_cast<DesktopEventTap*>(&tap);
    if (!t) return;
    t->enabled = enable;
    if (t == d->delivery.tap().get()) d->updateCapture();
}

bool ShellDesktop::isEventTapEnabled(const EventTap& tap) const {
    const auto* t = dynamic_cast<const DesktopEventTap*>(&tap);
    return t && t->enabled;
}

void ShellDesktop::addEventTapToRunLoop(EventTap& tap) {
    if (auto* t = dynamic_cast<DesktopEventTap*>(&tap)) t->inRunLoop = true;
}

void ShellDesktop::setInputCaptured(bool captured) {
    d->captured = captured;
    d->updateCapture();
}

std::optional<MonitorHandle> ShellDesktop::addGlobalMonitor(EventMask mask, MonitorHandler handler) {
    if (!handler) return std::nullopt;
    return d->delivery.addMonitor(mask, std::move(handler));
}

void ShellDesktop::removeMonitor(MonitorHandle handle) {
    d->delivery.removeMonitor(handle);
}

Point ShellDesktop::mouseLocation() const {
    if (d->eventLocation) return *d->eventLocation;
    const auto [x, y] = d->state.pointer();
    return toScreenPoint(x, y, d->primary());
}

StatusItem& ShellDesktop::systemStatusItem() {
    if (!d->statusItem) {
        // With a tray host in the session (an indicator extension), the tray icon; else the agent
        // draws the icon in the top bar. Plasma's panel is the tray host of a Plasma session, and
        // its agent draws nothing.
        auto* iface = d->bus.interface();
        const bool tray =
            isKdeDesktop() ||
            (iface && iface->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value());
        if (tray) {
            d->statusItem = std::make_unique<TrayStatusItem>();
        } else {
            auto item = std::make_unique<ShellIndicator>([this](const IndicatorPicture& picture) {
                if (d->gate.met().isEmpty()) return;
                d->commands.indicator(picture.serial, picture.iconBase64, picture.tooltip, picture.items);
                d->queued();
            });
            d->indicator = item.get();
            d->statusItem = std::move(item);
        }
    }
    return *d->statusItem;
}

std::optional<std::vector<Screen>> ShellDesktop::screens() const {
    const auto& monitors = d->state.monitors();
    if (monitors.empty()) return std::nullopt;
    const LayoutRect primary = monitors.front().frame;
    std::vector<Screen> list;
    for (const auto& m : monitors) {
        Screen screen;
        screen.frame = toScreenRect(m.frame, primary);
        screen.backingScaleFactor = m.scale;
        if (m.free != m.frame) screen.visibleFrame = toScreenRect(m.free, primary);
        list.push_back(screen);
    }
    return list;
}

std::optional<Screen> ShellDesktop::mainScreen() const {
    auto list = screens();
    if (!list || list->empty()) return std::nullopt;
    return list->front();
}

bool ShellDesktop::isProcessTrusted(bool prompt) {
    if (agentMet()) return true;
    // At login TARNO may start before the compositor loaded its agent: give it a moment.
    if (!d->waitedForAgent) {
        d->waitedForAgent = true;
        if (d->agentWaitMs > 0 && d->missingHeadline.isEmpty()) {
            d->waitLoop = std::make_unique<QEventLoop>();
            QTimer::singleShot(d->agentWaitMs, d->waitLoop.get(), &QEventLoop::quit);
            d->waitLoop->exec();
            d->waitLoop.reset();
            if (agentMet()) return true;
        }
    }
    if (prompt && !d->saidMissing) {
        d->saidMissing = true;
        if (d->missingHeadline.isEmpty())
            qCWarning(lcTarno, "the compositor's agent did not greet TARNO: is its extension switched on?");
        else
            qCWarning(lcTarno, "%s: %s", qPrintable(d->missingHeadline), qPrintable(d->missingWhatToDo));
    }
    return false;
}

std::optional<pid_type> ShellDesktop::frontmostApplicationPid() const {
    const WindowState* w = d->state.window(d->state.focus());
    if (!w) return std::nullopt;
    return w->pid;
}

ElementRef ShellDesktop::createApplicationElement(pid_type pid) {
    return std::make_shared<ShellElement>(ShellElement::Kind::Application, pid, 0);
}

AXError ShellDesktop::copyAttributeValue(const ElementRef& element, const std::string& attribute,
                                         std::optional<Value>& value) {
    value.reset();
    const auto* e = dynamic_cast<const ShellElement*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (!agentMet()) return AXError::CannotComplete;
    if (e->kind() == ShellElement::Kind::Application) {
        if (attribute == AXAttribute::FocusedWindow) {
            const auto window = d->state.focusedWindowOf(e->pid());
            if (!window) return AXError::NoValue;
            value = Value::element(std::make_shared<ShellElement>(ShellElement::Kind::Window, e->pid(), *window));
            return AXError::Success;
        }
        if (attribute == AXAttribute::Frontmost) {
            value = Value::boolean(frontmostApplicationPid() == e->pid());
            return AXError::Success;
        }
        return AXError::AttributeUnsupported;
    }
    const std::uint64_t id = e->id();
    const WindowState* w = d->state.window(id);
    if (!w) return AXError::InvalidUIElement;
    if (attribute == AXAttribute::Position || attribute == AXAttribute::Size) {
        const LayoutRect frame = *d->frameOf(id);
        if (attribute == AXAttribute::Size) {
            value = Value::size({double(frame.width), double(frame.height)});
        } else {
            const LayoutRect primary = d->primary();
            value = Value::point({double(frame.x - primary.x), double(frame.y - primary.y)});
        }
        return AXError::Success;
    }
    if (attribute == AXAttribute::Minimized) {
        value = Value::boolean(w->minimized);
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        value = Value::boolean(d->state.focus() == id);
        return AXError::Success;
    }
    return AXError::AttributeUnsupported;
}

AXError ShellDesktop::setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) {
    const auto* e = dynamic_cast<const ShellElement*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (!agentMet()) return AXError::CannotComplete;
    if (e->kind() == ShellElement::Kind::Application) return AXError::AttributeUnsupported;
    const std::uint64_t id = e->id();
    const auto frame = d->frameOf(id);
    if (!frame) return AXError::InvalidUIElement;
    if (attribute == AXAttribute::Position) {
        Point p;
        if (!value.getValue(AXValueType::Point, &p)) return AXError::IllegalArgument;
        const LayoutRect primary = d->primary();
        const auto x = pixelCoordinateOf(p.x + primary.x);
        const auto y = pixelCoordinateOf(p.y + primary.y);
        if (!x || !y) return AXError::IllegalArgument;
        d->writeFrame(id, {*x, *y, frame->width, frame->height});
        return AXError::Success;
    }
    if (attribute == AXAttribute::Size) {
        Size s;
        if (!value.getValue(AXValueType::Size, &s)) return AXError::IllegalArgument;
        const auto width = pixelLengthOf(s.width);
        const auto height = pixelLengthOf(s.height);
        if (!width || !height) return AXError::IllegalArgument;
        d->writeFrame(id, {frame->x, frame->y, *width, *height});
        return AXError::Success;
    }
    if (attribute == AXAttribute::Minimized) {
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        if (value.boolValue())
            d->commands.minimize(id);
        else
            d->commands.unminimize(id);
        d->queued();
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        if (!value.boolValue()) return AXError::CannotComplete;  // a window cannot give up being main
        // Each drag step makes the window main: only a window that is not focused yet asks for it.
        if (d->state.focus() != id) {
            d->commands.focus(id);
            d->queued();
        }
        return AXError::Success;
    }
    if (attribute == AXAttribute::Frontmost) return AXError::CannotComplete;
    return AXError::AttributeUnsupported;
}

std::vector<HeldChord> ShellDesktop::chordsHeldElsewhere(const std::vector<KeyChord>& chords) {
    return heldAmong(chords, sessionBindings());
}

bool ShellDesktop::windowExists(const ElementRef& window) const {
    const auto* e = dynamic_cast<const ShellElement*>(window.get());
    return e && e->kind() == ShellElement::Kind::Window && d->state.window(e->id()) != nullptr;
}

std::optional<std::string> ShellDesktop::focusedApplicationId() const {
    const WindowState* w = d->state.window(d->state.focus());
    if (!w || w->appId.empty()) return std::nullopt;
    return w->appId;
}

AXError ShellDesktop::getPid(const ElementRef& element, pid_type& pid) {
    const auto* e = dynamic_cast<const ShellElement*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (e->kind() == ShellElement::Kind::Application) {
        pid = e->pid();
        return AXError::Success;
    }
    const WindowState* w = d->state.window(e->id());
    if (!w) return AXError::InvalidUIElement;
    pid = w->pid;
    return AXError::Success;
}

QString ShellDesktop::modifierKeyName(std::uint16_t code) const {
    return QString::fromLatin1(xkb::modifierKeyName(code));
}

QString ShellDesktop::modifierKeyJoiner() const {
    return QString::fromLatin1(xkb::ModifierKeyJoiner);
}

int ShellDesktop::runModalAlert(const QString& messageText, const QString& informativeText) {
    return qt::runModalAlert(messageText, informativeText);
}

PermissionAlertText ShellDesktop::permissionAlertText() const {
    // What keeps the agent away, in GNOME's words, where it is known.
    if (!d->missingHeadline.isEmpty())
        return {d->missingHeadline,
                d->missingWhatToDo + QLatin1Char(' ') + QCoreApplication::translate("ShellDesktop", "Then click OK.")};
    return {QCoreApplication::translate("ShellDesktop", "TARNO's GNOME Shell extension did not answer"),
            QCoreApplication::translate(
                "ShellDesktop",
                "TARNO moves windows through its extension in GNOME Shell. Switch on \"TARNO\" in GNOME's "
                "Extensions application, or log out and log in again, then start TARNO. Then click OK.")};
}

LoginItems& ShellDesktop::loginItems() {
    return sessionLoginItems();
}

UserDefaults& ShellDesktop::standardUserDefaults() {
    return d->userDefaults();
}

}  // namespace tarno
