// The process-wide state through which the subsystems talk, and its reset.
// SPDX-License-Identifier: MIT
#include "core/GlobalState.h"

#include "platform/Desktop.h"

namespace tarno {

// Defines the variables the subsystems share, with their starting values, and puts them back on
// request. Each starting value is given twice, here and in resetProcessState, and the two must
// agree, or a reset session starts differently from a new process.
bool activated = false;
std::vector<std::uint16_t> keysDown;
std::vector<std::uint16_t> activationKeys;
std::vector<std::int64_t> pressedKeys;
std::optional<Point> previousMousePosition;
std::int64_t deminimizeButton = KeyCode::C;
bool maximizingEnabled = true;
bool centeringEnabled = true;
bool cyclesSizes = false;
int gapPixels = 0;
std::vector<std::string> leftAloneApplications;
DataStorageManager* dataStorageManager = nullptr;
SwipeManager* sharedSwipeManager = nullptr;
std::shared_ptr<EventTap> eventTap;
bool ownWindowOpen = false;
std::shared_ptr<PreferencesDocument> preferencesDocument;
std::shared_ptr<AboutDocument> aboutDocument;
std::shared_ptr<WelcomeDocument> welcomeDocument;

// Asks the desktop at each call and keeps nothing here, so resetProcessState leaves the status
// item as it is.
StatusItem& statusItem() {
    return desktop().systemStatusItem();
}

void resetProcessState() {
    activated = false;
    keysDown.clear();
    activationKeys.clear();
    pressedKeys.clear();
    previousMousePosition.reset();
    deminimizeButton = KeyCode::C;
    maximizingEnabled = true;
    centeringEnabled = true;
    cyclesSizes = false;
    gapPixels = 0;
    leftAloneApplications.clear();
    // The raw pointers are only cleared, and nothing is deleted through them. The shared pointers
    // below give up this one reference, so an object held elsewhere lives on.
    dataStorageManager = nullptr;
    sharedSwipeManager = nullptr;
    eventTap.reset();
    ownWindowOpen = false;
    preferencesDocument.reset();
    aboutDocument.reset();
    welcomeDocument.reset();
}

}  // namespace tarno
