// The shell desktop's input: the agent's reports of modifiers, keys, clicks and moves turned into
// the system's events, holding the input while armed, and the keys an agent that cannot hold it
// binds as shortcuts instead.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "platform/EventDelivery.h"
#include "platform/Pixels.h"
#include "platform/UserDefaults.h"
#include "platform/shell/KWinAgent.h"
#include "platform/shell/ShellProtocol.h"

class QTimer;

namespace tarno::shell {

class AgentEndpoint;
class ShellWindows;

class ShellInput {
public:
    ShellInput(AgentEndpoint& endpoint, ShellWindows& windows, std::function<UserDefaults&()> defaults);
    ~ShellInput();
    ShellInput(const ShellInput&) = delete;
    ShellInput& operator=(const ShellInput&) = delete;

    // Answers the agent's Modifiers, Key, Button and Motion.
    void handleCalls();

    EventDelivery& delivery() { return delivery_; }
    // During an event, where it happened; otherwise where the agent last said the pointer is.
    Point mouseLocation() const;

    // A new agent met, with the features it gave; its first push tells its modifiers.
    void meeting(const QJsonObject& features);
    void met();
    void gone();
    // A push came, which may have moved the focus to or from a window left alone.
    void focusPushed();
    // The agent's poll came, was answered.
    void polled();
    void answered();

    // The system's wish to hold the input, and the tap it holds it for.
    void setCaptured(bool captured);
    void updateCapture();
    bool agentCaptured() const { return agentCaptured_; }
    // The agent's own word in a push: it holds the input or gave it back, or could not take it.
    void capturedReported(bool held);
    void captureRefused(const QString& why);

private:
    void deliver(const Event& event);
    void modifiersReported(std::uint64_t flags, std::uint32_t keysym, int x, int y);
    void deliverKey(bool pressed, std::int64_t code, bool repeat);
    void buttonReported(bool pressed, int button, int x, int y, std::int64_t time);
    void motionReported(int x, int y);
    void letModifiersGo();
    Point screenPoint(int x, int y) const;

    // Keys bound as shortcuts.
    void updateBoundKeys();
    bool focusLeftAlone() const;
    void boundKeyPressed(std::int64_t code, std::uint64_t flags);
    void boundKeysDue();
    void letBoundKeysGo(const std::vector<std::int64_t>& up);
    void forgetBoundKeys();

    AgentEndpoint& endpoint_;
    ShellWindows& windows_;
    std::function<UserDefaults&()> defaults_;
    EventDelivery delivery_;
    std::optional<Point> eventLocation_;  // during delivery
    ModifierTracker modifiers_;
    ClickCounter clicks_;
    bool leftHeld_ = false;

    bool captured_ = false;       // what the system asked for
    bool agentCaptured_ = false;  // what the agent was last told or said
    bool saidRefusal_ = false;    // that the agent could not take the keyboard

    // An agent that cannot hold the input (KWin's script) binds TARNO's keys as shortcuts instead:
    // a bound key's press counts as the chord held and the key pressed; its release, which KWin's
    // shortcut registry announces, lets both go.
    bool bindsKeys_ = false;
    bool agentReleases_ = false;
    QStringList boundKeys_;  // as last sent
    // Once the agent took them, which of them KWin gave to others: asked at the poll after the one
    // that carried them.
    enum class BoundCheck { None, Queued, Delivered } checkBoundKeys_ = BoundCheck::None;
    QString saidBindProblem_;
    bool saidTakenKeys_ = false;  // in the alert, once a run
    BoundKeyReleases boundReleases_;
    std::unique_ptr<QObject> releaseListener_;
    std::unique_ptr<QTimer> releaseTimer_;
    bool armedByBoundKey_ = false;
};

}  // namespace tarno::shell
