#include "app/AppDelegate.h"

#include <cstdio>
#include <string>

#include "core/GlobalState.h"
#include "core/Stop.h"
#include "input/EventTapCallback.h"
#include "input/KeyInputController.h"
#include "platform/Desktop.h"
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

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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
    // 1. The menu decides itself which items are enabled.
    menu()->setAutoenablesItems(false);

    // 2-3. The input machinery; it ends the process when accessibility access is refused.
    keyInputController_ = std::make_unique<KeyInputController>();
    if (!keyInputController_->swipeManager()) return;  // refused: terminate has been sent
    sharedSwipeManager = keyInputController_->swipeManager();

    // 4. The settings store.
    dataStorage_ = std::make_unique<DataStorageManager>();
    dataStorageManager = dataStorage_.get();

    // 5. The status icon and its menu.
    if (StatusButton* button = statusItem().button()) {
        button->setImage(imageNamed(QStringLiteral("Menulet_deactivated")));
        statusItem().setMenu(menu());
    }

    // 6. Load the settings, or seed them on the first start.
    if (!dataStorageManager->isFirstTimeAndManage()) {
        dataStorageManager->writeToGlobalActivationKeys();
        dataStorageManager->writeToMaxCenterSettings();
        dataStorageManager->writeToDeminimizeButton();
        printLine(keyList(activationKeys));
    } else {
        activationKeys = {KeyCode::Command, KeyCode::Control};
        dataStorageManager->saveKeys();
        dataStorageManager->saveMaxCenterSettings();
        dataStorageManager->saveDeminimizeButton();
        dataStorageManager->saveStartupSettings(false);
        printLine("Opened for First Time!");
        openWelcomeWindowAndDoc();
    }

    // 7. Label the menu.
    updateActivationKeyLabel();
    updateShortCutLabels();

    // 8. The event tap for key and mouse-button events.
    eventTap = desktop().createEventTap(EventTapLocation::Session, EventTapPlacement::HeadInsert,
                                        EventTapOptions::Default, EventMasks::Tap, eventTapCallback, nullptr);
    if (!eventTap) stopTarno("cannot watch the keyboard and mouse buttons (the event tap could not be created)");

    // 9. Disarmed, whatever is held while starting.
    activated = false;

    // 10-11. The tap joins the run loop and is switched on.
    desktop().addEventTapToRunLoop(*eventTap);
    if (eventTap) desktop().enableEventTap(*eventTap, true);

    // 12. Serve events until the process ends.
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
