// Puts the program together: the application delegate, its menu and the storyboard's classes.
// SPDX-License-Identifier: MIT
#pragma once

namespace tarno {

class AppDelegate;
class Desktop;

// Makes the application delegate on the desktop and loads the main interface file into it.
AppDelegate* createApplication(Desktop& desktop);

// Creates the application and runs start-up. On the real desktop this returns only when the
// process ends.
AppDelegate* launchApplication(Desktop& desktop);

}  // namespace tarno
