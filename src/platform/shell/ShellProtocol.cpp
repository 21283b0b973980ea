// The shell desktop's pure parts: pushes decoded, commands built, the agent met, modifiers tracked.
// SPDX-License-Identifier: MIT
#include "platform/shell/ShellProtocol.h"

#include <algorithm>
#include <cmath>

#include <QJsonDocument>
#include <QJsonParseError>

#include "platform/Integers.h"

#include "platform/xkb/Keysyms.h"

namespace tarno::shell {

// Decodes the agent's JSON pushes into AgentState, gathers the commands that wait for it in
// CommandQueue, and decides in AgentGate which bus caller may speak as the agent. A push goes
// through AgentState::apply, which reads and checks it before changing any member; the capture
// report and refusal it leaves behind are then taken once each. Commands collect as one JSON array
// until CommandQueue::take hands it over, with superseded ones dropped on the way. ModifierTracker
// turns flag reports into single key changes by comparing them with the keys it believes held. The
// functions for coordinates and key codes keep no state.
int pollHoldMs(bool captured) {
    return captured ? CapturedPollMs : IdlePollMs;
}

std::optional<std::int64_t> integerOf(const QJsonValue& value) {
    // A missing key, or a number written as text such as "5", gives nothing rather than zero, so
    // callers can tell absent from 0.
    if (!value.isDouble()) return std::nullopt;
    // A window id beyond the exact integers is no id of this compositor.
    return integerInDouble(value.toDouble());
}

namespace {

// A rectangle of {"x","y","width","height"}; sizes never negative.
std::optional<LayoutRect> rectOf(const QJsonObject& object) {
    const auto x = integerOf(object.value(QLatin1String("x")));
    const auto y = integerOf(object.value(QLatin1String("y")));
    const auto w = integerOf(object.value(QLatin1String("width")));
    const auto h = integerOf(object.value(QLatin1String("height")));
    // A key that is missing or no integer refuses the whole rectangle. Width and height of zero
    // pass here; apply() refuses them for monitors only.
    if (!x || !y || !w || !h || *w < 0 || *h < 0) return std::nullopt;
    // The bound, 16777216 either way, makes the narrowing to int lossless and leaves room for the
    // sums toScreenRect makes in int.
    constexpr std::int64_t Limit = 1 << 24;
    if (std::max<std::int64_t>({std::llabs(*x), std::llabs(*y), *w, *h}) > Limit) return std::nullopt;
    return LayoutRect{int(*x), int(*y), int(*w), int(*h)};
}

std::optional<std::uint64_t> idOf(const QJsonValue& value) {
    const auto id = integerOf(value);
    // Zero is refused because focus_ uses 0 for "no window has the focus".
    if (!id || *id <= 0) return std::nullopt;
    return std::uint64_t(*id);
}

}  // namespace

bool AgentState::apply(const QByteArray& json, QString& error) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("the state is no JSON (%1)").arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("the state is no JSON object");
        return false;
    }
    const QJsonObject state = document.object();

    // Everything is read first, so that a push with one bad part changes nothing.
    for (const char* list : {"monitors", "windows", "closed"}) {
        // QJsonValue::toArray() gives an empty array for any other type, so without this check a
        // wrongly typed list would pass for an empty one.
        if (state.contains(QLatin1String(list)) && !state.value(QLatin1String(list)).isArray()) {
            error = QStringLiteral("\"%1\" is no list").arg(QLatin1String(list));
            return false;
        }
    }
    // Absent and empty differ: a push without "monitors" keeps the known ones, while an empty list
    // replaces them with none.
    std::optional<std::vector<MonitorState>> monitors;
    if (state.contains(QLatin1String("monitors"))) {
        monitors.emplace();
        for (const QJsonValue& value : state.value(QLatin1String("monitors")).toArray()) {
            const QJsonObject m = value.toObject();
            const auto frame = rectOf(m);
            // An entry that is no object becomes an empty object and fails here too.
            if (!frame || frame->width == 0 || frame->height == 0) {
                error = QStringLiteral("a monitor has no frame");
                return false;
            }
            const auto free = rectOf(m.value(QLatin1String("free")).toObject());
            const double scale = m.value(QLatin1String("scale")).toDouble(1);
            // A missing or unreadable "free" counts as the whole frame. A scale that is missing,
            // zero, negative or not finite becomes 1.
            monitors->push_back({*frame, free.value_or(*frame), scale > 0 && std::isfinite(scale) ? scale : 1});
        }
    }
    std::vector<WindowState> changed;
    for (const QJsonValue& value : state.value(QLatin1String("windows")).toArray()) {
        const QJsonObject w = value.toObject();
        const auto id = idOf(w.value(QLatin1String("id")));
        const auto frame = rectOf(w);
        if (!id || !frame) {
            error = QStringLiteral("a window has no id or no frame");
            return false;
        }
        // Each entry describes its window in full: a field left out gets its default, not the
        // value an earlier push gave. "normal" defaults to true.
        WindowState window;
        window.id = *id;
        window.pid = pid_type(integerOf(w.value(QLatin1String("pid"))).value_or(0));
        window.frame = *frame;
        window.minimized = w.value(QLatin1String("minimized")).toBool();
        window.normal = w.value(QLatin1String("normal")).toBool(true);
        window.title = w.value(QLatin1String("title")).toString();
        window.appId = w.value(QLatin1String("appId")).toString().toStdString();
        changed.push_back(window);
    }
    std::vector<std::uint64_t> closed;
    // A bad id in "closed" is skipped and does not refuse the push, unlike a bad id in "windows".
    for (const QJsonValue& value : state.value(QLatin1String("closed")).toArray())
        if (const auto id = idOf(value)) closed.push_back(*id);
    std::optional<std::uint64_t> focus;
    if (state.contains(QLatin1String("focus"))) {
        const auto id = integerOf(state.value(QLatin1String("focus")));
        // Unlike idOf, this accepts 0, by which the agent says that no window has the focus.
        if (!id || *id < 0) {
            error = QStringLiteral("\"focus\" is no window id");
            return false;
        }
        focus = std::uint64_t(*id);
    }

    // From here on nothing may fail, or a refused push would leave half of itself behind.
    if (monitors) monitors_ = std::move(*monitors);
    // Windows are merged by id. One the push does not mention stays as it was, and only "closed"
    // removes it.
    for (auto& window : changed) windows_[window.id] = std::move(window);
    // This runs after the merge, so an id in both lists ends up gone. It runs before the focus is
    // set, so a push that closes 5 and focuses 7 ends with 7 focused and 5 out of focusOrder_.
    for (const auto id : closed) {
        windows_.erase(id);
        std::erase(focusOrder_, id);
        if (focus_ == id) focus_ = 0;
    }
    if (focus) {
        focus_ = *focus;
        // A focus of 0 leaves focusOrder_ alone, so focusedWindowOf can still name the window a
        // process focused last.
        if (focus_) {
            std::erase(focusOrder_, focus_);
            focusOrder_.insert(focusOrder_.begin(), focus_);
        }
    }
    const QJsonObject pointer = state.value(QLatin1String("pointer")).toObject();
    const auto px = integerOf(pointer.value(QLatin1String("x")));
    const auto py = integerOf(pointer.value(QLatin1String("y")));
    // Both coordinates or neither: half a position would mix old and new.
    if (px && py) pointer_ = {int(*px), int(*py)};
    // Only 1 to 9999 ms is taken; with anything else the earlier time stays.
    if (const auto ms = integerOf(state.value(QLatin1String("doubleClickTime"))); ms && *ms > 0 && *ms < 10000)
        doubleClickMs_ = *ms;
    // A push that says nothing leaves an untaken report in place, and a newer report overwrites
    // it.
    if (state.value(QLatin1String("captured")).isBool())
        capturedReport_ = state.value(QLatin1String("captured")).toBool();
    if (state.value(QLatin1String("refused")).isString())
        captureRefusal_ = state.value(QLatin1String("refused")).toString();
    return true;
}

