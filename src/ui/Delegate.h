#pragma once

#include "app/AppDelegate.h"
#include "platform/Desktop.h"

namespace tarno {

// The application delegate, or null when no desktop is installed or its delegate is another class;
// the pages then skip what they would ask of it.
inline AppDelegate* delegateIfAny() {
    return hasDesktop() ? applicationDelegate() : nullptr;
}

}  // namespace tarno
