// The KWin agent from TARNO's side: loading its parts, the keys it binds, their releases.
// SPDX-License-Identifier: MIT
#include "platform/shell/KWinAgent.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFileInfo>
#include <QKeySequence>
#include <QStandardPaths>

#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/qt/Alert.h"

namespace tarno::shell {

namespace {

// Sets up TARNO's part inside KWin over the bus and handles the shortcuts that part binds.
// Starting loads the effect and then the script; the activation settings become shortcut names,
// the global shortcut registry is asked which of these went to someone else, and the names that
// arrive with key signals are turned back into key codes and flags. Making and reading names share
// the same two tables, so a key has to be in them to work both ways. Bus calls block until
// answered or timed out. Held keys are tracked apart from the bus, by times the caller passes in.
constexpr const char* KWinService = "org.kde.KWin";

// Waits up to 5 seconds for the reply. Failure is not thrown or logged: it comes back as an error
// message, so a caller has to look at the type or go through firstOf.
QDBusMessage callKWin(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(KWinService), path, interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 5000);
}

// An error reply, and a reply without arguments, both give an invalid QVariant. Its toBool() is
// false, so a KWin that does not answer reads as "not loaded".
QVariant firstOf(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant();
}

const QString scripting = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString effects = QStringLiteral("/Effects");
const QString effectsInterface = QStringLiteral("org.kde.kwin.Effects");

}  // namespace