void AgentState::clear() {
    *this = AgentState();
}

// The pointer leads into windows_. Map nodes do not move, so it holds until that window is closed
// or the state cleared, though later pushes change what it shows.
const WindowState* AgentState::window(std::uint64_t id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : &found->second;
}

// Reading empties the member, so a refusal is acted on once, however often this is called before
// the next one arrives.
std::optional<QString> AgentState::takeCaptureRefusal() {
    auto refusal = captureRefusal_;
    captureRefusal_.reset();
    return refusal;
}

std::optional<bool> AgentState::takeCapturedReport() {
    auto report = capturedReport_;
    capturedReport_.reset();
    return report;
}

std::optional<std::uint64_t> AgentState::focusedWindowOf(pid_type pid) const {
    // The window focused now counts even when it is not normal; the fallback below takes normal
    // windows only. With focusOrder_ 7, 5, 3, where 5 and 3 belong to pid 10 and nothing is
    // focused, pid 10 gets 5.
    if (const WindowState* w = window(focus_); w && w->pid == pid) return focus_;
    for (const auto id : focusOrder_)
        if (const WindowState* w = window(id); w && w->pid == pid && w->normal) return id;
    return std::nullopt;
}

// The y axis turns over, so the rectangle's bottom edge becomes its origin. With a primary monitor
// of 1920x1080 at 0,0, a window at y 100 with height 200 gets y = 1080 - 300 = 780.
Rect toScreenRect(const LayoutRect& r, const LayoutRect& primary) {
    return {double(r.x - primary.x), double(primary.y + primary.height - (r.y + r.height)), double(r.width),
            double(r.height)};
}

