// Reading an event's integer fields.
// SPDX-License-Identifier: MIT
#include "platform/Events.h"

namespace tarno {

std::int64_t eventGetIntegerValueField(const Event* event, EventField field) {
    if (!event) return 0;
    switch (field) {
        case EventField::MouseEventClickState:
            return event->clickState;
        case EventField::KeyboardEventKeycode:
            return event->keyCode;
        case EventField::ScrollWheelEventDeltaAxis1:
            return event->scrollDelta;
    }
    return 0;
}

}  // namespace tarno
