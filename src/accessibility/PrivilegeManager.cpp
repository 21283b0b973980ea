// Asks for accessibility access, with the alert that explains how to give it.
// SPDX-License-Identifier: MIT
#include "accessibility/PrivilegeManager.h"

#include "platform/Desktop.h"

namespace tarno {

bool PrivilegeManager::acquirePrivileges() {
    const bool trusted = desktop().isProcessTrusted(true);
    if (trusted) return true;

    desktop().activateIgnoringOtherApps();
    // The desktop says what it lacks and what to do, in its own words.
    const PermissionAlertText words = desktop().permissionAlertText();
    const int response = desktop().runModalAlert(words.messageText, words.informativeText);
    if (response == 0) {
        if (!desktop().isProcessTrusted(true)) {
            desktop().terminate(this);
        } else {
            setHasPrivileges(true);
        }
    }
    return trusted;
}

}  // namespace tarno