// A point has no height to subtract: on a 1080 high primary monitor at y 0, layout y 100 becomes
// 980.
Point toScreenPoint(int x, int y, const LayoutRect& primary) {
    return {double(x - primary.x), double(primary.y + primary.height - y)};
}

void CommandQueue::push(QJsonObject command) {
    commands_.append(command);
}

void CommandQueue::capture(std::uint64_t flags) {
    // Only the last of capture and release counts.
    QJsonArray kept;
    // Both kinds are dropped and the new one goes to the end, so "capture, focus, release" is sent
    // as "focus, release".
    for (const QJsonValue& c : commands_) {
        const QString what = c.toObject().value(QLatin1String("do")).toString();
        if (what != QLatin1String("capture") && what != QLatin1String("release")) kept.append(c);
    }
    commands_ = kept;
    // QJsonValue has no unsigned 64-bit form, so flags and ids travel as doubles, exact up to
    // 2^53.
    push({{QStringLiteral("do"), QStringLiteral("capture")}, {QStringLiteral("flags"), double(flags)}});
}

void CommandQueue::release() {
    QJsonArray kept;
    for (const QJsonValue& c : commands_) {
        const QString what = c.toObject().value(QLatin1String("do")).toString();
        if (what != QLatin1String("capture") && what != QLatin1String("release")) kept.append(c);
    }
    commands_ = kept;
    // The release is queued even when it has just removed a capture that was never sent.
    push({{QStringLiteral("do"), QStringLiteral("release")}});
}

