// The fixture of the unit and page tests: a fresh simulated desktop with a settings file of its own.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTemporaryDir>

#include "app/AppDelegate.h"
#include "core/GlobalState.h"
#include "platform/sim/SimDesktop.h"
#include "program/ApplicationMain.h"
#include "ui/Layer.h"
#include "ui/frame/WindowFamily.h"

namespace tarno::test {

// A fresh simulated desktop with a configuration folder of its own, installed for one test; the
// system starts when the test says so.
class SimSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        resetProcessState();
        sim = std::make_unique<SimDesktop>(settingsPath());
        installDesktop(sim.get());
    }

    void TearDown() override {
        // The animations a test started end first; then the windows go with the state that holds them.
        settleAnimations();
        resetProcessState();
        installDesktop(nullptr);
        delete delegate;
        delegate = nullptr;
    }

    QString settingsPath() const { return home.path() + QStringLiteral("/tarno/settings.json"); }
    UserDefaults& defaults() { return sim->standardUserDefaults(); }

    // Runs start-up; the run loop returns at once, so the test drives every event itself.
    void start() {
        delegate = createApplication(*sim);
        delegate->applicationDidFinishLaunching(nullptr);
    }

    // A later start with these settings; no window opens by itself.
    void startWith(const std::vector<int>& keys, std::int64_t reopen = KeyCode::C, bool maximize = true,
                   bool center = true) {
        QJsonArray array;
        for (int k : keys) array.append(k);
        defaults().setBool(true, QStringLiteral("isNotFirstTime"));
        defaults().setObject(array, QStringLiteral("activationKeys"));
        defaults().setBool(maximize, QStringLiteral("maximizingEnabled"));
        defaults().setBool(center, QStringLiteral("centeringEnabled"));
        defaults().setInteger(reopen, QStringLiteral("deminimizeButton"));
        start();
    }

    // A later start with these activation keys, which are then held.
    void startArmedWith(const std::vector<int>& keys = {KeyCode::Command, KeyCode::Control}) {
        startWith(keys);
        for (int k : keys) sim->pressOrReleaseModifier(static_cast<std::uint16_t>(k));
    }

    // The accessibility writes made since the last clear, as "attribute value" texts.
    std::vector<std::string> writes() const {
        std::vector<std::string> result;
        for (const auto& call : sim->accessibilityCalls())
            if (call.operation == "set") result.push_back(call.attribute + " " + call.value);
        return result;
    }

    PreferencesVC* openPreferences() {
        delegate->openPreferences(nullptr);
        return preferencesDocument->preferencesWindowViewController()->preferenceVc();
    }

    QJsonArray storedKeys() { return defaults().arrayForKey(QStringLiteral("activationKeys")).value_or(QJsonArray()); }

    // The Preferences and About items, both chosen-able or both not.
    bool itemsEnabled() const {
        return delegate->preferencesMenuItem()->isEnabled() && delegate->aboutMenuItem()->isEnabled();
    }
    bool itemsDisabled() const {
        return !delegate->preferencesMenuItem()->isEnabled() && !delegate->aboutMenuItem()->isEnabled();
    }

    QTemporaryDir home;
    std::unique_ptr<SimDesktop> sim;
    AppDelegate* delegate = nullptr;
};

}  // namespace tarno::test
