// The user's choices kept across restarts, and their copies in the process-wide state.
// SPDX-License-Identifier: MIT
#include "settings/DataStorageManager.h"

#include <cmath>

#include <QJsonArray>

#include "core/GlobalState.h"
#include "platform/Desktop.h"

namespace tarno {

namespace {
const QString kIsNotFirstTime = QStringLiteral("isNotFirstTime");
const QString kActivationKeys = QStringLiteral("activationKeys");
const QString kLoadsOnStartup = QStringLiteral("LoadsOnStartup");
const QString kMaximizingEnabled = QStringLiteral("maximizingEnabled");
const QString kCenteringEnabled = QStringLiteral("centeringEnabled");
const QString kDeminimizeButton = QStringLiteral("deminimizeButton");

const std::vector<std::uint16_t> kFallbackKeys{KeyCode::Control, KeyCode::Command};

bool isReopenKey(qint64 code) {
    return code == KeyCode::C || code == KeyCode::Q || code == KeyCode::E;
}
}  // namespace

DataStorageManager::DataStorageManager() : defaults_(&desktop().standardUserDefaults()) {}

void DataStorageManager::setNotFirstTime(bool flag) {
    defaults()->setBool(flag, kIsNotFirstTime);
}

bool DataStorageManager::isFirstTimeAndManage() {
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
    const std::optional<QJsonArray> array = defaults()->arrayForKey(kActivationKeys);
    if (!array) return kFallbackKeys;
    std::vector<std::uint16_t> keys;
    keys.reserve(array->size());
    for (const QJsonValue& element : *array) {
        if (!element.isDouble()) return kFallbackKeys;
        const double number = element.toDouble();
        // Only whole numbers that fit a 16-bit key code; anything else (NaN included, which fails
        // both comparisons) spoils the whole list. Checked before the cast, which is only defined
        // for numbers in range.
        if (!(number >= 0 && number <= 65535) || number != std::floor(number)) return kFallbackKeys;
        keys.push_back(static_cast<std::uint16_t>(number));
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
    return defaults()->boolForKey(kLoadsOnStartup);
}

void DataStorageManager::saveMaxCenterSettings() {
    defaults()->setBool(maximizingEnabled, kMaximizingEnabled);
    defaults()->setBool(centeringEnabled, kCenteringEnabled);
}

void DataStorageManager::writeToMaxCenterSettings() {
    maximizingEnabled = defaults()->boolForKey(kMaximizingEnabled);
    centeringEnabled = defaults()->boolForKey(kCenteringEnabled);
}

void DataStorageManager::saveDeminimizeButton() {
    defaults()->setInteger(deminimizeButton, kDeminimizeButton);
}

void DataStorageManager::writeToDeminimizeButton() {
    // A missing or foreign value would make a direction key reopen windows; C is what the menu shows then.
    const qint64 stored = defaults()->integerForKey(kDeminimizeButton);
    deminimizeButton = isReopenKey(stored) ? stored : KeyCode::C;
}

}  // namespace tarno
