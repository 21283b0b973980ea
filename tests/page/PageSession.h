/*
 * Gives each test a whole application on a simulated desktop and takes it down afterwards. SetUp
 * prepares an empty settings folder and the desktop; startWith or start then creates the delegate,
 * which the page and menu helpers need. The fixture deletes the delegate itself, while the desktop
 * stays owned by its smart pointer.
 */
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTemporaryDir>

#include "app/AppDelegate.h"
#include "program/ApplicationMain.h"
#include "core/GlobalState.h"
#include "platform/sim/SimDesktop.h"
#include "ui/Layer.h"
#include "ui/frame/WindowFamily.h"

namespace tarno::test {

// A started system on a fresh simulated desktop, with a configuration folder of its own.
class PageSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        resetProcessState();
        sim = std::make_unique<SimDesktop>(home.path() + QStringLiteral("/tarno/settings.json"));
        installDesktop(sim.get());
    }

    // Animations are finished while the application still exists. Deleting a null delegate is
    // harmless, so a test that never started one may end here too, and resetting the pointer
    // allows a second call.
    void TearDown() override {
        settleAnimations();
        resetProcessState();
        installDesktop(nullptr);
        delete delegate;
        delegate = nullptr;
    }

    UserDefaults& defaults() { return sim->standardUserDefaults(); }

    // A later start with these settings; no window opens by itself.
    void startWith(std::vector<int> keys, std::int64_t reopen = 8, bool maximize = true, bool center = true) {
        QJsonArray array;
        for (int k : keys) array.append(k);
        defaults().setBool(true, QStringLiteral("isNotFirstTime"));
        defaults().setObject(array, QStringLiteral("activationKeys"));
        defaults().setBool(maximize, QStringLiteral("maximizingEnabled"));
        defaults().setBool(center, QStringLiteral("centeringEnabled"));
        defaults().setInteger(reopen, QStringLiteral("deminimizeButton"));
        // Comes last, so that the launch finds the values stored above.
        start();
    }

    void start() {
        delegate = createApplication(*sim);
        delegate->applicationDidFinishLaunching(nullptr);
    }

    PreferencesVC* openPreferences() {
        delegate->openPreferences(nullptr);
        return preferencesDocument->preferencesWindowViewController()->preferenceVc();
    }

    // A missing setting and a stored empty list both come back as an empty array.
    QJsonArray storedKeys() { return defaults().arrayForKey(QStringLiteral("activationKeys")).value_or(QJsonArray()); }

    bool itemsEnabled() const {
        return delegate->preferencesMenuItem()->isEnabled() && delegate->aboutMenuItem()->isEnabled();
    }
    // Not the opposite of itemsEnabled: with only one of the two items enabled, both functions
    // return false.
    bool itemsDisabled() const {
        return !delegate->preferencesMenuItem()->isEnabled() && !delegate->aboutMenuItem()->isEnabled();
    }

    QTemporaryDir home;
    std::unique_ptr<SimDesktop> sim;
    AppDelegate* delegate = nullptr;
};

}  // namespace tarno::test
