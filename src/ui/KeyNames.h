// The keys of the shortcuts as the desktop names them: the activation keys and the reopen letter.
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace tarno {

// The names of the activation keys, in list order, as the desktop names them (keys it does not
// name are left out): 55, 59 gives "⌘", "Ctrl" on the simulated desktop, "Super", "Ctrl" on X11.
QStringList activationKeyNames();

// The names joined as the desktop joins them: "⌘Ctrl", "Super+Ctrl".
QString activationKeyLabel();

// The letter that reopens the last minimized window: "E" for 14, "Q" for 12, else "C".
QString reopenKeyLabel();

}  // namespace tarno