// Matches a whole entry of the colon-separated list, in any case of letters; an unset variable
// gives false.
bool isKdeDesktop() {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

// TARNO_KWIN_SCRIPT wins and is returned unchecked, even if no such file exists. Otherwise the
// first candidate that exists is used, with "/../" and symbolic links resolved by
// canonicalFilePath.
QString kwinScriptPath() {
    const QString set = qEnvironmentVariable("TARNO_KWIN_SCRIPT");
    if (!set.isEmpty()) return set;
    const QString script = QStringLiteral("kwin/scripts/tarno/contents/code/main.js");
    const QString program = QCoreApplication::applicationDirPath();
    // The build tree's own, next to the program; an installed one beside the program's prefix
    // (/usr/bin/tarno: /usr/share/...), in the data folders, or where this build would install it.
    for (const QString& candidate : {program + QStringLiteral("/../agents/kwin/script/tarno/contents/code/main.js"),
                                     program + QStringLiteral("/../share/") + script,
                                     QStandardPaths::locate(QStandardPaths::GenericDataLocation, script)})
        if (!candidate.isEmpty() && QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
    // Not checked either: startKWinAgent tests whether the path exists and names it in its message
    // if not.
    return QStringLiteral(TARNO_KWIN_SCRIPT_INSTALLED);
}

bool kwinScriptLoaded(const QDBusConnection& bus) {
    return firstOf(callKWin(bus, scripting, scriptingInterface, QStringLiteral("isScriptLoaded"),
                            {QLatin1String(KWinScriptName)}))
        .toBool();
}

// The effect and the script succeed or fail separately. `problem` can be set although `script` is
// true, when only the effect is missing; a failure of the script replaces the effect's message, as
// without the script the keys do not work either.
KWinAgentStart startKWinAgent(const QDBusConnection& bus, const QString& scriptPath) {
    KWinAgentStart start;
    const QString name = QLatin1String(KWinScriptName);
    // A script left loaded under this name is taken out first, so that the name is free for
    // loadScript and the file at `scriptPath` is what runs.
    if (kwinScriptLoaded(bus)) callKWin(bus, scripting, scriptingInterface, QStringLiteral("unloadScript"), {name});

    const QString effect = QLatin1String(KWinEffectName);
    // The || asks for loading only when the effect is not loaded yet. Unlike the script, a loaded
    // effect is left as it is.
    start.effect =
        firstOf(callKWin(bus, effects, effectsInterface, QStringLiteral("isEffectLoaded"), {effect})).toBool() ||
        firstOf(callKWin(bus, effects, effectsInterface, QStringLiteral("loadEffect"), {effect})).toBool();
    // No return here: without the effect only the mouse chord is lost, so the script is still
    // started.
    if (!start.effect)
        start.problem =
            QCoreApplication::translate(
                "KWinAgent",
                "the mouse chord (drag, double-click, right click) does not work on this Plasma: KWin did not load "
                "TARNO's effect \"%1\"; install the package tarno-kwin-effect (or build TARNO where kwin-dev is "
                "installed), then log out and log in again, as KWin finds a newly installed effect only then; the "
                "keys work")
                .arg(effect);

    if (!QFileInfo::exists(scriptPath)) {
        start.problem =
            QCoreApplication::translate("KWinAgent", "TARNO's KWin script is not there (%1): reinstall TARNO")
                .arg(scriptPath);
        return start;
    }
    const QDBusMessage loaded =
        callKWin(bus, scripting, scriptingInterface, QStringLiteral("loadScript"), {scriptPath, name});
    const QVariant id = firstOf(loaded);
    // isValid() has to be tested as well as the sign: an error reply gives an invalid value whose
    // toInt() is 0, which would pass for a script id. A negative id is KWin's refusal.
    if (!id.isValid() || id.toInt() < 0) {
        start.problem =
            QCoreApplication::translate("KWinAgent", "KWin did not load TARNO's script %1%2")
                .arg(scriptPath,
                     loaded.errorMessage().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(loaded.errorMessage()));
        return start;
    }
    // KWin 6 serves a loaded script at /Scripting/ScriptN, KWin 5 at /N.
    QDBusMessage ran;
    // For id 3 this tries /Scripting/Script3, then /3. A path that KWin does not serve answers
    // with an error, so the first real reply ends the search.
    for (const QString& path : {QStringLiteral("/Scripting/Script%1"), QStringLiteral("/%1")}) {
        ran = callKWin(bus, path.arg(id.toInt()), QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"), {});
        if (ran.type() == QDBusMessage::ReplyMessage) break;
    }
    // Both paths failed; `ran` holds the reply from the second, so the message shows that one's
    // error.
    if (ran.type() != QDBusMessage::ReplyMessage) {
        start.problem =
            QCoreApplication::translate("KWinAgent", "KWin did not start TARNO's script (%1)").arg(ran.errorMessage());
        return start;
    }
    start.script = true;
    return start;
}

// Takes key names without the prefix, such as "Meta+Left", and returns one line of text for each
// key the registry did not give to TARNO. Each key costs one or two blocking calls of up to 2
// seconds.
QStringList kwinTakenKeys(const QDBusConnection& bus, const QStringList& keys) {
    const QString registry = QStringLiteral("org.kde.kglobalaccel");
    const QString path = QStringLiteral("/kglobalaccel");
    const QString interface = QStringLiteral("org.kde.KGlobalAccel");
    QStringList lines;
    for (const QString& key : keys) {
        QDBusMessage ask = QDBusMessage::createMethodCall(registry, path, interface, QStringLiteral("shortcut"));
        // The registry identifies an action by four strings: the component, the action, and the
        // display names of both. The display names are left empty here.
        ask << QStringList{QStringLiteral("kwin"), QLatin1String(KWinShortcutPrefix) + key, QString(), QString()};
        const QDBusMessage reply = bus.call(ask, QDBus::Block, 2000);
        // Without an answer nothing is known about the key, so it is not reported as taken.
        if (reply.type() != QDBusMessage::ReplyMessage) continue;
        const auto given = qdbus_cast<QList<int>>(reply.arguments().value(0));
        // A first number other than 0 is the key the action holds. An empty list or a 0 means the
        // registry has the action without a key.
        if (!given.isEmpty() && given.first() != 0) continue;
        // Who has it: the registry knows the key by Qt's number for it.
        QDBusMessage who = QDBusMessage::createMethodCall(registry, path, interface, QStringLiteral("action"));
        // Key and modifiers in one integer: Meta+Left is 0x10000000 for Meta with 0x01000012 for
        // Left, so 0x11000012.
        who << QKeySequence::fromString(key)[0].toCombined();
        const QStringList owner = bus.call(who, QDBus::Block, 2000).arguments().value(0).toStringList();
        // The fourth string is the action's display name. The size is tested before indexing,
        // because a failed call or a key without an owner gives a shorter list.
        const QString name = owner.size() >= 4 && !owner[3].isEmpty() ? owner[3] : QStringLiteral("another shortcut");
        lines << QCoreApplication::translate("KWin",
                                             "KWin gives %1 to \"%2\" already, so TARNO does not get it: give that "
                                             "shortcut other keys in System Settings (Shortcuts)")
                     .arg(key, name);
    }
    return lines;
}

void alertTakenKeys(const QStringList& lines) {
    if (lines.isEmpty()) return;
    const QString headline =
        QCoreApplication::translate("KWin", "KDE Plasma keeps some of TARNO's keys for its own shortcuts.");
    qCDebug(lcTarno, "alert: %s %s", qPrintable(headline), qPrintable(lines.join(QLatin1Char(' '))));
    // Not modal: TARNO goes on serving the keys it has.
    auto* alert = new qt::AlertDialog(headline, lines.join(QLatin1Char('\n')));
    // Nothing keeps a pointer to the dialog, so it has to delete itself when closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setModal(false);
    // show() returns at once, where exec() would hold the caller until the user closes the dialog.
    alert->show();
}

namespace {
// The order of the table is also the order in which kwinBoundKeys lists the keys it takes from it.
struct KeyName {
    const char* name;
    std::int64_t code;
};
// The keys TARNO binds, by KWin's names for them.
constexpr KeyName boundKeyNames[] = {
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"A", KeyCode::A},
    {"D", KeyCode::D},
    {"W", KeyCode::W},
    {"S", KeyCode::S},
    {"T", KeyCode::T},
    {"C", KeyCode::C},
    {"Q", KeyCode::Q},
    {"E", KeyCode::E},
    {"Z", KeyCode::Z},
    {"N", KeyCode::N},
};
// The table's order has to match the `held` array in kwinBoundKeys, which pairs the two by index.
struct ModifierName {
    const char* name;
    std::uint64_t flag;
};
// KWin's order of modifiers in a shortcut's name.
constexpr ModifierName modifierNames[] = {{"Meta", ModifierFlag::Command},
                                          {"Ctrl", ModifierFlag::Control},
                                          {"Alt", ModifierFlag::Option},
                                          {"Shift", ModifierFlag::Shift}};
}  // namespace

// Reads a shortcut's name back into a key event: the prefix followed by "Meta+Alt+Left" gives the
// code LeftArrow, and the flags Command and Option besides NonCoalesced. Returns nothing for a
// name without the prefix, without a modifier, or with a part the tables do not know.
std::optional<BoundKey> boundKeyOf(const QString& shortcut) {
    if (!shortcut.startsWith(QLatin1String(KWinShortcutPrefix))) return std::nullopt;
    QStringList parts =
        shortcut.mid(qsizetype(std::char_traits<char>::length(KWinShortcutPrefix))).split(QLatin1Char('+'));
    if (parts.size() < 2) return std::nullopt;
    // The key is the last part; what remains in `parts` after this is modifiers only.
    const QString key = parts.takeLast();
    BoundKey bound;
    bound.flags = ModifierFlag::NonCoalesced;
    for (const QString& part : parts) {
        // Modifiers are accepted in any order, but spelled exactly as in the table. One unknown
        // part rejects the whole name, rather than giving a chord with a modifier missing.
        const auto m = std::find_if(std::begin(modifierNames), std::end(modifierNames),
                                    [&](const ModifierName& n) { return part == QLatin1String(n.name); });
        if (m == std::end(modifierNames)) return std::nullopt;
        bound.flags |= m->flag;
    }
    const auto k = std::find_if(std::begin(boundKeyNames), std::end(boundKeyNames),
                                [&](const KeyName& n) { return key == QLatin1String(n.name); });
    if (k == std::end(boundKeyNames)) return std::nullopt;
    bound.code = k->code;
    return bound;
}

// Builds the shortcut names without the prefix. Command and Option with the letter C give
// "Meta+Alt+Left" and so on: nine fixed keys, C, Z and N, then Z and N with Shift, 14 in all, or
// 12 when Shift is an activation key. On failure the list is empty and `problem` says why.
QStringList kwinBoundKeys(const std::vector<std::int64_t>& activationKeys, std::int64_t reopenKey, QString& problem) {
    // KWin's order of modifiers in a shortcut's name.
    bool meta = false, ctrl = false, alt = false, shift = false;
    for (const std::int64_t code : activationKeys) {
        // Left and right keys set the same flag, since a shortcut's name does not tell the sides
        // apart; a key given twice changes nothing.
        switch (code) {
            case KeyCode::Command:
            case KeyCode::RightCommand:
                meta = true;
                break;
            case KeyCode::Control:
            case KeyCode::RightControl:
                ctrl = true;
                break;
            case KeyCode::Option:
            case KeyCode::RightOption:
                alt = true;
                break;
            case KeyCode::Shift:
            case KeyCode::RightShift:
                shift = true;
                break;
            // One key that cannot be part of a shortcut refuses the whole set, instead of binding
            // a chord the user did not choose.
            default:
                problem = QCoreApplication::translate(
                    "KWinAgent", "KWin binds no shortcut with Caps Lock or Fn: choose other activation keys");
                return {};
        }
    }
    if (!meta && !ctrl && !alt && !shift) {
        problem = QCoreApplication::translate("KWinAgent",
                                              "KWin binds no shortcut without a modifier: choose activation keys");
        return {};
    }
    // Same order as modifierNames, so Command with Option gives "Meta+Alt+" whatever order the
    // settings list them in.
    const bool held[] = {meta, ctrl, alt, shift};
    QString chord;
    for (std::size_t i = 0; i < std::size(modifierNames); ++i)
        if (held[i]) chord += QLatin1String(modifierNames[i].name) + QLatin1Char('+');
    // The reopen letter as the system reads it: C where the setting names no other.
    const std::int64_t reopen = reopenKey == KeyCode::Q || reopenKey == KeyCode::E ? reopenKey : KeyCode::C;
    QStringList keys;
    // These keys are left out of the first pass: of C, Q and E only the chosen one may be bound,
    // and Z and N are added by hand with their Shift variants.
    const auto later = [](std::int64_t code) {
        return code == KeyCode::C || code == KeyCode::Q || code == KeyCode::E || code == KeyCode::Z ||
               code == KeyCode::N;
    };
    for (const KeyName& key : boundKeyNames)
        if (!later(key.code)) keys << chord + QLatin1String(key.name);
    // `reopen` is C, Q or E by now and each is in the table once, so this adds exactly one key.
    for (const KeyName& key : boundKeyNames)
        if (key.code == reopen) keys << chord + QLatin1String(key.name);
    // Undo and the next monitor, and with Shift (last in KWin's order) redo and the previous one.
    keys << chord + QLatin1String("Z") << chord + QLatin1String("N");
    // With Shift already in the chord, these names would contain it twice.
    if (!shift) keys << chord + QLatin1String("Shift+Z") << chord + QLatin1String("Shift+N");
    // Clears a message left from an earlier call with the same string.
    problem.clear();
    return keys;
}

namespace {
const QString registryPath = QStringLiteral("/component/kwin");
const QString registryInterface = QStringLiteral("org.kde.kglobalaccel.Component");
const QString pressedSignal = QStringLiteral("globalShortcutPressed");
const QString releasedSignal = QStringLiteral("globalShortcutReleased");
bool agentsShortcut(const QString& shortcut) {
    // The agent names its shortcuts "TARNO " and the key; the others are KWin's own.
    return shortcut.startsWith(QLatin1String(KWinShortcutPrefix));
}
}  // namespace

// A QObject because QDBusConnection delivers signals to slots. The slots' parameters have to match
// the signal's two strings and 64-bit integer, or nothing is delivered. As the class is declared
// in a .cpp file, its moc output is included at the end of it.
class KWinShortcutSignals : public QObject {
    Q_OBJECT
public:
    KWinShortcutSignals(const QDBusConnection& bus, const QString& agent, std::function<void(const QString&)> pressed,
                        std::function<void()> released);
    ~KWinShortcutSignals() override;

public Q_SLOTS:
    void shortcutPressed(const QString& component, const QString& shortcut, qlonglong timestamp);
    void shortcutReleased(const QString& component, const QString& shortcut, qlonglong timestamp);

private:
    QDBusConnection bus_;
    // The bus name whose signals are accepted, kept because disconnecting needs the same name as
    // connecting.
    QString agent_;
    std::function<void(const QString&)> pressed_;
    std::function<void()> released_;
};

KWinShortcutSignals::KWinShortcutSignals(const QDBusConnection& bus, const QString& agent,
                                         std::function<void(const QString&)> pressed, std::function<void()> released)
    : bus_(bus), agent_(agent), pressed_(std::move(pressed)), released_(std::move(released)) {
    // Connecting with the sender's name means that the same signal from another connection does
    // not reach the slots.
    bus_.connect(agent_, registryPath, registryInterface, pressedSignal, this,
                 SLOT(shortcutPressed(QString, QString, qlonglong)));
    bus_.connect(agent_, registryPath, registryInterface, releasedSignal, this,
                 SLOT(shortcutReleased(QString, QString, qlonglong)));
}

KWinShortcutSignals::~KWinShortcutSignals() {
    // The arguments have to be the same as in the constructor for the connection to be found and
    // removed.
    bus_.disconnect(agent_, registryPath, registryInterface, pressedSignal, this,
                    SLOT(shortcutPressed(QString, QString, qlonglong)));
    bus_.disconnect(agent_, registryPath, registryInterface, releasedSignal, this,
                    SLOT(shortcutReleased(QString, QString, qlonglong)));
}

// KWin's own shortcuts arrive on the same signal and are dropped here. The name is passed on with
// its prefix, which boundKeyOf requires.
void KWinShortcutSignals::shortcutPressed(const QString&, const QString& shortcut, qlonglong) {
    if (agentsShortcut(shortcut) && pressed_) pressed_(shortcut);
}

// The callback is not told which shortcut was released, in keeping with BoundKeyReleases, which
// lets go of its held keys together.
void KWinShortcutSignals::shortcutReleased(const QString&, const QString& shortcut, qlonglong) {
    if (agentsShortcut(shortcut) && released_) released_();
}

// Listening lasts as long as the returned object: destroying it disconnects both signals. The
// caller sees only a QObject, as the class is known in this file alone.
std::unique_ptr<QObject> listenToKWinShortcuts(const QDBusConnection& bus, const QString& agent,
                                               std::function<void(const QString&)> pressed,
                                               std::function<void()> released) {
    return std::make_unique<KWinShortcutSignals>(bus, agent, std::move(pressed), std::move(released));
}

// Returns true when the key was held already, so a repeat and not a new press. Any press cancels a
// release that is still waiting, so announced() has to be asked before this for keys whose time is
// up.
bool BoundKeyReleases::pressed(std::int64_t code) {
    releasedAt_.reset();
    if (std::find(held_.begin(), held_.end(), code) != held_.end()) return true;
    held_.push_back(code);
    return false;
}

// Only notes the time; the keys stay held until announced() or due() gives them back. Another
// release starts the wait anew, and one with nothing held is ignored.
void BoundKeyReleases::released(std::int64_t now) {
    if (!held_.empty()) releasedAt_ = now;
}

// For use as a new press comes in. With a grace of 100 ms and a release at 1000, a press at 1050
// drops the release and the keys stay held; a press at 1100 or later returns them, to be let go
// before the new key. Either way the release no longer waits.
std::vector<std::int64_t> BoundKeyReleases::announced(std::int64_t now) {
    if (!releasedAt_) return {};
    const bool withThisPress = now - *releasedAt_ < graceMs_;
    releasedAt_.reset();
    if (withThisPress) return {};
    return std::exchange(held_, {});
}

// For use as time passes without a press. Unlike announced(), a call that comes too early leaves
// the release waiting, so it can be asked again; at exactly the grace time the keys are returned.
std::vector<std::int64_t> BoundKeyReleases::due(std::int64_t now) {
    if (!releasedAt_ || now - *releasedAt_ < graceMs_) return {};
    releasedAt_.reset();
    // The exchange empties `held_` as it hands the keys over, so each is reported once.
    return std::exchange(held_, {});
}

// Forgets the keys without returning them: a caller that still owes their releases has to send
// them itself.
void BoundKeyReleases::clear() {
    held_.clear();
    releasedAt_.reset();
}

}  // namespace tarno::shell

#include "KWinAgent.moc"
