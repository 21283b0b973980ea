// The login items as XDG autostart entries, `$XDG_CONFIG_HOME/autostart/*.desktop`.
// SPDX-License-Identifier: MIT
#include "platform/xdg/XdgAutostart.h"

#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/UserDefaults.h"

namespace tarno {

namespace {

// Reads, writes and switches the `.desktop` files that start programs at login, in the `autostart`
// folder under the user's configuration folder. Two layers of text rules meet here: the key file's
// own escapes, and inside Exec the quoting of a command line; writing applies the quoting first
// and the escapes second, reading undoes them in reverse. snapshot() parses each entry to learn
// which program it starts. insertApplication() uses the same parsing to find its own entry before
// it writes, and edits go through switchedEntryText(), which leaves unrelated lines as they are.
// The files are the only record: each operation reads them afresh.
const QString kEntryName = QStringLiteral("tarno.desktop");
// The icon the package installs in the hicolor theme.
const QString kIconName = QStringLiteral("io.github.tarno.Tarno");

// These four characters take a backslash inside double quotes. execValue() adds it and splitExec()
// removes it by this same test, so the two stay inverse.
bool isShellSpecialInQuotes(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\');
}

// The key of a key-file line (already trimmed); empty for a comment, a group or a line without one.
QByteArray keyOf(const QByteArray& line) {
    if (line.isEmpty() || line.startsWith('#') || line.startsWith('[')) return {};
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq).trimmed();
}

// Call it only once keyOf() has given a key: on a line without `=`, indexOf() gives -1 and the
// whole line would come back as the value.
QByteArray valueOf(const QByteArray& line) {
    return line.mid(line.indexOf('=') + 1).trimmed();
}

// Calls `each` with every line of the [Desktop Entry] group, trimmed, and its index in `lines`.
template <typename Each>
void forEachEntryLine(const QList<QByteArray>& lines, Each each) {
    // Lines before the first header belong to no group and are skipped.
    bool inEntry = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A trimmed copy, so `each` may replace `lines[i]` while it still holds `line`. It must
        // not add or remove lines, which would shift the indexes still to come;
        // switchedEntryText() puts its removals off for that reason.
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry) each(line, i);
    }
}

}  // namespace

// An empty `program` means the running one. It may still be empty afterwards, when neither source
// in runningProgram() answers; insertApplication() then refuses to write.
XdgAutostart::XdgAutostart(QString program) : program_(program.isEmpty() ? runningProgram() : std::move(program)) {}

// Empty when there is no configuration folder. Callers test for that, as "/autostart" alone would
// name a folder at the root.
QString XdgAutostart::folder() {
    const QString config = configHome();
    return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
}

QString XdgAutostart::runningProgram() {
    // applicationFilePath() needs the application object. Without one, the kernel's link to the
    // running executable gives the path.
    if (QCoreApplication::instance()) {
        const QString path = QCoreApplication::applicationFilePath();
        if (!path.isEmpty()) return path;
    }
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(self.string());
}

// Compares the files themselves, not the spelling of their paths, so a symbolic link and its
// target are the same program. A file that is missing or cannot be examined equals nothing.
bool XdgAutostart::isSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(a.toStdString(), b.toStdString(), error);
    return !error && same;
}

// Quotes the program as one argument of an Exec command line: `/opt/a$b/50%` becomes
// `"/opt/a\$b/50%%"`. The percent sign is doubled because a single one starts a field code. The
// result still needs escapeKeyFileString() before it goes into the file.
QString XdgAutostart::execValue(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : program) {
        if (isShellSpecialInQuotes(c)) quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The key file's own layer, applied after any Exec quoting: the `\$` of a quoted path is written
// as `\\$`. Escaping line feeds also keeps a value on its one line.
QString XdgAutostart::escapeKeyFileString(const QString& value) {
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Works in a single pass, so the second backslash of a pair is used up and cannot begin another
// escape: `\\n` gives a backslash and an n, not a line feed.
QString XdgAutostart::unescapeKeyFileString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case 's':
                out += QLatin1Char(' ');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case '\\':
                out += QLatin1Char('\\');
                break;
            default:
                // An unknown escape keeps its backslash, so that a `\$` written without the second
                // layer still reaches splitExec() whole.
                out += QLatin1Char('\\');
                out += next;
        }
    }
    return out;
}

