// The settings store: the user's choices under their keys in the user defaults.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include <QObject>

namespace tarno {

class UserDefaults;

// Keeps the user's choices across restarts, under their keys of the user defaults, and copies
// them into and out of the process-wide state.
class DataStorageManager : public QObject {
    Q_OBJECT
public:
    DataStorageManager();

    virtual UserDefaults* defaults() const { return defaults_; }
    virtual void setDefaults(UserDefaults* defaults) { defaults_ = defaults; }

public slots:
    virtual void setNotFirstTime(bool flag);
    virtual bool isFirstTimeAndManage();
    virtual void saveKeys();
    virtual void writeToGlobalActivationKeys();
    virtual void saveStartupSettings(bool flag);
    virtual bool isLaunchingOnStartup();
    virtual void saveMaxCenterSettings();
    virtual void writeToMaxCenterSettings();
    virtual void saveDeminimizeButton();
    virtual void writeToDeminimizeButton();
    virtual void saveCyclesSizes();
    virtual void saveGapPixels();
    virtual void saveLeftAloneApplications();
    // "cyclesSizes", "gapPixels" and "leftAloneApplications" into the process-wide state; a key
    // that is missing leaves its default.
    virtual void writeToArrangementSettings();

public:
    virtual std::vector<std::uint16_t> loadKeys();

private:
    UserDefaults* defaults_ = nullptr;
};

}  // namespace tarno
