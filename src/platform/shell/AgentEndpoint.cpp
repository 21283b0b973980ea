// The shell desktop's bus endpoint: the object, the gate, the long poll, the calls by member.
// SPDX-License-Identifier: MIT
#include "platform/shell/AgentEndpoint.h"

#include <algorithm>
#include <cstdio>

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>
#include <QXmlStreamReader>

#include "platform/Clock.h"
#include "platform/Integers.h"
#include "platform/Log.h"

namespace tarno::shell {

namespace {

// The shortest time between two batches of commands (a 120 Hz monitor's frame).
constexpr std::int64_t CommandPaceMs = 8;
// An agent that got a reply and has not polled again after this long is gone.
constexpr std::int64_t AgentSilenceMs = 1000;
// A timer this late says TARNO did not run meanwhile: less than the least an agent that gave TARNO up
// shows (the KWin script gives up 1.5 s after a held poll was due, the GNOME agent lets go of the
// input 1.25 s after).
constexpr std::int64_t StallMs = 1000;

QByteArray description() {
    QFile file(QStringLiteral(":/agents/io.github.tarno.Agent1.xml"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

QStringList documentedMembers(const QString& interface) {
    QStringList members;
    QXmlStreamReader xml(description());
    bool inside = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("interface"))
            inside = xml.attributes().value(QLatin1String("name")) == interface;
        else if (xml.isEndElement() && xml.name() == QLatin1String("interface"))
            inside = false;
        else if (inside && xml.isStartElement() && xml.name() == QLatin1String("method"))
            members << xml.attributes().value(QLatin1String("name")).toString();
    }
    return members;
}

QString interfaceIntrospection() {
    const QString xml = QString::fromUtf8(description());
    const auto begin = xml.indexOf(QLatin1String("<interface"));
    const auto end = xml.lastIndexOf(QLatin1String("</interface>"));
    if (begin < 0 || end < begin) return {};
    return xml.mid(begin, end + qsizetype(std::char_traits<char>::length("</interface>")) - begin);
}

std::optional<std::int64_t> numberArgument(const QVariant& v) {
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

// The agent's calls arrive here; the endpoint answers them.
class AgentEndpoint::Object : public QDBusVirtualObject {
public:
    explicit Object(AgentEndpoint& owner) : owner_(owner) {}
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override { return owner_.handle(message); }
    QString introspect(const QString&) const override { return interfaceIntrospection(); }

private:
    AgentEndpoint& owner_;
};

AgentEndpoint::AgentEndpoint(const QDBusConnection& bus)
    : bus_(bus),
      documented_(documentedMembers(QLatin1String(AgentInterface))),
      tracing_(qEnvironmentVariableIntValue("TARNO_SHELL_TRACE") == 1) {
    // Hello decides who the agent is, and NextCommands is the poll: the endpoint's own.
    on(QStringLiteral("Hello"), [this](const QDBusMessage& message, const QVariantList&) { hello(message); });
    on(QStringLiteral("NextCommands"), [this](const QDBusMessage& message, const QVariantList&) { holdPoll(message); });
}

AgentEndpoint::~AgentEndpoint() {
    if (object_) bus_.unregisterObject(QLatin1String(ObjectPath));
}

bool AgentEndpoint::on(const QString& member, Handler handler) {
    if (!documented_.contains(member)) {
        refusedMembers_ << member;
        return false;
    }
    handlers_[member] = std::move(handler);
    return true;
}

QStringList AgentEndpoint::handledMembers() const {
    QStringList members;
    for (const auto& [member, handler] : handlers_) members << member;
    return members;
}

void AgentEndpoint::start(Calls calls) {
    if (object_) return;
    calls_ = std::move(calls);
    pollTimer_ = std::make_unique<QTimer>();
    pollTimer_->setSingleShot(true);
    QObject::connect(pollTimer_.get(), &QTimer::timeout, [this] {
        noteStall(pollDueMs_);
        // After a stall the answer asks the agent to show it is still there by polling again.
        provingAlive_ = stalledMs_ > 0;
        answerPoll();
    });
    silenceTimer_ = std::make_unique<QTimer>();
    silenceTimer_->setSingleShot(true);
    QObject::connect(silenceTimer_.get(), &QTimer::timeout, [this] {
        noteStall(silenceDueMs_);
        if (agentMet() && calls_.silent) calls_.silent();
    });
    watcher_ = std::make_unique<QDBusServiceWatcher>();
    watcher_->setConnection(bus_);
    watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered,
                     [this](const QString& name) { nameGone(name); });
    object_ = std::make_unique<Object>(*this);
    if (!bus_.registerVirtualObject(QLatin1String(ObjectPath), object_.get()))
        qCWarning(lcTarno, "the agent's object could not be served on the session bus: %s",
                  qPrintable(bus_.lastError().message()));
}

void AgentEndpoint::ack(const QDBusMessage& message) {
    if (message.isReplyRequired()) bus_.send(message.createReply());
}

void AgentEndpoint::replyError(const QDBusMessage& message, const QString& name, const QString& text) {
    if (message.isReplyRequired()) bus_.send(message.createErrorReply(name, text));
}

void AgentEndpoint::badArguments(const QDBusMessage& message) {
    replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
               QStringLiteral("%1 takes the arguments agents/interface/io.github.tarno.Agent1.xml lists")
                   .arg(message.member()));
}

bool AgentEndpoint::handle(const QDBusMessage& message) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const QString interface = message.interface();
    if (interface == QLatin1String(InstanceInterface) && message.member() == QLatin1String("Open")) {
        openAsked(message);
        return true;
    }
    if (interface == QLatin1String(AgentInterface) || interface.isEmpty()) {
        handleAgentCall(message);
        return true;
    }
    return false;
}

void AgentEndpoint::openAsked(const QDBusMessage& message) {
    const QString what = message.arguments().value(0).toString();
    if (what != QLatin1String("preferences") && what != QLatin1String("about")) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                   QStringLiteral("TARNO opens \"preferences\" or \"about\", not \"%1\"").arg(what));
        return;
    }
    const std::int64_t now = nowMs();
    const bool firstOfBurst = now - lastInstanceRequest_ > 1000;
    lastInstanceRequest_ = now;
    auto [words, done] = instanceHandler_ ? instanceHandler_(what == QLatin1String("about"), firstOfBurst)
                                          : std::pair<std::string, bool>{"it is starting up", false};
    bus_.send(message.createReply(QVariantList{QString::fromStdString(words), done}));
}

