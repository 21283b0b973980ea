// The application delegate's start-up and quitting.
// SPDX-License-Identifier: MIT
#include "app/AppDelegate.h"

#include <string>

#include "core/GlobalState.h"
#include "core/Stop.h"
#include "input/EventTapCallback.h"
#include "input/KeyInputController.h"
#include "platform/Desktop.h"
#include "platform/Log.h"
#include "platform/StatusItem.h"
#include "settings/DataStorageManager.h"

namespace tarno {

namespace {

std::string keyList(const std::vector<std::uint16_t>& keys) {
    std::string line = "[";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i) line += ", ";
        line += std::to_string(keys[i]);
    }
    return line + "]";
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

const std::vector<const char*>& AppDelegate::referenceNames() {
    static const std::vector<const char*> names{"menu",
                                                "preferencesMenuItem",
                                                "aboutMenuItem",
                                                "activationKeysMenuItem",
                                                "draggingMenuItem",
                                                "minimizingMenuItem",
                                                "reopenMenuItem",
                                                "maximizingMenuItem",
                                                "leftMenuItem",
                                                "rightMenuItem",
                                                "topMenuItem",
                                                "bottomMenuItem",
                                                "topLeftMenuItem",
                                                "topRightMenuItem",
                                                "bottomLeftMenuItem",
                                                "bottomRightMenuItem",
                                                "quitMenuItem"};
    return names;
}

void AppDelegate::applicationDidFinishLaunching(QObject*) {
    // The menu decides itself which items are enabled.
    menu()->setAutoenablesItems(false);

    // The input machinery first: without accessibility access it ends the process here.
    keyInputController_ = std::make_unique<KeyInputController>();
    if (!keyInputController_->swipeManager()) return;  // refused: terminate has been sent
    sharedSwipeManager = keyInputController_->swipeManager();

    // The settings store, which the pages and the menu labels reach through the process-wide state.
    dataStorage_ = std::make_unique<DataStorageManager>();
    dataStorageManager = dataStorage_.get();

    // The status icon, inactive at first, and its menu.
    if (StatusButton* button = statusItem().button()) {
        button->setImage(imageNamed(QStringLiteral("Menulet_deactivated")));
        statusItem().setMenu(menu());
    }

    // A later start loads the settings; the first one seeds them and opens the Welcome window.
    if (!dataStorageManager->isFirstTimeAndManage()) {
        dataStorageManager->writeToGlobalActivationKeys();
        dataStorageManager->writeToMaxCenterSettings();
        dataStorageManager->writeToDeminimizeButton();
        dataStorageManager->writeToArrangementSettings();
        debugLine(keyList(activationKeys));
    } else {
        activationKeys = {KeyCode::Command, KeyCode::Control};
        dataStorageManager->saveKeys();
        dataStorageManager->saveMaxCenterSettings();
        dataStorageManager->saveDeminimizeButton();
        dataStorageManager->saveStartupSettings(false);
        debugLine("Opened for First Time!");
        openWelcomeWindowAndDoc();
    }

    // The menu's titles spell the keys just loaded.
    updateActivationKeyLabel();
    updateShortCutLabels();

    // The event tap for key and mouse-button events.
    eventTap = desktop().createEventTap(EventTapLocation::Session, EventTapPlacement::HeadInsert,
                                        EventTapOptions::Default, EventMasks::TapWithWheel, eventTapCallback, nullptr);
    if (!eventTap) stopTarno("cannot watch the keyboard and mouse buttons (the event tap could not be created)");

    // Disarmed, whatever is held while starting.
    activated = false;

    // The tap joins the run loop and is switched on.
    desktop().addEventTapToRunLoop(*eventTap);
    if (eventTap) desktop().enableEventTap(*eventTap, true);

    // Serve events until the process ends.
    desktop().runLoopRun();
}

void AppDelegate::applicationWillTerminate(QObject*) {}

void AppDelegate::quitBtnClicked(QObject*) {
    desktop().terminate(this);
}

void AppDelegate::quitApplication() {
    desktop().terminate(this);
}

}  // namespace tarno