// Splits an already unescaped Exec value into program and arguments: `"/opt/my app/run" --quiet
// %U` gives `/opt/my app/run` and `--quiet`. A returned list has at least one element, which
// entryProgram() relies on when it takes the front. `problem` may be null.
std::optional<QStringList> XdgAutostart::splitExec(const QString& exec, QString* problem) {
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Only the characters execValue() escapes lose their backslash; before another
            // character it is kept as text.
            if (c == QLatin1Char('\\') && i + 1 < exec.size() && isShellSpecialInQuotes(exec[i + 1])) {
                current += exec[++i];
                continue;
            }
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArg) args << current;
            current.clear();
            inArg = false;
            continue;
        }
        // Set before the quote is looked at, so `""` counts as an empty argument instead of
        // vanishing.
        inArg = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        else
            current += c;
    }
    if (quoted) {
        if (problem) *problem = QStringLiteral("its Exec line has an unterminated quote");
        return std::nullopt;
    }
    if (inArg) args << current;
    QStringList result;
    for (QString arg : args) {
        // An argument that is just a field code, such as `%U`, is dropped, as no file or URL is
        // passed here. `%%` has the same length but means a literal percent sign, so it is let
        // through to the next line.
        if (arg.size() == 2 && arg[0] == QLatin1Char('%') && arg[1] != QLatin1Char('%')) continue;
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
        result << arg;
    }
    if (result.isEmpty()) {
        if (problem) *problem = QStringLiteral("its Exec line names no program");
        return std::nullopt;
    }
    return result;
}

// Finds the program an entry starts, or says in `problem`, which may be null, why it cannot be
// told. Trimming each line also takes off the carriage return of a CRLF file.
std::optional<QString> XdgAutostart::entryProgram(const QByteArray& text, QString* problem) {
    bool inEntry = false;
    bool sawEntry = false;
    std::optional<QString> exec;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            // Remembered apart from `inEntry`, which a later group clears, so that a missing group
            // and a missing Exec line give different reasons.
            sawEntry = sawEntry || inEntry;
            continue;
        }
        if (!inEntry) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            if (problem) *problem = QStringLiteral("it holds a line that is not Key=value");
            return std::nullopt;
        }
        // With several Exec lines in the group, the last one counts.
        if (line.left(eq).trimmed() == QLatin1String("Exec")) exec = line.mid(eq + 1).trimmed();
    }
    if (!sawEntry) {
        if (problem) *problem = QStringLiteral("it has no [Desktop Entry] group");
        return std::nullopt;
    }
    if (!exec) {
        if (problem) *problem = QStringLiteral("it has no Exec line");
        return std::nullopt;
    }
    // The key file's escapes come off before the command line is split: `\\$` in the file becomes
    // `\$`, and splitExec() then makes it `$`. The other order would leave backslashes in the
    // path.
    const auto args = splitExec(unescapeKeyFileString(*exec), problem);
    if (!args) return std::nullopt;
    QString program = args->front();
    // A bare name is looked up in PATH, so that isSameFile() gets a real path to compare. If the
    // search finds nothing, the name is returned as written.
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) program = found;
    }
    return program;
}

std::optional<QString> XdgAutostart::entryProgramAt(const QString& path, QString* problem) {
    const auto bytes = entryBytesAt(path, problem);
    return bytes ? entryProgram(*bytes, problem) : std::nullopt;
}

// Reads through the size limit and the regular-file check, and turns each way of failing into
// words that follow the entry's name in a message.
std::optional<QByteArray> XdgAutostart::entryBytesAt(const QString& path, QString* problem) {
    const SmallFileRead read = readSmallRegularFile(path, kMaximumEntrySize);
    switch (read.outcome) {
        case SmallFileRead::Outcome::Read:
            return read.bytes;
        case SmallFileRead::Outcome::Missing:
            if (problem) *problem = QStringLiteral("it is gone");
            break;
        case SmallFileRead::Outcome::NotAFile:
            if (problem) *problem = QStringLiteral("it is not a regular file");
            break;
        case SmallFileRead::Outcome::TooLarge:
            if (problem) *problem = QStringLiteral("it is larger than %1 bytes").arg(kMaximumEntrySize);
            break;
        case SmallFileRead::Outcome::Unreadable:
            if (problem) *problem = read.problem;
            break;
    }
    return std::nullopt;
}

// The exact text matters beyond this method: isOwnEntryText() compares it byte for byte. After a
// change here, entries holding the previous text count as edited by the user and are no longer
// rewritten, unless isOwnEntryText() learns to accept that text too.
QByteArray XdgAutostart::entryText(const QString& program) {
    QString text = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=TARNO\n"
        "Comment=Move and arrange windows from the keyboard and the mouse\n");
    // Exec is a command line and gets both layers; TryExec below is a plain path and gets only the
    // key file's escapes.
    text += QStringLiteral("Exec=") + escapeKeyFileString(execValue(program)) + QLatin1Char('\n');
    // A program that is gone (the package removed) is not started, and fails nobody's login.
    text += QStringLiteral("TryExec=") + escapeKeyFileString(program) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + kIconName + QLatin1Char('\n');
    // Started once the panel is up, so that the tray icon finds its host at once.
    text += QStringLiteral(
        "Terminal=false\nX-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-Delay=2\nX-KDE-autostart-after=panel\n");
    return text.toUtf8();
}