void AgentEndpoint::handleAgentCall(const QDBusMessage& message) {
    const QString member = message.member();
    // Only the agent met speaks for the compositor; anyone may greet.
    if (member != QLatin1String("Hello") && !gate_.accepts(message.service())) {
        if (refusedSenders_.insert(message.service()).second)
            qCWarning(lcTarno, "a call of %s's from %s, which is not the agent TARNO met, was refused",
                      qPrintable(member), qPrintable(message.service()));
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                   QStringLiteral("TARNO takes this only from the agent it met; say Hello first"));
        return;
    }
    const auto handler = handlers_.find(member);
    if (handler == handlers_.end()) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                   QStringLiteral("TARNO's agent interface has no %1").arg(member));
        return;
    }
    const QVariantList args = message.arguments();
    if (tracing_ && member != QLatin1String("Hello") && member != QLatin1String("State") &&
        member != QLatin1String("NextCommands")) {
        QStringList words;
        for (const QVariant& a : args) words << a.toString();
        std::fprintf(stderr, "shell: %s %s\n", qPrintable(member), qPrintable(words.join(QLatin1Char(' '))));
    }
    handler->second(message, args);
}

QString AgentEndpoint::compositorConnection() const {
    auto* iface = bus_.interface();
    if (compositorName_.isEmpty() || !iface) return {};
    const auto owner = iface->serviceOwner(compositorName_);
    return owner.isValid() ? owner.value() : QString();
}

void AgentEndpoint::hello(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    const QString agent = args.value(0).toString();
    const auto version = numberArgument(args.value(1));
    if (!version) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                   QStringLiteral("Hello takes the agent's name and its interface version"));
        return;
    }
    const QString previous = gate_.met();
    QString line;
    const auto greeting = gate_.hello(message.service(), compositorConnection(), agent, std::uint32_t(*version), line);
    if (greeting == AgentGate::Greeting::NotTheCompositor) {
        if (refusedGreeters_.insert(message.service()).second) qCWarning(lcTarno, "%s", qPrintable(line));
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                   QStringLiteral("TARNO takes its agent only from the compositor's own connection (the owner of %1)")
                       .arg(compositorName_.isEmpty() ? QStringLiteral("the compositor's name") : compositorName_));
        return;
    }
    if (greeting == AgentGate::Greeting::VersionMismatch) {
        qCWarning(lcTarno, "%s", qPrintable(line));
        replyError(message, QLatin1String(VersionError), line);
        return;
    }
    // A new agent (or the same one reloaded): what the old one said is gone with it.
    if (!previous.isEmpty()) {
        if (poll_) bus_.send(poll_->createReply(QVariantList{QStringLiteral("[]")}));
        poll_.reset();
        watcher_->removeWatchedService(previous);
    }
    commands_.clear();
    refusedSenders_.clear();
    watcher_->addWatchedService(gate_.met());
    if (calls_.meeting) calls_.meeting(QJsonDocument::fromJson(args.value(2).toString().toUtf8()).object());
    bus_.send(message.createReply(QVariantList{QVariant::fromValue(InterfaceVersion)}));
    qCDebug(lcTarno, "met %s at %s", qPrintable(agent), qPrintable(gate_.met()));
    if (calls_.met) calls_.met();
}