void CommandQueue::frame(std::uint64_t id, const LayoutRect& frame) {
    QJsonObject command{{QStringLiteral("do"), QStringLiteral("frame")},
                        {QStringLiteral("id"), double(id)},
                        {QStringLiteral("x"), frame.x},
                        {QStringLiteral("y"), frame.y},
                        {QStringLiteral("width"), frame.width},
                        {QStringLiteral("height"), frame.height}};
    // The newest frame of a window replaces one still waiting, unless something else for that
    // window came in between (a minimize must see the frame before it).
    for (qsizetype i = commands_.size() - 1; i >= 0; --i) {
        const QJsonObject c = commands_.at(i).toObject();
        // Commands without an id, such as capture, give no integer and are passed over like those
        // of other windows, so they do not stop a merge.
        if (integerOf(c.value(QLatin1String("id"))) != std::int64_t(id)) continue;
        if (c.value(QLatin1String("do")).toString() == QLatin1String("frame")) {
            // The new frame takes the old one's place in the queue. With "frame 5, minimize 5"
            // waiting, the search stops at the minimize and a further frame for 5 is appended.
            commands_.replace(i, command);
            return;
        }
        break;
    }
    push(command);
}

void CommandQueue::minimize(std::uint64_t id) {
    push({{QStringLiteral("do"), QStringLiteral("minimize")}, {QStringLiteral("id"), double(id)}});
}

void CommandQueue::unminimize(std::uint64_t id) {
    push({{QStringLiteral("do"), QStringLiteral("unminimize")}, {QStringLiteral("id"), double(id)}});
}

void CommandQueue::focus(std::uint64_t id) {
    push({{QStringLiteral("do"), QStringLiteral("focus")}, {QStringLiteral("id"), double(id)}});
}

// The loop runs from the end so that removeAt does not shift the entries still to be looked at.
void CommandQueue::bindKeys(const QStringList& keys) {
    // Only the newest list matters.
    for (qsizetype i = commands_.size() - 1; i >= 0; --i)
        if (commands_.at(i).toObject().value(QLatin1String("do")).toString() == QLatin1String("bindKeys"))
            commands_.removeAt(i);
    push({{QStringLiteral("do"), QStringLiteral("bindKeys")},
          {QStringLiteral("keys"), QJsonArray::fromStringList(keys)}});
}

void CommandQueue::indicator(std::uint32_t serial, const QString& iconBase64, const QString& tooltip,
                             const QJsonArray& items) {
    QJsonObject command{{QStringLiteral("do"), QStringLiteral("indicator")},
                        {QStringLiteral("serial"), double(serial)},
                        {QStringLiteral("icon"), iconBase64},
                        {QStringLiteral("tooltip"), tooltip},
                        {QStringLiteral("items"), items}};
    // Only the newest picture of the menu matters.
    for (qsizetype i = commands_.size() - 1; i >= 0; --i)
        if (commands_.at(i).toObject().value(QLatin1String("do")).toString() == QLatin1String("indicator"))
            commands_.removeAt(i);
    push(command);
}

// With nothing waiting the text is "[]", still a valid JSON array.
QByteArray CommandQueue::take() {
    const QByteArray text = QJsonDocument(commands_).toJson(QJsonDocument::Compact);
    commands_ = {};
    return text;
}

QString versionMismatchLine(const QString& agent, std::uint32_t agentVersion) {
    const QString who = agent.isEmpty() ? QStringLiteral("the agent") : agent;
    return QStringLiteral(
               "%1 speaks version %2 of TARNO's agent interface and this TARNO version %3: install the agent that "
               "came with this TARNO (for GNOME Shell: its extension, then log out and in again)")
        .arg(who)
        .arg(agentVersion)
        .arg(InterfaceVersion);
}

AgentGate::Greeting AgentGate::hello(const QString& sender, const QString& compositor, const QString& agent,
                                     std::uint32_t version, QString& line) {
    // The empty check stands on its own because an empty sender would otherwise equal an empty
    // compositor name.
    if (compositor.isEmpty() || sender != compositor) {
        // Both texts go into one arg() call, so a percent sign in the sender's name is not taken
        // for a placeholder.
        line = QStringLiteral("a Hello from %1, which is not the compositor's own connection%2, was refused")
                   .arg(sender, compositor.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(compositor));
        return Greeting::NotTheCompositor;
    }
    // The version is looked at only once the sender is known to be the compositor, and a mismatch
    // leaves met_ as it was.
    if (version != InterfaceVersion) {
        line = versionMismatchLine(agent, version);
        return Greeting::VersionMismatch;
    }
    // An accepted Hello replaces whichever agent was met before.
    met_ = sender;
    agentName_ = agent;
    return Greeting::Accepted;
}

