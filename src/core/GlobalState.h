// The process-wide state through which the subsystems talk, and its reset.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Geometry.h"

namespace tarno {

class StatusItem;
class DataStorageManager;
class SwipeManager;
class PreferencesDocument;
class AboutDocument;
class WelcomeDocument;

// The process-wide state through which the subsystems talk. Main thread only.
extern bool activated;                                  // the activation keys are all held
extern std::vector<std::uint16_t> keysDown;             // modifier codes held, in press order
extern std::vector<std::uint16_t> activationKeys;       // the chosen activation keys
extern std::vector<std::int64_t> pressedKeys;           // direction keys held while armed
extern std::optional<Point> previousMousePosition;      // last drag step's pointer location
extern std::int64_t deminimizeButton;                   // the reopen key: 8 (C), 12 (Q) or 14 (E)
extern bool maximizingEnabled;                          // a double-click may maximize
extern bool centeringEnabled;                           // a double-click may center
extern bool cyclesSizes;                                // the same arrow again makes a half 2/3, then 1/3
extern int gapPixels;                                   // room kept around snapped windows, 0 to 64
extern std::vector<std::string> leftAloneApplications;  // application ids the chord never arms over
StatusItem& statusItem();                               // created on first use
extern DataStorageManager* dataStorageManager;          // the one settings store
extern SwipeManager* sharedSwipeManager;                // the window-action object of the input side
extern std::shared_ptr<EventTap> eventTap;              // the keyboard and mouse-button tap
extern bool ownWindowOpen;                              // Preferences, About or Welcome is open
extern std::shared_ptr<PreferencesDocument> preferencesDocument;
extern std::shared_ptr<AboutDocument> aboutDocument;
extern std::shared_ptr<WelcomeDocument> welcomeDocument;

// The range of `gapPixels`.
inline constexpr int kSmallestGap = 0;
inline constexpr int kLargestGap = 64;

// Puts every variable back to its initial value; for a fresh simulated session.
void resetProcessState();

}  // namespace tarno
