// The user defaults: typed values kept between runs, and their JSON file.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tarno {

// Typed values under keys, kept for the user between runs.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    // A missing or non-boolean value reads false.
    virtual bool boolForKey(const QString& key) const = 0;
    // A missing or non-integer value reads 0.
    virtual qint64 integerForKey(const QString& key) const = 0;
    // Absent when the key is missing or holds something other than an array.
    virtual std::optional<QJsonArray> arrayForKey(const QString& key) const = 0;
    virtual void setBool(bool value, const QString& key) = 0;
    virtual void setInteger(qint64 value, const QString& key) = 0;
    virtual void setObject(const QJsonValue& value, const QString& key) = 0;
    virtual QJsonObject dictionaryRepresentation() const = 0;
    // Where the values are kept, for messages.
    virtual QString location() const { return QStringLiteral("the settings"); }
};

// The defaults as one JSON file, rewritten atomically on every change (a value set to what it
// already holds changes nothing and writes nothing). A file that is not
// valid JSON (or larger than any real one) is moved aside and said on standard error; a folder, a
// FIFO or a device in its place is left alone and said. A write that fails (an unwritable folder,
// a full disk) leaves the old file whole and is said once; the values live on in memory.
class JsonFileUserDefaults : public UserDefaults {
public:
    explicit JsonFileUserDefaults(QString path);

    bool boolForKey(const QString& key) const override;
    qint64 integerForKey(const QString& key) const override;
    std::optional<QJsonArray> arrayForKey(const QString& key) const override;
    void setBool(bool value, const QString& key) override;
    void setInteger(qint64 value, const QString& key) override;
    void setObject(const QJsonValue& value, const QString& key) override;
    QJsonObject dictionaryRepresentation() const override { return values_; }
    QString location() const override { return path_.isEmpty() ? UserDefaults::location() : path_; }

    const QString& path() const { return path_; }
    // The file name a broken file was moved to, if it was.
    const QString& movedAsidePath() const { return movedAside_; }

    // `$XDG_CONFIG_HOME/tarno/settings.json`, `~/.config/tarno/settings.json` when unset; empty
    // when there is no home folder (then nothing is saved, and that is said once).
    static QString standardPath();
    // A settings file is a few hundred bytes; anything above this is not one.
    static constexpr qint64 kMaximumFileSize = 1 << 20;

private:
    void load();
    void moveAside(const QString& reason);
    void store(const QString& key, const QJsonValue& value);
    bool writeFile(QString* problem) const;

    QString path_;
    QJsonObject values_;
    QString movedAside_;
    mutable bool writeFailureReported_ = false;
};

// The user's home folder: `$HOME` when it is absolute, else the user's passwd entry; empty when
// neither gives one.
QString homeFolder();
// The user's configuration folder: `$XDG_CONFIG_HOME` when it is absolute, else `~/.config`; empty
// when there is no home folder.
QString configHome();

}  // namespace tarno