// Only met_ is cleared; agentName() still gives the last agent's name afterwards.
bool AgentGate::nameGone(const QString& name) {
    if (met_.isEmpty() || name != met_) return false;
    met_.clear();
    return true;
}

namespace {

// The code that stands for a flag when the agent did not say which key holds it.
std::int64_t canonicalCode(std::uint64_t flag) {
    switch (flag) {
        case ModifierFlag::Command:
            return KeyCode::Command;
        case ModifierFlag::Control:
            return KeyCode::Control;
        case ModifierFlag::Option:
            return KeyCode::Option;
        case ModifierFlag::Shift:
            return KeyCode::Shift;
        default:
            return KeyCode::CapsLock;
    }
}

// The order here is the order in which inferred presses are reported. A flag outside the list
// never leads to an inferred key.
constexpr std::uint64_t TrackedFlags[] = {ModifierFlag::Command, ModifierFlag::Control, ModifierFlag::Option,
                                          ModifierFlag::Shift, ModifierFlag::CapsLock};

}  // namespace

// The flags are rebuilt from the held keys, not stored, so they cannot drift from held_.
// NonCoalesced is set even when no key is held.
std::uint64_t ModifierTracker::flags() const {
    std::uint64_t flags = ModifierFlag::NonCoalesced;
    for (const auto& [code, bit] : held_) flags |= bit;
    return flags;
}

std::vector<Event> ModifierTracker::update(std::uint64_t flags, std::uint32_t keysym) {
    std::vector<Event> changes;
    // Call this only after held_ has changed: it reads flags() at once, and each event must carry
    // the state after its own change.
    const auto changed = [&](std::int64_t code) {
        Event event;
        event.type = EventType::FlagsChanged;
        event.keyCode = code;
        event.modifierFlags = this->flags();
        changes.push_back(event);
    };
    // The key the agent named first: it is the one that changed.
    if (const std::uint64_t bit = xkb::modifierFlagForKeysym(keysym)) {
        const std::int64_t code = xkb::keyCodeForKeysym(keysym);
        const bool held = held_.count(code) != 0;
        if ((flags & bit) && !held) {
            held_[code] = bit;
            changed(code);
        } else if (!(flags & bit) && held) {
            held_.erase(code);
            changed(code);
        }
    }
    // Then whatever else the flags say: keys let go unseen, keys held unseen.
    for (auto it = held_.begin(); it != held_.end();) {
        if (!(flags & it->second)) {
            // The code is copied out because erase() destroys the entry it sits in.
            const std::int64_t code = it->first;
            it = held_.erase(it);
            changed(code);
        } else {
            ++it;
        }
    }
    for (const std::uint64_t bit : TrackedFlags) {
        if (!(flags & bit)) continue;
        // Coverage goes by flag, not by code, so a held right-hand key accounts for its flag and
        // no second key is made up beside it.
        const bool covered = std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return h.second == bit; });
        if (covered) continue;
        held_[canonicalCode(bit)] = bit;
        changed(canonicalCode(bit));
    }
    return changes;
}

std::int64_t keyCodeOf(std::uint32_t keysym, const QString& place) {
    const std::int64_t code = xkb::keyCodeForKeysym(keysym);
    // The place is asked only when the symbol has no code and is no Latin letter, so a layout that
    // moves Latin letters keeps its own.
    if (code != xkb::UnmappedKeyCode || place.isEmpty() || xkb::isLatinLetter(keysym)) return code;
    return xkb::letterCodeAtPlace(place.toLatin1().constData());
}

}  // namespace tarno::shell
