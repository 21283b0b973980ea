// When the display goes under Qt's own Xlib connection: TARNO's one line, not Xlib's.
// SPDX-License-Identifier: MIT
#pragma once

namespace tarno::x11 {

// Makes a lost display, noticed by any Xlib connection of this process, end TARNO with status 1
// and the same one line its own connection says.
void sayLostDisplayInTarnosWords();

}  // namespace tarno::x11
