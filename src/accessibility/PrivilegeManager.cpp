// Asks for accessibility access, with the alert that explains how to give it.
// SPDX-License-Identifier: MIT
#include "accessibility/PrivilegeManager.h"

#include "platform/Desktop.h"

namespace tarno {

bool PrivilegeManager::acquirePrivileges() {
    const bool trusted = desktop().isProcessTrusted(true);
    if (trusted) return true;

    desktop().activateIgnoringOtherApps();
    const int response =
        desktop().runModalAlert(QStringLiteral("Enable Tarno Using Accessibility feature"),
                                QStringLiteral("Once you have enabled Tarno in System Preferences->Security and "
                                               "Privacy -> Privacy, click OK."));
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
