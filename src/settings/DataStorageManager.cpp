// The user's choices kept across restarts, and their copies in the process-wide state.
// SPDX-License-Identifier: MIT
#include "settings/DataStorageManager.h"

#include <cmath>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>

#include "core/GlobalState.h"
#include "platform/Desktop.h"
#include "platform/Log.h"
#include "settings/LoginController.h"

namespace tarno {

namespace {
const QString kIsNotFirstTime = QStringLiteral("isNotFirstTime");
const QString kActivationKeys = QStringLiteral("activationKeys");
const QString kLoadsOnStartup = QStringLiteral("LoadsOnStartup");
const QString kMaximizingEnabled = QStringLiteral("maximizingEnabled");
const QString kCenteringEnabled = QStringLiteral("centeringEnabled");
const QString kDeminimizeButton = QStringLiteral("deminimizeButton");
const QString kCyclesSizes = QStringLiteral("cyclesSizes");
const QString kGapPixels = QStringLiteral("gapPixels");
const QString kLeftAloneApplications = QStringLiteral("leftAloneApplications");

const std::vector<std::uint16_t> kFallbackKeys{KeyCode::Control, KeyCode::Command};

bool isReopenKey(qint64 code) {
    return code == KeyCode::C || code == KeyCode::Q || code == KeyCode::E;
}

// The value stored under `key`; absent when the key is missing.
std::optional<QJsonValue> storedValue(const UserDefaults& defaults, const QString& key) {
    const QJsonObject values = defaults.dictionaryRepresentation();
    const auto it = values.constFind(key);
    if (it == values.constEnd()) return std::nullopt;
    return *it;
}

// A stored value as the file spells it, cut short when long.
QString spelled(const QJsonValue& value) {
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    const QString text = QString::fromUtf8(json.mid(1, json.size() - 2));
    constexpr qsizetype kLongest = 60;
    return text.size() > kLongest ? text.left(kLongest) + QStringLiteral("...") : text;
}

// A stored value that cannot serve is refused in one line; what is used instead is said too. The
// file keeps it until the user changes a setting.
void refuse(const UserDefaults& defaults, const QString& key, const QJsonValue& value, const char* what,
            const char* instead) {
    qCWarning(lcTarno, "the setting \"%s\" in %s is %s, %s; %s", qPrintable(key), qPrintable(defaults.location()),
              qPrintable(spelled(value)), what, instead);
}

// A whole key code of 16 bits; anything else (NaN included, which fails both comparisons) is none.
// Checked before the cast, which is only defined for numbers in range.
std::optional<std::uint16_t> keyCode(const QJsonValue& element) {
    if (!element.isDouble()) return std::nullopt;
    const double number = element.toDouble();
    if (!(number >= 0 && number <= 65535) || number != std::floor(number)) return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

// A stored boolean, or false; a value of another type is refused.
bool storedBool(const UserDefaults& defaults, const QString& key) {
    const auto value = storedValue(defaults, key);
    if (value && !value->isBool()) refuse(defaults, key, *value, "not true or false", "false is used");
    return defaults.boolForKey(key);
}
}  // namespace

DataStorageManager::DataStorageManager() : defaults_(&desktop().standardUserDefaults()) {}

void DataStorageManager::setNotFirstTime(bool flag) {
    defaults()->setBool(flag, kIsNotFirstTime);
}

bool DataStorageManager::isFirstTimeAndManage() {
    // A mark of another type was written by someone after a start: seeding the settings over the
    // user's own would lose them, so the start is a later one, and the file stays as it is.
    if (const auto mark = storedValue(*defaults(), kIsNotFirstTime); mark && !mark->isBool()) {
        refuse(*defaults(), kIsNotFirstTime, *mark, "not true or false", "this start counts as a later one");
        return false;
    }
    const bool notFirstTime = defaults()->boolForKey(kIsNotFirstTime);
    setNotFirstTime(true);
    return !notFirstTime;
}

void DataStorageManager::saveKeys() {
    QJsonArray array;
    for (std::uint16_t code : activationKeys) array.append(static_cast<qint64>(code));
    defaults()->setObject(array, kActivationKeys);
}

std::vector<std::uint16_t> DataStorageManager::loadKeys() {
    const auto stored = storedValue(*defaults(), kActivationKeys);
    if (!stored) return kFallbackKeys;
    const char* instead = "the default keys [59, 55] are used";
    const std::optional<QJsonArray> array = defaults()->arrayForKey(kActivationKeys);
    // An empty list could never arm TARNO (and the menu would spell no keys).
    if (array && array->isEmpty()) {
        refuse(*defaults(), kActivationKeys, *stored, "with which TARNO could never arm", instead);
        return kFallbackKeys;
    }
    std::vector<std::uint16_t> keys;
    // One element that is no key code spoils the whole list.
    for (const QJsonValue& element : array.value_or(QJsonArray{})) {
        const auto code = keyCode(element);
        if (!code) break;
        keys.push_back(*code);
    }
    if (!array || keys.size() != static_cast<std::size_t>(array->size())) {
        refuse(*defaults(), kActivationKeys, *stored, "not a list of key codes", instead);
        return kFallbackKeys;
    }
    return keys;
}

void DataStorageManager::writeToGlobalActivationKeys() {
    activationKeys = loadKeys();
}

void DataStorageManager::saveStartupSettings(bool flag) {
    defaults()->setBool(flag, kLoadsOnStartup);
}

bool DataStorageManager::isLaunchingOnStartup() {
    // The truth, not the stored choice: deleted settings, or an entry added or removed by hand,
    // leave the stored "LoadsOnStartup" wrong.
    return LoginController::opensAtLogin();
}

void DataStorageManager::saveMaxCenterSettings() {
    defaults()->setBool(maximizingEnabled, kMaximizingEnabled);
    defaults()->setBool(centeringEnabled, kCenteringEnabled);
}

void DataStorageManager::writeToMaxCenterSettings() {
    maximizingEnabled = storedBool(*defaults(), kMaximizingEnabled);
    centeringEnabled = storedBool(*defaults(), kCenteringEnabled);
}

void DataStorageManager::saveDeminimizeButton() {
    defaults()->setInteger(deminimizeButton, kDeminimizeButton);
}

void DataStorageManager::writeToDeminimizeButton() {
    // A missing or foreign value would make a direction key reopen windows; C is what the menu shows then.
    const auto value = storedValue(*defaults(), kDeminimizeButton);
    const qint64 stored = defaults()->integerForKey(kDeminimizeButton);
    if (value && !isReopenKey(stored))
        refuse(*defaults(), kDeminimizeButton, *value, "not 8 (C), 12 (Q) or 14 (E)", "8 (C) is used");
    deminimizeButton = isReopenKey(stored) ? stored : KeyCode::C;
}

void DataStorageManager::saveCyclesSizes() {
    defaults()->setBool(cyclesSizes, kCyclesSizes);
}

void DataStorageManager::saveGapPixels() {
    defaults()->setInteger(gapPixels, kGapPixels);
}

void DataStorageManager::saveLeftAloneApplications() {
    QJsonArray array;
    for (const std::string& id : leftAloneApplications) array.append(QString::fromStdString(id));
    defaults()->setObject(array, kLeftAloneApplications);
}

void DataStorageManager::writeToArrangementSettings() {
    cyclesSizes = storedBool(*defaults(), kCyclesSizes);

    gapPixels = 0;
    if (const auto value = storedValue(*defaults(), kGapPixels)) {
        const double number = value->isDouble() ? value->toDouble() : -1;
        if (number >= kSmallestGap && number <= kLargestGap && number == std::floor(number))
            gapPixels = static_cast<int>(number);
        else
            refuse(*defaults(), kGapPixels, *value, "not a whole number from 0 to 64", "0 is used");
    }

    leftAloneApplications.clear();
    if (const auto value = storedValue(*defaults(), kLeftAloneApplications)) {
        bool allIds = value->isArray();
        for (const QJsonValue& element : value->toArray()) {
            const QString id = element.toString().trimmed();
            if (!element.isString() || id.isEmpty()) {
                allIds = false;
                continue;
            }
            leftAloneApplications.push_back(id.toStdString());
        }
        if (!value->isArray())
            refuse(*defaults(), kLeftAloneApplications, *value, "not a list of application ids",
                   "no application is left alone");
        else if (!allIds)
            refuse(*defaults(), kLeftAloneApplications, *value, "a list with entries that are no application ids",
                   "the ids in it are used, the rest is skipped");
    }
}

}  // namespace tarno