// True only for text without a single byte changed, in the present form or in the one lacking the
// TryExec and Icon lines. An entry that has been switched off holds a Hidden line and so does not
// match.
bool XdgAutostart::isOwnEntryText(const QByteArray& text, const QString& program) {
    const QByteArray written = entryText(program);
    if (text == written) return true;
    QList<QByteArray> earlier = written.split('\n');
    earlier.removeIf([](const QByteArray& line) { return line.startsWith("TryExec=") || line.startsWith("Icon="); });
    return text == earlier.join('\n');
}

// An entry is on unless something says otherwise. Either marker alone turns it off, and a later
// `Hidden=false` does not turn it on again.
bool XdgAutostart::entryEnabled(const QByteArray& text) {
    bool enabled = true;
    forEachEntryLine(text.split('\n'), [&](const QByteArray& line, qsizetype) {
        const QByteArray key = keyOf(line);
        if ((key == "Hidden" && valueOf(line) == "true") ||
            (key == "X-GNOME-Autostart-enabled" && valueOf(line) == "false"))
            enabled = false;
    });
    return enabled;
}

// Switches an entry on or off and leaves its other lines untouched. Off is said with
// `Hidden=true`; on removes that line and also turns `X-GNOME-Autostart-enabled=false` to true,
// since either would keep the entry off. Switching off an entry from entryText() and on again
// gives back the same bytes. Text without a [Desktop Entry] group comes back unchanged.
QByteArray XdgAutostart::switchedEntryText(const QByteArray& text, bool enabled) {
    QList<QByteArray> lines = text.split('\n');
    // A line added later takes the line ending of the file's first line; a replaced line keeps its
    // own.
    const QByteArray lineEnd = !lines.isEmpty() && lines.front().endsWith('\r') ? "\r" : "";
    qsizetype groupEnd = -1;  // after the group's last line that is not blank
    bool hiddenSaid = false;
    std::vector<qsizetype> dropped;
    forEachEntryLine(lines, [&](const QByteArray& line, qsizetype i) {
        if (!line.isEmpty()) groupEnd = i + 1;
        const QByteArray key = keyOf(line);
        const QByteArray keepEnd = lines[i].endsWith('\r') ? "\r" : "";
        if (key == "Hidden" && !enabled) {
            lines[i] = "Hidden=true" + keepEnd;
            hiddenSaid = true;
        } else if (key == "Hidden" && valueOf(line) == "true") {
            dropped.push_back(i);
        } else if (key == "X-GNOME-Autostart-enabled" && enabled && valueOf(line) == "false") {
            lines[i] = "X-GNOME-Autostart-enabled=true" + keepEnd;
        }
    });
    // From the last to the first, so that each removal leaves the smaller indexes valid. Lines are
    // dropped only when switching on, so `groupEnd`, used only when switching off, is never
    // shifted.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) lines.removeAt(*it);
    if (!enabled && !hiddenSaid) {
        // An empty group ends at its header.
        if (groupEnd < 0)
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].trimmed() == "[Desktop Entry]") {
                    groupEnd = i + 1;
                    break;
                }
        if (groupEnd < 0) return text;
        // For `[Desktop Entry]`, `Exec=a` and the empty piece after the final line feed,
        // `groupEnd` is 2: the new line goes after Exec and before the empty piece, still inside
        // the group.
        lines.insert(groupEnd, "Hidden=true" + lineEnd);
        // The last line of a file keeps its line feed.
        if (groupEnd == lines.size() - 1) lines.append(QByteArray());
    }
    return lines.join('\n');
}

// Lists what in the path may make a session starter refuse the entry; empty when there is nothing.
// insertApplication() only warns with it and still writes the entry.
QString XdgAutostart::refusedByStarters(const QString& program) {
    QStringList found;
    if (program.contains(QLatin1Char('%'))) found << QStringLiteral("\"%\"");
    bool control = false;
    for (QChar c : program) control = control || c.unicode() < 0x20 || c.unicode() == 0x7f;
    if (control) found << QStringLiteral("control characters");
    // Decoding puts the replacement character where bytes were not valid UTF-8, so the path in the
    // entry no longer names the real file.
    if (program.contains(QChar::ReplacementCharacter)) found << QStringLiteral("bytes that are not UTF-8");
    return found.join(QStringLiteral(", "));
}

