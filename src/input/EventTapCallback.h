// The event tap's dispatcher: what each key and click does while armed.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "platform/Events.h"

namespace tarno {

// The keyboard and click dispatcher: gives the event back to pass it on, or nullptr to swallow it.
Event* eventTapCallback(EventTapProxy* proxy, EventType type, Event* event, void* userInfo);

// What the dispatcher decides for one event, without the log line every event gets.
Event* dispatchTapEvent(EventType type, Event* event);

// The position a list of held direction keys asks for, if any.
std::optional<const char*> positionForPressedKeys(const std::vector<std::int64_t>& keys);

}  // namespace tarno
