// Whether TARNO's own windows can open in a Wayland session served through a compositor's agent.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace tarno {

// Qt ends the process, with words of its own, when no platform it is given can open; so before
// TARNO makes its application: the line that says why its windows cannot open here and what to do,
// or nothing when they can (on Xwayland through DISPLAY, or on Qt's Wayland platform).
std::optional<std::string> whyWindowsCannotOpenInSession();

}  // namespace tarno
