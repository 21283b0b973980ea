// Finds the application behind the desktop's delegate.
#include "ui/ApplicationControl.h"

#include "platform/Desktop.h"

namespace tarno {

ApplicationControl* applicationControl() {
    return hasDesktop() ? dynamic_cast<ApplicationControl*>(desktop().applicationDelegate()) : nullptr;
}

}  // namespace tarno
