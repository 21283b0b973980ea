#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "program/ApplicationMain.h"
#include "core/GlobalState.h"
#include "platform/sim/SimDesktop.h"

namespace tarno::test {

// A fresh simulated desktop with a settings file of its own, installed for one test.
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
        installDesktop(nullptr);
        resetProcessState();
        delete delegate;
        delegate = nullptr;
    }

    QString settingsPath() const { return home.path() + QStringLiteral("/tarno/settings.json"); }

    // Runs start-up; the run loop returns at once, so the test drives every event itself.
    void start() {
        delegate = createApplication(*sim);
        delegate->applicationDidFinishLaunching(nullptr);
    }

    // A later start: the settings say TARNO has run before, with these activation keys.
    void startArmedWith(std::vector<int> keys = {55, 59}) {
        QJsonArray array;
        for (int k : keys) array.append(k);
        sim->standardUserDefaults().setBool(true, QStringLiteral("isNotFirstTime"));
        sim->standardUserDefaults().setObject(array, QStringLiteral("activationKeys"));
        sim->standardUserDefaults().setBool(true, QStringLiteral("maximizingEnabled"));
        sim->standardUserDefaults().setBool(true, QStringLiteral("centeringEnabled"));
        sim->standardUserDefaults().setInteger(8, QStringLiteral("deminimizeButton"));
        start();
        for (int k : keys) sim->pressOrReleaseModifier(static_cast<std::uint16_t>(k));
    }

    // The accessibility writes made since the last clear, as "attribute value" texts.
    std::vector<std::string> writes() const {
        std::vector<std::string> result;
        for (const auto& call : sim->accessibilityCalls())
            if (call.operation == "set") result.push_back(call.attribute + " " + call.value);
        return result;
    }

    QTemporaryDir home;
    std::unique_ptr<SimDesktop> sim;
    AppDelegate* delegate = nullptr;
};

}  // namespace tarno::test
