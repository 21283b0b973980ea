// Arming by the activation keys, and the global monitors that watch the modifiers and drags.
// SPDX-License-Identifier: MIT
#include "input/KeyInputController.h"

#include <algorithm>
#include <cctype>

#include "accessibility/PrivilegeManager.h"
#include "actions/SwipeManager.h"
#include "core/GlobalState.h"
#include "core/Stop.h"
#include "platform/Desktop.h"
#include "platform/StatusItem.h"

namespace tarno {

bool activationKeysHeld() {
    // An empty list would arm at the first press and never disarm, taking every key from the user.
    if (activationKeys.empty()) return false;
    return std::all_of(activationKeys.begin(), activationKeys.end(), [](std::uint16_t code) {
        return std::find(keysDown.begin(), keysDown.end(), code) != keysDown.end();
    });
}

bool isArmed() {
    return activated && activationKeysHeld();
}

namespace {

void showIcon(const char* name) {
    StatusButton* button = statusItem().button();
    if (!button) return;
    if (button->image()) button->setImage(imageNamed(QString::fromLatin1(name)));
    button->setNeedsDisplay();
}

bool sameId(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool focusIsLeftAlone() {
    if (leftAloneApplications.empty()) return false;
    const auto id = desktop().focusedApplicationId();
    if (!id) return false;
    return std::any_of(leftAloneApplications.begin(), leftAloneApplications.end(),
                       [&](const std::string& alone) { return sameId(alone, *id); });
}

void followFocusWhileChordHeld() {
    if (leftAloneApplications.empty() || !activationKeysHeld()) return;
    const bool arm = !focusIsLeftAlone();
    if (arm == activated) return;
    activated = arm;
    showIcon(arm ? "Menulet_activated" : "Menulet_deactivated");
    if (!arm && sharedSwipeManager) sharedSwipeManager->invalidatePreviousMousePosition();
    desktop().setInputCaptured(isArmed());
}

KeyInputController::KeyInputController() {
    accessEnabled_ = desktop().isProcessTrusted(false);
    if (accessEnabled_) {
        startup();
        return;
    }
    PrivilegeManager privileges;
    if (!privileges.acquirePrivileges()) {
        desktop().terminate(this);
        return;
    }
    startup();
    accessEnabled_ = true;
}

KeyInputController::~KeyInputController() = default;

void KeyInputController::setSwipeManager(std::unique_ptr<SwipeManager> manager) {
    swipeManager_ = std::move(manager);
}

void KeyInputController::startup() {
    setSwipeManager(std::make_unique<SwipeManager>());
    addKaCMonitors();
}

void KeyInputController::addKaCMonitors() {
    const auto modifierMonitor =
        desktop().addGlobalMonitor(EventMasks::ModifierChange, [this](const Event& e) { flagsChanged(e); });
    const auto tapKeeper =
        desktop().addGlobalMonitor(EventMasks::TapKeeper, [this](const Event& e) { cfRunLoopFix(e); });
    if (!modifierMonitor || !tapKeeper) stopTarno("cannot watch the modifier keys (the desktop gave no event monitor)");
    setKeyAndClickMonitor(std::vector<MonitorHandle>{*modifierMonitor, *tapKeeper});
}

void KeyInputController::cfRunLoopFix(const Event&) {
    if (eventTap) desktop().enableEventTap(*eventTap, true);
}

void KeyInputController::addDragMonitor() {
    // One drag monitor at a time: one that is already installed serves the whole armed stretch.
    if (dragMonitor()) return;
    setDragMonitor(desktop().addGlobalMonitor(EventMasks::Drag, [this](const Event& e) { mouseDraggedHandler(e); }));
}

void KeyInputController::removeDragMonitor() {
    if (const auto handle = dragMonitor()) desktop().removeMonitor(*handle);
    setDragMonitor(std::nullopt);
}

void KeyInputController::mouseDraggedHandler(const Event&) {
    SwipeManager* swipe = swipeManager();
    if (!swipe) return;
    if (activated && !ownWindowOpen) {
        const Point location = desktop().mouseLocation();
        swipe->setCurrentMouseLocation(location.x, location.y);
        swipe->dragWindow();
    } else {
        swipe->invalidatePreviousMousePosition();
    }
}

void KeyInputController::flagsChanged(const Event& event) {
    const auto code = static_cast<std::uint16_t>(event.keyCode);
    const auto removeCode = [code] { std::erase(keysDown, code); };

    if (std::find(keysDown.begin(), keysDown.end(), code) != keysDown.end()) {
        removeCode();
        if (!activationKeysHeld()) {
            activated = false;
            showIcon("Menulet_deactivated");
            // The drag monitor goes with the armed state; a spare modifier released while armed keeps it.
            removeDragMonitor();
            // So does the drag: armed again, the next step starts a new one instead of jumping by
            // the travel made meanwhile.
            if (SwipeManager* swipe = swipeManager()) swipe->invalidatePreviousMousePosition();
        }
    } else {
        keysDown.push_back(code);
        if (activationKeysHeld()) {
            addDragMonitor();
            // Over a window left alone the chord is the user's own: it reaches that window.
            activated = !focusIsLeftAlone();
            showIcon(activated ? "Menulet_activated" : "Menulet_deactivated");
        }
    }
    if (event.modifierFlags == ModifierFlag::NonCoalesced) removeCode();
    desktop().setInputCaptured(isArmed());
}

}  // namespace tarno
