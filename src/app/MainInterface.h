// Builds the status menu from the main interface file and connects it to the delegate.
// SPDX-License-Identifier: MIT
#pragma once

namespace tarno {

class AppDelegate;

// Builds the status menu from the main interface file (":/MainMenu.json") and connects the
// delegate's seventeen references and the items' actions. Gives false, with a line on standard
// error, when the file is missing or a reference stays unconnected.
bool loadMainInterface(AppDelegate& delegate);

}  // namespace tarno
