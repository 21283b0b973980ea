// Adding the application to the programs started at login, or taking it out.
// SPDX-License-Identifier: MIT
#include "settings/LoginController.h"

#include "platform/Desktop.h"
#include "platform/Log.h"

namespace tarno {

// Answers whether the running program starts at login and changes that, working through the
// desktop's list of login items and keeping no state of its own. The query takes a snapshot and
// stops at the first matching entry that is switched on. Switching on is a single insert, while
// switching off goes through a snapshot entry by entry, so that one failure does not keep the rest
// from being dealt with.
LoginItems& LoginController::sharedFileList() {
    return desktop().loginItems();
}

std::vector<LoginItem> LoginController::loginItems() {
    return sharedFileList().snapshot();
}

bool LoginController::opensAtLogin() {
    for (const LoginItem& item : loginItems())
        if (item.isApplication && item.enabled) return true;
    return false;
}

bool LoginController::setOpensAtLogin(bool flag) {
    LoginItems& list = sharedFileList();
    QString problem;
    if (flag) {
        if (list.insertApplication(&problem)) return true;
        qCWarning(lcTarno, "cannot start TARNO at login: %s", qPrintable(problem));
        return false;
    }
    // Turns false only when a matching entry could be neither removed nor disabled. Entries
    // without a readable program are warned about but do not count against the result.
    bool allOff = true;
    for (const LoginItem& item : list.snapshot()) {
        if (!item.program) {
            qCWarning(lcTarno, "left the login entry %s alone: %s", qPrintable(item.location),
                      qPrintable(item.problem));
            continue;
        }
        if (!item.isApplication || !item.enabled) continue;
        // What TARNO wrote itself goes; what the user wrote stays, switched off, each line kept.
        if (item.ownEntry ? list.remove(item, &problem) : list.disable(item, &problem)) {
            if (!item.ownEntry)
                qCWarning(lcTarno,
                          "kept the login entry %s, which holds lines TARNO did not write, and switched it off "
                          "(Hidden=true)",
                          qPrintable(item.location));
            continue;
        }
        qCWarning(lcTarno, "cannot stop TARNO starting at login: %s", qPrintable(problem));
        allOff = false;
    }
    return allOff;
}

}  // namespace tarno