// Lists the entries in name order. One that cannot be read or parsed is still listed, without a
// program and with the reason in its `problem`.
std::vector<LoginItem> XdgAutostart::snapshot() {
    std::vector<LoginItem> items;
    const QString where = folder();
    if (where.isEmpty()) return items;
    const QDir dir(where);
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
        LoginItem item;
        item.name = info.fileName();
        item.location = info.filePath();
        const auto bytes = entryBytesAt(info.filePath(), &item.problem);
        if (bytes) item.program = entryProgram(*bytes, &item.problem);
        // Judged by file identity, whatever the entry is called.
        item.isApplication = item.program && isSameFile(*item.program, program_);
        if (bytes) {
            item.enabled = entryEnabled(*bytes);
            // Compared with the entry's own program, not `program_`: an unedited entry that TARNO
            // wrote for a copy at another path is recognised too.
            item.ownEntry = item.program && isOwnEntryText(*bytes, *item.program);
        }
        items.push_back(item);
    }
    return items;
}

// Makes the application start at login, by writing a new entry or switching on the one it finds.
// `problem` must not be null here, unlike in the parsing methods.
bool XdgAutostart::insertApplication(QString* problem) {
    if (program_.isEmpty()) {
        *problem = QStringLiteral("the running program's file is unknown");
        return false;
    }
    const QString where = folder();
    if (where.isEmpty()) {
        *problem = QStringLiteral(
            "there is no home folder (HOME is unset or not absolute and the user has no "
            "passwd entry)");
        return false;
    }
    if (!QDir().mkpath(where)) {
        *problem = QStringLiteral("the folder %1 cannot be made").arg(where);
        return false;
    }
    // An entry of that name that starts something else is kept; ours goes beside it.
    QString target = where + QLatin1Char('/') + kEntryName;
    std::optional<QByteArray> existing;
    // Tries `tarno.desktop`, then `tarno-2.desktop`, `tarno-3.desktop` and so on, until a name is
    // free or its entry starts this program. An entry that cannot be read or parsed is passed over
    // and so kept.
    for (int n = 2; QFileInfo(target).isFile(); ++n) {
        existing = entryBytesAt(target);
        const auto started = existing ? entryProgram(*existing) : std::nullopt;
        if (started && isSameFile(*started, program_)) break;
        // Leaves `existing` set after the loop only when `target` is our own entry; otherwise the
        // code below would take another program's text for ours.
        existing.reset();
        target = where + QStringLiteral("/tarno-%1.desktop").arg(n);
    }
    // The loop also stops at something that exists but is no regular file, such as a folder.
    if (QFileInfo::exists(target) && !QFileInfo(target).isFile()) {
        *problem = QStringLiteral("%1 is not a file").arg(target);
        return false;
    }
    // Our entry with lines of the user's (a longer delay, a translated comment) keeps them: it is
    // only switched on again. What TARNO wrote itself is written as TARNO writes it now.
    if (existing && !isOwnEntryText(*existing, program_)) {
        const QByteArray on = switchedEntryText(*existing, true);
        // An entry that is already on is not written again.
        return on == *existing || writeEntry(target, on, problem);
    }
    if (!writeEntry(target, entryText(program_), problem)) return false;
    if (const QString refused = refusedByStarters(program_); !refused.isEmpty())
        qCWarning(lcTarno,
                  "the login entry %s starts %s, whose path holds %s; some session starters refuse such an entry, so "
                  "TARNO may not start at login there",
                  qPrintable(target), qPrintable(program_), qPrintable(refused));
    return true;
}

// Switches the entry off but keeps the file and its other lines. The text is read again, since the
// file may have changed after the snapshot that gave `item`.
bool XdgAutostart::disable(const LoginItem& item, QString* problem) {
    QString why;
    const auto text = entryBytesAt(item.location, &why);
    if (!text) {
        *problem = QStringLiteral("%1 cannot be read (%2)").arg(item.location, why);
        return false;
    }
    const QByteArray off = switchedEntryText(*text, false);
    return off == *text || writeEntry(item.location, off, problem);
}

bool XdgAutostart::writeEntry(const QString& path, const QByteArray& text, QString* problem) {
    // Each step checked: on a full disk only the write or the flush fails, and a half-written
    // entry must never replace a whole one.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place of the old one only in commit(),
    // so a failure in an earlier step leaves the old entry whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() || !file.commit()) {
        *problem = QStringLiteral("%1 cannot be written (%2)").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

// Deletes the whole file, and with it any lines the user added; disable() keeps them.
bool XdgAutostart::remove(const LoginItem& item, QString* problem) {
    QFile file(item.location);
    if (file.remove()) return true;
    *problem = QStringLiteral("%1 cannot be removed (%2)").arg(item.location, file.errorString());
    return false;
}

XdgAutostart& sessionLoginItems() {
    // Made on the first call, which is also when the running program's path is looked up; later
    // calls share the same object.
    static XdgAutostart list;
    return list;
}

}  // namespace tarno
