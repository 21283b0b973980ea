// The user defaults as one JSON file in the user's configuration folder.
// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/Integers.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/UserDefaults.h"

namespace tarno {

namespace {

// Keeps the settings as a JSON object in memory and, when it has a path, mirrors changes to one
// file. The constructor loads that file once; the getters then read only values_, and the setters
// go through store, which updates memory first and then has writeFile rewrite the whole file. An
// empty path_ means memory only: there was no home folder, or the file was not a regular one or
// could not be moved aside. writeFailureReported_ keeps a run of failed saves down to one message
// on standard error.
void sayOnStandardError(const QString& line) {
    qCWarning(lcTarno, "%s", qPrintable(line));
}

// A name beside the broken file that no existing file has.
QString freeAsideName(const QString& path) {
    // For settings.json the names tried are settings.json.broken, then settings.json.broken-2, -3
    // and so on, so broken files kept earlier survive.
    for (int n = 1;; ++n) {
        const QString candidate =
            n == 1 ? path + QStringLiteral(".broken") : path + QStringLiteral(".broken-%1").arg(n);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

// A relative value counts as unset, since what it names would change with the working directory;
// both cases give an empty string.
QString absoluteFromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : QString();
}

}  // namespace

QString homeFolder() {
    if (const QString home = absoluteFromEnvironment("HOME"); !home.isEmpty()) return home;
    // HOME unset or relative: the user's own entry says where home is.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the buffer is too small for the entry, so it doubles up to 1 MiB: from 16384
    // bytes, six doublings reach 1048576, and that size still gets one try.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir) return {};
    // pw_dir points into buffer, so the text has to be copied into a QString before the function
    // returns.
    const QString home = QString::fromLocal8Bit(found->pw_dir);
    return QDir::isAbsolutePath(home) ? home : QString();
}

QString configHome() {
    if (const QString xdg = absoluteFromEnvironment("XDG_CONFIG_HOME"); !xdg.isEmpty()) return xdg;
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config");
}

// With XDG_CONFIG_HOME unset and a home of /home/user this gives
// /home/user/.config/tarno/settings.json; without a home it gives the empty path that the
// constructor takes as memory only.
QString JsonFileUserDefaults::standardPath() {
    const QString config = configHome();
    return config.isEmpty() ? QString() : config + QStringLiteral("/tarno/settings.json");
}

JsonFileUserDefaults::JsonFileUserDefaults(QString path) : path_(std::move(path)) {
    if (path_.isEmpty()) {
        sayOnStandardError(
            QStringLiteral("the settings cannot be saved: there is no home folder (HOME is unset or not absolute and "
                           "the user has no passwd entry); changes are kept until TARNO quits"));
        writeFailureReported_ = true;
        return;
    }
    load();
}

void JsonFileUserDefaults::load() {
    const SmallFileRead read = readSmallRegularFile(path_, kMaximumFileSize);
    switch (read.outcome) {
        case SmallFileRead::Outcome::Missing:
            // A missing file is no error: path_ stays set, so the first changed setting creates
            // the file.
            return;
        case SmallFileRead::Outcome::NotAFile:
            // Never opened, never replaced: a FIFO or a device is someone's, as a folder would be.
            sayOnStandardError(QStringLiteral("the settings file %1 is not a regular file; it is left as it is and "
                                              "the settings start afresh in memory")
                                   .arg(path_));
            writeFailureReported_ = true;
            // store returns early on an empty path_, which is what keeps later changes away from
            // this path.
            path_.clear();
            return;
        case SmallFileRead::Outcome::Unreadable:
            sayOnStandardError(QStringLiteral("cannot read the settings file %1 (%2); using default settings")
                                   .arg(path_, read.problem));
            return;
        case SmallFileRead::Outcome::TooLarge:
            moveAside(QStringLiteral("larger than %1 bytes").arg(kMaximumFileSize));
            return;
        case SmallFileRead::Outcome::Read:
            break;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
    // Parsing without an error is not enough: an array such as [1] is valid JSON but has no keys
    // to look up, so it is moved aside too.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        values_ = document.object();
        return;
    }
    moveAside(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object"));
}

void JsonFileUserDefaults::moveAside(const QString& reason) {
    const QString aside = freeAsideName(path_);
    // QFile::rename does not overwrite, so if the name was taken after the check, the move fails
    // and the other file is kept.
    if (QFile::rename(path_, aside)) {
        movedAside_ = aside;
        sayOnStandardError(QStringLiteral("the settings file %1 is not valid JSON (%2); it was moved to %3 and "
                                          "the settings start afresh")
                               .arg(path_, reason, aside));
        return;
    }
    sayOnStandardError(QStringLiteral("the settings file %1 is not valid JSON (%2) and could not be moved "
                                      "aside; it is left as it is and the settings start afresh in memory")
                           .arg(path_, reason));
    // Never overwrite what could not be kept elsewhere.
    writeFailureReported_ = true;
    path_.clear();
}

bool JsonFileUserDefaults::boolForKey(const QString& key) const {
    const QJsonValue value = values_.value(key);
    // Nothing is converted: a missing key, the number 1 and the string "true" all read as false.
    return value.isBool() && value.toBool();
}

qint64 JsonFileUserDefaults::integerForKey(const QString& key) const {
    const QJsonValue value = values_.value(key);
    if (!value.isDouble()) return 0;
    return integerInDouble(value.toDouble()).value_or(0);
}

std::optional<QJsonArray> JsonFileUserDefaults::arrayForKey(const QString& key) const {
    const QJsonValue value = values_.value(key);
    // A missing key or another type gives nullopt, which callers can tell from a stored empty
    // array.
    if (!value.isArray()) return std::nullopt;
    return value.toArray();
}

void JsonFileUserDefaults::setBool(bool value, const QString& key) {
    store(key, value);
}

void JsonFileUserDefaults::setInteger(qint64 value, const QString& key) {
    store(key, value);
}

void JsonFileUserDefaults::setObject(const QJsonValue& value, const QString& key) {
    store(key, value);
}

void JsonFileUserDefaults::store(const QString& key, const QJsonValue& value) {
    // Start-up sets what is already there ("isNotFirstTime"); the file stays as the user left it.
    if (const auto it = values_.constFind(key); it != values_.constEnd() && *it == value) return;
    // Memory changes before the file does, so the getters see the new value even if saving fails,
    // and the next successful save includes it, as the whole object is written each time.
    values_.insert(key, value);
    if (path_.isEmpty()) return;
    QString problem;
    if (writeFile(&problem)) {
        // A successful save arms the message again, so a later failure is reported anew.
        writeFailureReported_ = false;
    } else if (!writeFailureReported_) {
        writeFailureReported_ = true;
        sayOnStandardError(
            QStringLiteral("the settings could not be saved to %1 (%2); changes are kept until TARNO quits")
                .arg(path_, problem));
    }
}

bool JsonFileUserDefaults::writeFile(QString* problem) const {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        *problem = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return false;
    }
    // Written beside the file and renamed over it: a crash leaves the old file or the new one. Each
    // step is checked, as a full disk shows only in the write or the flush, and a file that was
    // not written whole must never replace the old one.
    QSaveFile file(path_);
    const QByteArray bytes = QJsonDocument(values_).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *problem = file.errorString();
        // Discards the temporary file, so the settings file on disk stays as it was.
        file.cancelWriting();
        return false;
    }
    // The rename happens only here; until it succeeds, the path still holds the old settings.
    if (!file.commit()) {
        *problem = file.errorString();
        return false;
    }
    return true;
}

}  // namespace tarno
