// Puts the program together: the application delegate, its menu and the storyboard's classes.
// SPDX-License-Identifier: MIT
#include "program/ApplicationMain.h"

#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "core/Stop.h"
#include "platform/Desktop.h"
#include "program/StoryboardClasses.h"

namespace tarno {

AppDelegate* createApplication(Desktop& d) {
    registerStoryboardClasses();
    // The interface file creates the one delegate and its menu; they live as long as the process.
    auto* delegate = new AppDelegate();
    d.setApplicationDelegate(delegate);
    if (!loadMainInterface(*delegate)) stopTarno("the status menu cannot be built");
    return delegate;
}

AppDelegate* launchApplication(Desktop& d) {
    AppDelegate* delegate = createApplication(d);
    delegate->applicationDidFinishLaunching(nullptr);
    return delegate;
}

}  // namespace tarno
