#include "settings/LoginController.h"
#include "platform/Log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/UserDefaults.h"

namespace tarno {

namespace {

const QString entryName = QStringLiteral("tarno.desktop");

void complain(const QString& line) {
    qCWarning(lcTarno, "%s", qPrintable(line));
}

}  // namespace

QString LoginItemsList::folder() const {
    return configHome() + QStringLiteral("/autostart");
}

LoginItemsList& LoginController::sharedFileList() {
    static std::once_flag once;
    static LoginItemsList* list = nullptr;
    std::call_once(once, [] { list = new LoginItemsList; });
    return *list;
}

QString LoginController::applicationPath() {
    if (QCoreApplication::instance()) {
        const QString path = QCoreApplication::applicationFilePath();
        if (!path.isEmpty()) return path;
    }
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(self.string());
}

bool LoginController::isSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(a.toStdString(), b.toStdString(), error);
    return !error && same;
}

QString LoginController::execValue(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString LoginController::escapeKeyFileString(const QString& value) {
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

QString LoginController::unescapeKeyFileString(const QString& value) {
    QString out;
    for (int i = 0; i < value.size(); ++i) {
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
                out += QLatin1Char('\\');
                out += next;
        }
    }
    return out;
}

std::optional<QStringList> LoginController::splitExec(const QString& exec, QString* problem) {
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                const QChar next = exec[i + 1];
                if (next == QLatin1Char('"') || next == QLatin1Char('`') || next == QLatin1Char('$') ||
                    next == QLatin1Char('\\')) {
                    current += next;
                    ++i;
                    continue;
                }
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

std::optional<QString> LoginController::entryProgram(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem) *problem = file.errorString();
        return std::nullopt;
    }
    bool inEntry = false;
    bool sawEntry = false;
    std::optional<QString> exec;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            sawEntry = sawEntry || inEntry;
            continue;
        }
        if (!inEntry) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            if (problem) *problem = QStringLiteral("it holds a line that is not Key=value");
            return std::nullopt;
        }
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
    const auto args = splitExec(unescapeKeyFileString(*exec), problem);
    if (!args) return std::nullopt;
    QString program = args->front();
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) program = found;
    }
    return program;
}

QByteArray LoginController::entryText(const QString& program) {
    QString text = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=TARNO\n"
        "Comment=Move and arrange windows from the keyboard and the mouse\n");
    text += QStringLiteral("Exec=") + escapeKeyFileString(execValue(program)) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

std::vector<LoginItem> LoginController::loginItems() {
    std::vector<LoginItem> items;
    const QDir dir(sharedFileList().folder());
    const QString self = applicationPath();
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
        LoginItem item;
        item.fileName = info.fileName();
        item.program = entryProgram(info.filePath(), &item.problem);
        item.isApplication = item.program && isSameFile(*item.program, self);
        items.push_back(item);
    }
    return items;
}

bool LoginController::opensAtLogin() {
    for (const LoginItem& item : loginItems())
        if (item.isApplication) return true;
    return false;
}

bool LoginController::setOpensAtLogin(bool flag) {
    const QString folder = sharedFileList().folder();
    const QString self = applicationPath();
    if (self.isEmpty()) {
        complain(QStringLiteral("cannot change the programs started at login: the running program's file is unknown"));
        return false;
    }
    if (flag) {
        if (!QDir().mkpath(folder)) {
            complain(QStringLiteral("cannot start TARNO at login: the folder %1 cannot be made").arg(folder));
            return false;
        }
        // An entry of that name that starts something else is kept; ours goes beside it.
        QString target = folder + QLatin1Char('/') + entryName;
        for (int n = 2; QFileInfo(target).isFile(); ++n) {
            const auto program = entryProgram(target);
            if (program && isSameFile(*program, self)) break;
            target = folder + QStringLiteral("/tarno-%1.desktop").arg(n);
        }
        if (QFileInfo::exists(target) && !QFileInfo(target).isFile()) {
            complain(QStringLiteral("cannot start TARNO at login: %1 is not a file").arg(target));
            return false;
        }
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(entryText(self)) < 0 || !file.commit()) {
            complain(QStringLiteral("cannot start TARNO at login: %1 cannot be written (%2)")
                         .arg(target, file.errorString()));
            return false;
        }
        return true;
    }
    bool removedAll = true;
    for (const LoginItem& item : loginItems()) {
        const QString path = folder + QLatin1Char('/') + item.fileName;
        if (!item.program) {
            complain(QStringLiteral("left the login entry %1 alone: %2").arg(path, item.problem));
            continue;
        }
        if (!item.isApplication) continue;
        QFile file(path);
        if (!file.remove()) {
            complain(QStringLiteral("cannot stop TARNO starting at login: %1 cannot be removed (%2)")
                         .arg(path, file.errorString()));
            removedAll = false;
        }
    }
    return removedAll;
}

}  // namespace tarno