void AgentEndpoint::nameGone(const QString& name) {
    if (!gate_.nameGone(name)) return;
    watcher_->removeWatchedService(name);
    qCWarning(lcTarno, "%s left the session bus: TARNO waits for it to come back",
              qPrintable(gate_.agentName().isEmpty() ? QStringLiteral("the agent") : gate_.agentName()));
    poll_.reset();
    pollTimer_->stop();
    silenceTimer_->stop();
    commands_.clear();
    if (calls_.gone) calls_.gone();
}

void AgentEndpoint::holdPoll(const QDBusMessage& message) {
    // The poll TARNO held, or the agent's silence it timed, overdue: TARNO did not run meanwhile.
    if (pollTimer_->isActive()) noteStall(pollDueMs_);
    if (silenceTimer_->isActive()) noteStall(silenceDueMs_);
    silenceTimer_->stop();
    // One poll at a time: an older one still open is answered now.
    if (poll_) bus_.send(poll_->createReply(QVariantList{QStringLiteral("[]")}));
    message.setDelayedReply(true);
    poll_ = message;
    if (calls_.polled) calls_.polled();
    if (!commands_.empty()) {
        answerPoll();
        return;
    }
    if (stalledMs_ && !provingAlive_) {
        // This poll may be one the agent sent before it gave TARNO up: answered at once, an agent
        // that is still there polls again, and one that is gone is found by its silence.
        provingAlive_ = true;
        answerPoll();
        return;
    }
    if (stalledMs_) {
        qCWarning(lcTarno, "TARNO did not run for %.1f s: it serves %s again", double(stalledMs_) / 1000,
                  qPrintable(gate_.agentName().isEmpty() ? QStringLiteral("its agent") : gate_.agentName()));
        stalledMs_ = 0;
        provingAlive_ = false;
    }
    const int hold = pollHoldMs(calls_.holdingInput && calls_.holdingInput());
    pollDueMs_ = nowMs() + hold;
    pollTimer_->start(hold);
}

void AgentEndpoint::answerPoll() {
    pollTimer_->stop();
    if (!poll_) return;
    if (!commands_.empty()) lastAnswerMs_ = nowMs();
    const QByteArray text = commands_.take();
    if (tracing_ && text != "[]") std::fprintf(stderr, "shell: commands %s\n", text.constData());
    bus_.send(poll_->createReply(QVariantList{QString::fromUtf8(text)}));
    poll_.reset();
    if (calls_.answered) calls_.answered();
    silenceDueMs_ = nowMs() + AgentSilenceMs;
    silenceTimer_->start(int(AgentSilenceMs));
}

// A timer that fires this late says TARNO did not run meanwhile (stopped, or stuck).
void AgentEndpoint::noteStall(std::int64_t dueMs) {
    const std::int64_t late = nowMs() - dueMs;
    if (late > StallMs) stalledMs_ = std::max(stalledMs_, late);
}

std::int64_t AgentEndpoint::takeStall() {
    provingAlive_ = false;
    return std::exchange(stalledMs_, 0);
}

void AgentEndpoint::queued() {
    if (flushQueued_ || !pollTimer_) return;  // before start no agent polls
    flushQueued_ = true;
    // Paced: a drag's moves reach the agent at most one batch per CommandPaceMs, the newest frame
    // each time (the queue merges the rest), so a fast mouse costs the compositor no more work
    // than its frames can show.
    const std::int64_t wait = std::max<std::int64_t>(0, lastAnswerMs_ + CommandPaceMs - nowMs());
    QTimer::singleShot(int(wait), pollTimer_.get(), [this] {
        flushQueued_ = false;
        if (poll_ && !commands_.empty()) answerPoll();
    });
}

}  // namespace tarno::shell
