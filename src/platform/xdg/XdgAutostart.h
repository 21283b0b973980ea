// The login items as XDG autostart entries, `$XDG_CONFIG_HOME/autostart/*.desktop`.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/LoginItems.h"

namespace tarno {

class XdgAutostart : public LoginItems {
public:
    // `program`: the file the entries should start; the running executable when empty.
    explicit XdgAutostart(QString program = QString());

    std::vector<LoginItem> snapshot() override;
    bool insertApplication(QString* problem) override;
    bool remove(const LoginItem& item, QString* problem) override;
    // Writes Hidden=true into the entry's [Desktop Entry] group, every other line as it was.
    bool disable(const LoginItem& item, QString* problem) override;

    // Looked up at every use, so the list follows the configuration folder of the session; empty
    // when there is no home folder.
    static QString folder();
    const QString& program() const { return program_; }

    // The running executable.
    static QString runningProgram();
    // Whether two paths name the same file.
    static bool isSameFile(const QString& a, const QString& b);

    // The whole text of the entry that starts `program`: every key TARNO writes is here.
    static QByteArray entryText(const QString& program);
    // Whether `text` is the entry TARNO writes for `program`, line for line (also as it wrote it
    // before it named its TryExec and Icon): the user changed nothing in it.
    static bool isOwnEntryText(const QByteArray& text, const QString& program);
    // Whether session starters start the entry: its [Desktop Entry] group says neither Hidden=true
    // nor X-GNOME-Autostart-enabled=false.
    static bool entryEnabled(const QByteArray& text);
    // The entry switched off (Hidden=true: an existing Hidden line set so, or one added at the end
    // of the group) or on again (Hidden=true lines gone, X-GNOME-Autostart-enabled=false made
    // true); every other line as it was, byte for byte.
    static QByteArray switchedEntryText(const QByteArray& text, bool enabled);
    // The program an entry's text starts (a bare name looked up on PATH); absent, with the reason,
    // when the text cannot be read as an entry.
    static std::optional<QString> entryProgram(const QByteArray& text, QString* problem = nullptr);
    // The same for the entry file at `path`, which is read only when it is a small regular file.
    static std::optional<QString> entryProgramAt(const QString& path, QString* problem = nullptr);
    // The bytes of the entry file at `path` when it is a small regular file; absent, with the reason.
    static std::optional<QByteArray> entryBytesAt(const QString& path, QString* problem = nullptr);

    // The Exec value that starts `program` with no arguments, quoted so that it stays one argument
    // (before the key file's own escaping of backslashes and control characters).
    static QString execValue(const QString& program);
    // A whole `Key=value` string value escaped for a key file.
    static QString escapeKeyFileString(const QString& value);
    static QString unescapeKeyFileString(const QString& value);
    // The arguments of an Exec value (after the key file's unescaping); absent when its quoting is
    // broken. Field codes are dropped and "%%" gives "%".
    static std::optional<QStringList> splitExec(const QString& exec, QString* problem = nullptr);
    // What in `program` common session starters refuse even when quoted correctly ("%", control
    // characters, bytes that are not UTF-8); empty when nothing is.
    static QString refusedByStarters(const QString& program);

    // An entry file larger than this is not an autostart entry.
    static constexpr qint64 kMaximumEntrySize = 64 * 1024;

private:
    // Writes `text` over the entry file at `path`, whole or not at all.
    static bool writeEntry(const QString& path, const QByteArray& text, QString* problem);

    QString program_;
};

// The login items of this session, the one list every real desktop gives: made on first use and
// kept for the life of the process.
XdgAutostart& sessionLoginItems();

}  // namespace tarno
