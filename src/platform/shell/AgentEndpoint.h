// The shell desktop's bus endpoint: TARNO's object on the session bus, the gate that says which
// caller is the agent, the agent's long poll with the commands it carries back, and the dispatch of
// the agent's calls by the members the interface description documents.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/shell/ShellProtocol.h"

class QDBusServiceWatcher;
class QTimer;

namespace tarno::shell {

// The methods an interface of the compiled-in description (agents/interface/...Agent1.xml)
// documents, by name; empty for an interface it does not describe.
QStringList documentedMembers(const QString& interface);
// The description as bus introspection serves it: its interfaces, without the node around them.
QString interfaceIntrospection();

// Numbers as the agent may send them: any integer type, or a double holding an integer.
std::optional<std::int64_t> numberArgument(const QVariant& value);

class AgentEndpoint {
public:
    // What the desktop does as the agent comes and goes.
    struct Calls {
        // An agent's Hello was accepted (a new one, or the same reloaded): what the one before said
        // is forgotten; `features` as it gave them. Before the reply.
        std::function<void(const QJsonObject& features)> meeting;
        // After the reply to its Hello.
        std::function<void()> met;
        // The agent's name left the bus.
        std::function<void()> gone;
        // A poll came and is held (before it is answered, when commands wait).
        std::function<void()> polled;
        // A poll's reply went out.
        std::function<void()> answered;
        // The agent polls no more after a reply (KWin's script unloaded itself).
        std::function<void()> silent;
        // Whether the agent holds the input now: polls are held shorter then.
        std::function<bool()> holdingInput;
    };
    // An agent's call of a documented member, from the agent met.
    using Handler = std::function<void(const QDBusMessage& message, const QVariantList& args)>;
    // What a later launch asks: its words on what happens, and whether that is what was asked.
    using InstanceHandler = std::function<std::pair<std::string, bool>(bool about, bool firstOfBurst)>;

    explicit AgentEndpoint(const QDBusConnection& bus);
    ~AgentEndpoint();
    AgentEndpoint(const AgentEndpoint&) = delete;
    AgentEndpoint& operator=(const AgentEndpoint&) = delete;

    QDBusConnection& bus() { return bus_; }
    // Serves TARNO's object; handlers are in place by then.
    void start(Calls calls);
    bool started() const { return object_ != nullptr; }

    // Answers `member` of the agent's interface; false (and nothing changes) for a member the
    // description does not document.
    bool on(const QString& member, Handler handler);
    // The members handled, and the undocumented ones a handler was offered for.
    QStringList handledMembers() const;
    QStringList refusedMembers() const { return refusedMembers_; }

    // The compositor's well-known bus name: only the connection that owns it becomes the agent.
    void setCompositorName(const QString& busName) { compositorName_ = busName; }
    void setInstanceHandler(InstanceHandler handler) { instanceHandler_ = std::move(handler); }

    const AgentGate& gate() const { return gate_; }
    bool agentMet() const { return !gate_.met().isEmpty(); }
    const QString& agentName() const { return gate_.agentName(); }

    // The commands for the agent's next poll; `queued` after adding one sends them, paced.
    CommandQueue& commands() { return commands_; }
    void queued();
    // Sends what waits now, as the reply to the open poll.
    void answerPoll();
    bool polling() const { return poll_.has_value(); }

    // Answers only a caller that waits for an answer (an agent's pushes ask for none).
    void ack(const QDBusMessage& message);
    void replyError(const QDBusMessage& message, const QString& name, const QString& text);
    void badArguments(const QDBusMessage& message);
    // TARNO_SHELL_TRACE=1: every push and every batch of commands, on standard error.
    bool tracing() const { return tracing_; }

    // How long TARNO did not run, when a timer of its own fired that late; taken once.
    std::int64_t takeStall();

private:
    class Object;
    bool handle(const QDBusMessage& message);
    void handleAgentCall(const QDBusMessage& message);
    void openAsked(const QDBusMessage& message);
    void hello(const QDBusMessage& message);
    void holdPoll(const QDBusMessage& message);
    void nameGone(const QString& name);
    QString compositorConnection() const;
    void noteStall(std::int64_t dueMs);

    QDBusConnection bus_;
    Calls calls_;
    std::unique_ptr<Object> object_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    QStringList documented_;
    std::map<QString, Handler> handlers_;
    QStringList refusedMembers_;

    AgentGate gate_;
    QString compositorName_;
    std::set<QString> refusedSenders_;   // callers refused for not being the agent, each said once
    std::set<QString> refusedGreeters_;  // callers of Hello refused for not being the compositor
    InstanceHandler instanceHandler_;
    std::int64_t lastInstanceRequest_ = -1000000;

    CommandQueue commands_;
    std::optional<QDBusMessage> poll_;  // the agent's open NextCommands call
    std::unique_ptr<QTimer> pollTimer_;
    std::int64_t pollDueMs_ = 0;
    // After a reply the agent polls again at once: silence means it is gone.
    std::unique_ptr<QTimer> silenceTimer_;
    std::int64_t silenceDueMs_ = 0;
    std::int64_t stalledMs_ = 0;  // how long TARNO did not run, when it noticed it had not
    bool provingAlive_ = false;   // since then, a poll was answered at once
    bool flushQueued_ = false;
    std::int64_t lastAnswerMs_ = 0;
    bool tracing_;
};

}  // namespace tarno::shell
