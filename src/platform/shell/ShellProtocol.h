// The shell desktop's pure parts: the state an agent pushes, the commands sent back, the agent it
// met and the modifiers it reports, with no bus in sight.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "platform/Geometry.h"

namespace tarno::shell {

// What the agent and TARNO say to each other, as agents/interface/io.github.tarno.Agent1.xml
// describes it.
inline constexpr const char* BusName = "io.github.tarno.Tarno";
inline constexpr const char* ObjectPath = "/io/github/tarno/Agent";
inline constexpr const char* AgentInterface = "io.github.tarno.Agent1";
inline constexpr const char* InstanceInterface = "io.github.tarno.Instance1";
inline constexpr const char* VersionError = "io.github.tarno.Agent1.Error.Version";
inline constexpr std::uint32_t InterfaceVersion = TARNO_AGENT_INTERFACE_VERSION;

// How long TARNO holds a poll when no command waits: short while the agent holds the input (its
// heartbeat; the agent lets go after 1.5 s without one), longer otherwise (KWin drops a call
// unanswered for about 25 s).
inline constexpr int CapturedPollMs = 250;
inline constexpr int IdlePollMs = 5000;
int pollHoldMs(bool captured);

// A rectangle in the compositor's own logical pixels (origin top-left of the layout, y down).
struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct MonitorState {
    LayoutRect frame;
    LayoutRect free;
    double scale = 1;
    friend bool operator==(const MonitorState&, const MonitorState&) = default;
};

struct WindowState {
    std::uint64_t id = 0;
    pid_type pid = 0;
    LayoutRect frame;
    bool minimized = false;
    bool normal = true;
    QString title;
    std::string appId;  // the Wayland app id (or an X11 window's WM_CLASS class); empty: none said
};

// Everything the agent has told: kept by its pushes, read by the hot path.
class AgentState {
public:
    // Takes one push; false, with why, for a text that is no state (nothing of it is taken then).
    bool apply(const QByteArray& json, QString& error);
    void clear();

    const std::vector<MonitorState>& monitors() const { return monitors_; }
    const std::map<std::uint64_t, WindowState>& windows() const { return windows_; }
    const WindowState* window(std::uint64_t id) const;
    std::uint64_t focus() const { return focus_; }
    // Windows by the last time they had the focus, the most recent first.
    const std::vector<std::uint64_t>& focusOrder() const { return focusOrder_; }
    std::pair<int, int> pointer() const { return pointer_; }
    void setPointer(int x, int y) { pointer_ = {x, y}; }
    std::int64_t doubleClickMs() const { return doubleClickMs_; }
    // The agent's own word on holding the input, when its last push said.
    std::optional<bool> takeCapturedReport();
    // Why the agent could not take the input it was asked to, once per report.
    std::optional<QString> takeCaptureRefusal();

    // The focused window of a process: its focused window, else the one it focused last.
    std::optional<std::uint64_t> focusedWindowOf(pid_type pid) const;

private:
    std::vector<MonitorState> monitors_;
    std::map<std::uint64_t, WindowState> windows_;
    std::uint64_t focus_ = 0;
    std::vector<std::uint64_t> focusOrder_;
    std::pair<int, int> pointer_{0, 0};
    std::int64_t doubleClickMs_ = 400;
    std::optional<bool> capturedReport_;
    std::optional<QString> captureRefusal_;
};

// Layout pixels and the system's coordinates, from the primary monitor's frame.
Rect toScreenRect(const LayoutRect& r, const LayoutRect& primary);
Point toScreenPoint(int x, int y, const LayoutRect& primary);

// Commands waiting for the agent's next poll. Writes of one window's frame made in one go merge
// into one (the system sets size, position and size again).
class CommandQueue {
public:
    void capture(std::uint64_t flags);
    void release();
    void frame(std::uint64_t id, const LayoutRect& frame);
    void minimize(std::uint64_t id);
    void unminimize(std::uint64_t id);
    void focus(std::uint64_t id);
    void indicator(std::uint32_t serial, const QString& iconBase64, const QString& tooltip, const QJsonArray& items);
    // For an agent that cannot hold the input: the keys to bind as shortcuts (KWin's words).
    void bindKeys(const QStringList& keys);
    void clear() { commands_ = {}; }
    bool empty() const { return commands_.isEmpty(); }
    // The JSON text of all that waits, and an empty queue.
    QByteArray take();

private:
    void push(QJsonObject command);
    QJsonArray commands_;
};

// Who may speak for the agent: the caller whose Hello was accepted, until its name goes. Only the
// compositor's own connection may become the agent (`compositor`: the unique name that owns the
// compositor's bus name now, empty when none does); any other caller's Hello is refused and the
// agent met keeps its place.
class AgentGate {
public:
    enum class Greeting { Accepted, VersionMismatch, NotTheCompositor };
    // A Hello from `sender`; when refused, `line` says why (and, on a mismatch, what to do).
    Greeting hello(const QString& sender, const QString& compositor, const QString& agent, std::uint32_t version,
                   QString& line);
    bool accepts(const QString& sender) const { return !met_.isEmpty() && sender == met_; }
    // A name left the bus; true when it was the agent's.
    bool nameGone(const QString& name);
    const QString& met() const { return met_; }
    const QString& agentName() const { return agentName_; }

private:
    QString met_;
    QString agentName_;
};

// The one line a version mismatch gets, on TARNO's side.
QString versionMismatchLine(const QString& agent, std::uint32_t agentVersion);

// Turns the agent's modifier reports into the system's modifier changes: one per key pressed or
// released, each carrying the key's code and the flags after it. A key the agent did not name
// (GNOME Shell keeps the Super press to itself) is inferred from the flags.
class ModifierTracker {
public:
    std::vector<Event> update(std::uint64_t flags, std::uint32_t keysym);
    std::uint64_t flags() const;
    void clear() { held_.clear(); }

private:
    std::map<std::int64_t, std::uint64_t> held_;  // code -> flag
};

// The system's code of a key the agent reported: by its symbol, else by the letter a US keyboard
// has at its place.
std::int64_t keyCodeOf(std::uint32_t keysym, const QString& place);

// A number out of a JSON value: integers and doubles alike.
std::optional<std::int64_t> integerOf(const QJsonValue& value);

}  // namespace tarno::shell
