// What a later launch asks of the TARNO that runs, what that TARNO does with it, and what the
// later launch then says.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>

#include "platform/Desktop.h"
#include "platform/Instance.h"

namespace tarno {

// In the TARNO that runs: opens the window asked for as its menu line does, or, while one of its
// windows is open (the menu lines are off), brings that one to the front when `mayBringForward`.
// Says at once what happens; it happens from the event loop.
InstanceAnswer openAsAsked(Desktop& desktop, InstanceRequest request, bool mayBringForward);

// In the later launch: what the TARNO that runs did, in words, and whether it is what was asked.
std::pair<std::string, bool> whatHappened(InstanceRequest request, const InstanceAnswer& answer);

}  // namespace tarno
