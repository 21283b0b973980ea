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
    // True: adds an entry starting the running program. False: removes every entry whose program
    // is the running program, whatever its name; entries that cannot be read are left alone.
    // Gives whether that worked; when it did not, one line on standard error says why.
    static bool setOpensAtLogin(bool flag);
    static bool opensAtLogin();

    // Every entry of the list, by name.
    static std::vector<LoginItem> loginItems();
};

}  // namespace tarno
