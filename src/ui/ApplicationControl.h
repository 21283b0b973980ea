// What the pages and the window family ask of the application: its windows and its menu items.
// SPDX-License-Identifier: MIT
#pragma once

namespace tarno {

// The application delegate implements this; the pages and windows reach the application through
// it, so that they never depend on the delegate itself.
class ApplicationControl {
public:
    // Lets the Preferences and About items be chosen (true) or not while a window of ours is open.
    virtual void toggleShowMenuItems(bool flag) = 0;
    // Writes the menu's labels again from the current activation keys and settings.
    virtual void updateActivationKeyLabel() = 0;
    virtual void updateShortCutLabels() = 0;
    virtual void openWelcomeWindowAndDoc() = 0;
    virtual void closeWelcome() = 0;
    virtual void closeAbout() = 0;

protected:
    ~ApplicationControl() = default;
};

// The application as the desktop holds it, or null when no desktop is installed or its delegate
// is not one; the pages then skip what they would ask of it.
ApplicationControl* applicationControl();

}  // namespace tarno
