// Adding the application to the programs started at login, or taking it out.
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/LoginItems.h"

namespace tarno {

// Adds the application to the login items or takes it out. Class-level operations only.
class LoginController {
public:
    LoginController() = delete;

    // The desktop's list of login items.
    static LoginItems& sharedFileList();
    // True: makes TARNO's own entry start the running program (written, or switched on again with
    // the user's lines kept). False: of the entries that start the running program, whatever their
    // name, removes those TARNO wrote itself and switches the others off (each said in one line),
    // so that nothing the user wrote is lost; entries that cannot be read are left alone. Gives
    // whether that worked; when it did not, one line on standard error says why.
    static bool setOpensAtLogin(bool flag);
    // Whether an entry that is switched on starts the running program at login.
    static bool opensAtLogin();

    // Every entry of the list, by name.
    static std::vector<LoginItem> loginItems();
};

}  // namespace tarno
