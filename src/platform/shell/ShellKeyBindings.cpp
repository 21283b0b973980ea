// The key bindings GNOME and KDE Plasma keep for themselves, read as key combinations of the system.
// SPDX-License-Identifier: MIT
#include "platform/shell/ShellKeyBindings.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/Events.h"
#include "platform/shell/GnomeShell.h"
#include "platform/shell/KWinAgent.h"

namespace tarno::shell {

namespace {

// Both desktops' spellings meet here: "Super" in a GNOME accelerator and "Meta" in a KDE shortcut
// give the same KeyCode::Command, so heldAmong can compare chords from either. An unknown name
// gives nullopt, and both parsers then drop the whole chord rather than keep it with a modifier
// missing.
std::optional<std::uint16_t> modifierCode(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("super") || n == QLatin1String("meta") || n == QLatin1String("mod4"))
        return KeyCode::Command;
    if (n == QLatin1String("control") || n == QLatin1String("ctrl") || n == QLatin1String("primary"))
        return KeyCode::Control;
    if (n == QLatin1String("alt") || n == QLatin1String("mod1")) return KeyCode::Option;
    if (n == QLatin1String("shift")) return KeyCode::Shift;
    return std::nullopt;
}

// Knows just the arrows and the letters in the table. A binding on another key, say "F4" or "Tab",
// yields nullopt and is left out by both parsers, so a key has to be added here before conflicts
// on it can be found.
std::optional<std::uint16_t> keyCode(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("left")) return KeyCode::LeftArrow;
    if (n == QLatin1String("right")) return KeyCode::RightArrow;
    if (n == QLatin1String("up")) return KeyCode::UpArrow;
    if (n == QLatin1String("down")) return KeyCode::DownArrow;
    static const std::pair<char, std::uint16_t> letters[] = {
        {'a', KeyCode::A}, {'s', KeyCode::S}, {'d', KeyCode::D}, {'w', KeyCode::W}, {'c', KeyCode::C},
        {'q', KeyCode::Q}, {'e', KeyCode::E}, {'t', KeyCode::T}, {'z', KeyCode::Z}, {'n', KeyCode::N}};
    // The length test also guards at(0) against an empty name, which "Ctrl+" gives when it is
    // split at the plus.
    if (n.size() == 1)
        for (const auto& [letter, code] : letters)
            if (n.at(0) == QLatin1Char(letter)) return code;
    return std::nullopt;
}

}  // namespace

// "<Super><Shift>Left" is split by the pattern into "<Super><Shift>" and "Left", giving the
// modifiers Command and Shift with the key LeftArrow. The pattern is anchored at both ends, so an
// empty string or one with other characters in it gives nullopt.
std::optional<KeyChord> chordOfAccelerator(const QString& accelerator) {
    static const QRegularExpression pattern(QStringLiteral("^((?:<[A-Za-z0-9_]+>)*)([A-Za-z0-9_]+)$"));
    const auto match = pattern.match(accelerator.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    KeyChord chord;
    static const QRegularExpression modifier(QStringLiteral("<([A-Za-z0-9_]+)>"));
    for (auto it = modifier.globalMatch(match.captured(1)); it.hasNext();) {
        const auto code = modifierCode(it.next().captured(1));
        if (!code) return std::nullopt;
        chord.modifiers.push_back(*code);
    }
    const auto key = keyCode(match.captured(2));
    // A key with no modifier is not taken as a chord, which matches the two-part minimum in
    // chordOfShortcut.
    if (!key || chord.modifiers.empty()) return std::nullopt;
    chord.key = *key;
    return chord;
}

std::optional<KeyChord> chordOfShortcut(const QString& shortcut) {
    QStringList parts = shortcut.trimmed().split(QLatin1Char('+'));
    if (parts.size() < 2) return std::nullopt;
    // The key is the last part; taking it off leaves nothing but modifiers for the loop.
    const auto key = keyCode(parts.takeLast());
    if (!key) return std::nullopt;
    KeyChord chord;
    for (const QString& part : parts) {
        const auto code = modifierCode(part);
        if (!code) return std::nullopt;
        chord.modifiers.push_back(*code);
    }
    chord.key = *key;
    return chord;
}

// Expects lines of schema, key name and value, such as "org.gnome.desktop.wm.keybindings maximize
// ['<Super>Up']". Each quoted string that parses becomes its own binding under that name, so a key
// with two accelerators gives two; an empty list gives none.
std::vector<Binding> gnomeBindings(const QString& listing) {
    std::vector<Binding> bindings;
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 3) continue;
        const QString name = words.at(1);
        for (auto it = quoted.globalMatch(line); it.hasNext();)
            if (const auto chord = chordOfAccelerator(it.next().captured(1)))
                bindings.push_back(
                    {*chord,
                     QCoreApplication::translate("ShellKeyBindings", "GNOME (its key binding \"%1\")").arg(name)});
    }
    return bindings;
}

