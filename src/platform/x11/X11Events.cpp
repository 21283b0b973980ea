// The one dispatcher of the X11 desktop's events: to every part that wants each one.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Events.h"

#include "platform/x11/X11Connection.h"

namespace tarno::x11 {

void EventDispatcher::want(EventPart& part, std::initializer_list<int> types) {
    for (const int type : types)
        if (type > 0 && type < int(parts_.size())) parts_[std::size_t(type)].push_back(&part);
}

void EventDispatcher::dispatch(const xcb_generic_event_t* event) {
    const int type = event->response_type & 0x7f;
    if (type == 0) {
        connection_.report(reinterpret_cast<const xcb_generic_error_t*>(event));
        return;
    }
    for (EventPart* part : parts_[std::size_t(type)]) part->handle(event);
}

}  // namespace tarno::x11
