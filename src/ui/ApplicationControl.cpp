// Finds the application behind the desktop's delegate.
// SPDX-License-Identifier: MIT
#include "ui/ApplicationControl.h"

#include "platform/Desktop.h"

namespace tarno {

ApplicationControl* applicationControl() {
    return hasDesktop() ? dynamic_cast<ApplicationControl*>(desktop().applicationDelegate()) : nullptr;
}

}  // namespace tarno