// A line counts for the component in the last header above it, so the lines must be read in file
// order.
std::vector<Binding> kdeBindings(const QString& file) {
    std::vector<Binding> bindings;
    QString component;
    for (const QString& raw : file.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            component = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const QString action = line.left(equals);
        // TARNO's own shortcuts carry this prefix and would otherwise be listed as held by KDE
        // Plasma.
        if (action.startsWith(QLatin1String(KWinShortcutPrefix)) || action.startsWith(QLatin1Char('_'))) continue;
        // The value's first comma-separated field is the shortcut in force:
        // "Meta+Left,Meta+A,Tile" gives "Meta+Left". A field of "none" has no plus and is dropped
        // by chordOfShortcut.
        const QString active = line.mid(equals + 1).section(QLatin1Char(','), 0, 0);
        // Several shortcuts of one action stand between tabs, which the file writes as "\t".
        for (const QString& shortcut :
             QString(active).replace(QLatin1String("\\t"), QLatin1String("\t")).split(QLatin1Char('\t')))
            if (const auto chord = chordOfShortcut(shortcut))
                bindings.push_back({*chord, QCoreApplication::translate("ShellKeyBindings", "KDE Plasma (\"%1\" of %2)")
                                                .arg(action, component)});
    }
    return bindings;
}

// The result follows the order of the wanted chords and names at most one holder for each, the
// first match in the bindings.
std::vector<HeldChord> heldAmong(const std::vector<KeyChord>& wanted, const std::vector<Binding>& bindings) {
    // Makes modifier lists comparable whatever their order, side or repeats: RightCommand, Shift
    // and Command come out the same as Command and Shift. Sides are merged before sorting, and
    // sorting comes before unique, which removes only neighbouring duplicates.
    const auto sorted = [](std::vector<std::uint16_t> codes) {
        for (auto& c : codes) {
            if (c == KeyCode::RightCommand) c = KeyCode::Command;
            if (c == KeyCode::RightControl) c = KeyCode::Control;
            if (c == KeyCode::RightOption) c = KeyCode::Option;
            if (c == KeyCode::RightShift) c = KeyCode::Shift;
        }
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        return codes;
    };
    std::vector<HeldChord> held;
    for (const KeyChord& chord : wanted) {
        for (const Binding& binding : bindings) {
            if (binding.chord.key == chord.key && sorted(binding.chord.modifiers) == sorted(chord.modifiers)) {
                held.push_back({chord, binding.holder});
                break;
            }
        }
    }
    return held;
}

// Blocks the caller while gsettings runs, up to about two and a half seconds for each schema. An
// empty result can also mean another desktop, no gsettings or an unreadable file, not just that no
// key is bound.
std::vector<Binding> sessionBindings() {
    std::vector<Binding> bindings;
    if (isGnomeDesktop()) {
        const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        if (gsettings.isEmpty()) return bindings;
        for (const char* schema : {"org.gnome.desktop.wm.keybindings", "org.gnome.shell.keybindings",
                                   "org.gnome.mutter.keybindings", "org.gnome.mutter.wayland.keybindings"}) {
            QProcess process;
            process.start(gsettings, {QStringLiteral("list-recursively"), QString::fromLatin1(schema)});
            // False on a timeout and also when the process did not start; that schema is then
            // skipped and the remaining ones are still asked.
            if (!process.waitForFinished(2000)) {
                process.kill();
                process.waitForFinished(500);
                continue;
            }
            const auto found = gnomeBindings(QString::fromUtf8(process.readAllStandardOutput()));
            bindings.insert(bindings.end(), found.begin(), found.end());
        }
    } else if (isKdeDesktop()) {
        QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/kglobalshortcutsrc"));
        if (file.open(QIODevice::ReadOnly)) bindings = kdeBindings(QString::fromUtf8(file.readAll()));
    }
    return bindings;
}

}  // namespace tarno::shell
