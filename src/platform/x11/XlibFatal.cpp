// Xlib's fatal I/O error, said in TARNO's words: Xlib would print its own lines and exit.
// SPDX-License-Identifier: MIT
#include "platform/x11/XlibFatal.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

// After Qt's headers: Xlib's macros (None, Bool, Status) would break them.
#include <X11/Xlib.h>

namespace tarno::x11 {

namespace {

int onLostDisplay(Display*) {
    const char* display = std::getenv("DISPLAY");
    qCWarning(lcTarno, "the X display \"%s\" closed the connection", display ? display : "");
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void sayLostDisplayInTarnosWords() {
    XSetIOErrorHandler(onLostDisplay);
}

}  // namespace tarno::x11
