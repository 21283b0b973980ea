#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>

#include "platform/UserDefaults.h"
#include "platform/Log.h"

namespace tarno {

namespace {

void sayOnStandardError(const QString& line) {
    qCWarning(lcTarno, "%s", qPrintable(line));
}

// A name beside the broken file that no existing file has.
QString freeAsideName(const QString& path) {
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? path + QStringLiteral(".broken") : path + QStringLiteral(".broken-%1").arg(n);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace

QString configHome() {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg))) return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString JsonFileUserDefaults::standardPath() { return configHome() + QStringLiteral("/tarno/settings.json"); }

JsonFileUserDefaults::JsonFileUserDefaults(QString path) : path_(std::move(path)) { load(); }

void JsonFileUserDefaults::load() {
    QFile file(path_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        sayOnStandardError(QStringLiteral("cannot read the settings file %1 (%2); using default settings")
                               .arg(path_, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        values_ = document.object();
        return;
    }
    const QString reason = error.error != QJsonParseError::NoError ? error.errorString()
                                                                   : QStringLiteral("not a JSON object");
    const QString aside = freeAsideName(path_);
    if (QFile::rename(path_, aside)) {
        movedAside_ = aside;
        sayOnStandardError(QStringLiteral("the settings file %1 is not valid JSON (%2); it was moved to %3 and "
                                          "the settings start afresh")
                               .arg(path_, reason, aside));
    } else {
        sayOnStandardError(QStringLiteral("the settings file %1 is not valid JSON (%2) and could not be moved "
                                          "aside; it is left as it is and the settings start afresh in memory")
                               .arg(path_, reason));
        // Never overwrite what could not be kept elsewhere.
        writeFailureReported_ = true;
        path_.clear();
    }
}

bool JsonFileUserDefaults::boolForKey(const QString& key) const {
    const QJsonValue value = values_.value(key);
    return value.isBool() && value.toBool();
}

qint64 JsonFileUserDefaults::integerForKey(const QString& key) const {
    const QJsonValue value = values_.value(key);
    if (!value.isDouble()) return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9.0e15) return 0;
    return static_cast<qint64>(number);
}

std::optional<QJsonArray> JsonFileUserDefaults::arrayForKey(const QString& key) const {
    const QJsonValue value = values_.value(key);
    if (!value.isArray()) return std::nullopt;
    return value.toArray();
}

void JsonFileUserDefaults::setBool(bool value, const QString& key) { store(key, value); }

void JsonFileUserDefaults::setInteger(qint64 value, const QString& key) { store(key, value); }

void JsonFileUserDefaults::setObject(const QJsonValue& value, const QString& key) { store(key, value); }

void JsonFileUserDefaults::store(const QString& key, const QJsonValue& value) {
    values_.insert(key, value);
    if (path_.isEmpty()) return;
    if (writeFile()) {
        writeFailureReported_ = false;
    } else if (!writeFailureReported_) {
        writeFailureReported_ = true;
        sayOnStandardError(QStringLiteral("cannot write the settings file %1; changes are kept until TARNO quits")
                               .arg(path_));
    }
}

bool JsonFileUserDefaults::writeFile() const {
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
    // Written beside the file and renamed over it: a crash leaves the old file or the new one.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Indented));
    return file.commit();
}

}  // namespace tarno
