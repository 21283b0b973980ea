// The KWin agent from TARNO's side: loading its script and effect into a running KWin, the keys it
// binds as shortcuts, and when a bound key counts as let go.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

class QDBusConnection;
class QObject;

namespace tarno::shell {

// The plugin names KWin knows the agent's parts by.
inline constexpr const char* KWinScriptName = "tarno";
inline constexpr const char* KWinEffectName = "tarnochord";
// The agent's shortcuts are named by this and the key ("TARNO Meta+Ctrl+Left").
inline constexpr const char* KWinShortcutPrefix = "TARNO ";

// A KDE Plasma session (XDG_CURRENT_DESKTOP names KDE).
bool isKdeDesktop();

// What loading the agent into KWin gave.
struct KWinAgentStart {
    bool script = false;
    bool effect = false;
    QString problem;  // why the script did not load, or why the mouse chord will not work
};

// The script to load: TARNO_KWIN_SCRIPT when set, else the one of the build tree next to this
// program, else an installed one (beside the program's prefix, in the data folders).
QString kwinScriptPath();

// Loads (again) the effect and the script into the KWin on `bus` and starts the script. An agent
// of an earlier TARNO is unloaded first.
KWinAgentStart startKWinAgent(const QDBusConnection& bus, const QString& scriptPath);

// Whether TARNO's script is loaded in the KWin on `bus` (it unloads itself when TARNO did not
// answer for its limit).
bool kwinScriptLoaded(const QDBusConnection& bus);

// The keys, in KWin's words ("Meta+Ctrl+Left"), an agent without capture binds for the activation
// keys (the system's modifier codes) and the reopen letter (a system key code). Empty, with
// `problem` set, when KWin cannot bind that chord (Caps Lock or Fn in it, or no modifier).
QStringList kwinBoundKeys(const std::vector<std::int64_t>& activationKeys, std::int64_t reopenKey, QString& problem);

// Of the bound keys, those KWin gave to one of its own or another program's shortcuts first, each
// with a line that says who has it and what to do.
QStringList kwinTakenKeys(const QDBusConnection& bus, const QStringList& keys);

// Says those lines once more in TARNO's alert, which a desktop user sees (standard error is for
// terminals): which keys KWin keeps and what to do.
void alertTakenKeys(const QStringList& lines);

// A bound key by its shortcut's name ("TARNO Meta+Ctrl+Left"): the system's key code and the
// chord's modifier flags (256 plus bits); none for a name the agent does not give.
struct BoundKey {
    std::int64_t code = 0;
    std::uint64_t flags = 0;
};
std::optional<BoundKey> boundKeyOf(const QString& shortcut);

// Bound keys come as presses only; KWin's shortcut registry says when the active one was let go,
// and says so as well, at once before announcing the second, when a second bound key is pressed
// while the first is held. So a release is taken only when no press follows within `graceMs`;
// then every bound key held is let go at once. Time is the caller's, in ms.
inline constexpr std::int64_t BoundKeyReleaseGraceMs = 30;
class BoundKeyReleases {
public:
    explicit BoundKeyReleases(std::int64_t graceMs = BoundKeyReleaseGraceMs) : graceMs_(graceMs) {}
    // A bound key pressed: true when it was held already (it goes up before it goes down again).
    bool pressed(std::int64_t code);
    // The registry said a bound key was let go, at `now`.
    void released(std::int64_t now);
    // The registry announced a press at `now`: the keys a release before it let go (none when the
    // release came with this press).
    std::vector<std::int64_t> announced(std::int64_t now);
    // The keys let go by `now` (all held, once a release's grace passed without a press).
    std::vector<std::int64_t> due(std::int64_t now);
    std::optional<std::int64_t> pendingSince() const { return releasedAt_; }
    bool held() const { return !held_.empty(); }
    void clear();

private:
    std::int64_t graceMs_;
    std::vector<std::int64_t> held_;
    std::optional<std::int64_t> releasedAt_;
};

// Hears KWin's shortcut registry announce presses (with the shortcut's name, "TARNO " and the key)
// and releases of the agent's shortcuts: its signals, from the agent's own connection only (KWin
// serves the registry on the connection its script speaks from). The registry's word comes before
// the script's: a script's shortcut is triggered only once the registry's signal went round the
// bus. Listens while the object lives.
std::unique_ptr<QObject> listenToKWinShortcuts(const QDBusConnection& bus, const QString& agent,
                                               std::function<void(const QString&)> pressed,
                                               std::function<void()> released);

}  // namespace tarno::shell
