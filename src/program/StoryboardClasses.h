// What the storyboard needs from the program: the classes its scenes name and the words its texts hold.
// SPDX-License-Identifier: MIT
#pragma once

namespace tarno {

// Registers the view and controller classes and the words "{keys}" and "{reopen}" with the
// storyboard. Runs once however often it is called; every program calls it before the first scene
// is built (making the application does).
void registerStoryboardClasses();

}  // namespace tarno
