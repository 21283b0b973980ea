#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace tarno {

// The programs started when the user logs in: the XDG autostart entries,
// `$XDG_CONFIG_HOME/autostart/*.desktop`.
class LoginItemsList {
public:
    // Looked up at every use, so the list follows the configuration folder of the session.
    QString folder() const;
};

// One autostart entry as the list reads it.
struct LoginItem {
    QString fileName;
    std::optional<QString> program;  // absent when the entry cannot be read
    QString problem;                 // why it cannot be read
    bool isApplication = false;      // its program is the running executable's file
};

// Adds the application to the login items or takes it out. Class-level operations only.
class LoginController {
public:
    LoginController() = delete;

    // Made on the first call; the same list after that.
    static LoginItemsList& sharedFileList();
    // True: writes `tarno.desktop` starting the running executable. False: removes every entry whose
    // program is the running executable, whatever its name. Gives whether that worked; when it did
    // not, one line on standard error says why.
    static bool setOpensAtLogin(bool flag);
    static bool opensAtLogin();

    // Every entry of the list, by file name.
    static std::vector<LoginItem> loginItems();
    // The running executable.
    static QString applicationPath();
    // Whether two paths name the same file.
    static bool isSameFile(const QString& a, const QString& b);

    // The Exec value that starts `program` with no arguments, quoted so that it stays one argument
    // (before the key file's own escaping of backslashes and control characters).
    static QString execValue(const QString& program);
    // A whole `Key=value` string value escaped for a key file.
    static QString escapeKeyFileString(const QString& value);
    static QString unescapeKeyFileString(const QString& value);
    // The arguments of an Exec value (after the key file's unescaping); absent when its quoting is
    // broken. Field codes are dropped and "%%" gives "%".
    static std::optional<QStringList> splitExec(const QString& exec, QString* problem = nullptr);
    // The program an entry starts; absent, with the reason, when the file cannot be read as an entry.
    static std::optional<QString> entryProgram(const QString& path, QString* problem = nullptr);
    // The text of an entry that starts `program`.
    static QByteArray entryText(const QString& program);
};

}  // namespace tarno
