// The XEmbed tray host: who holds the system tray selection of this screen, followed as hosts come
// and go, so that the tray icon is offered again to each new one.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11TrayHost.h"

namespace tarno::x11 {

TrayWatcher::TrayWatcher(X11Connection& connection, EventDispatcher& events) : x_(connection) {
    events.want(*this, {XCB_CLIENT_MESSAGE, XCB_DESTROY_NOTIFY});
}

void TrayWatcher::watch(std::function<void()> changed) {
    if (!x_.conn()) return;
    watching_ = x_.atoms().traySelection != XCB_NONE;
    changed_ = std::move(changed);
    followOwner();
}

void TrayWatcher::followOwner() {
    const xcb_window_t before = owner_;
    owner_ = x_.selectionOwner(x_.atoms().traySelection);
    // The host's end is its window's end; what others want of that window stays selected.
    if (before != XCB_NONE && before != owner_) x_.select(before, Interest::TrayHost, 0);
    if (owner_ != XCB_NONE) {
        x_.select(owner_, Interest::TrayHost, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        xcb_flush(x_.conn());
    }
}

void TrayWatcher::handle(const xcb_generic_event_t* event) {
    if (!watching_) return;
    const int type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        // A new host announces itself to every client with a MANAGER message on the root window.
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->window != x_.root() || message->type != x_.ewmh().MANAGER ||
            message->data.data32[1] != x_.atoms().traySelection)
            return;
    } else if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (owner_ == XCB_NONE || destroyed->window != owner_) return;
        owner_ = XCB_NONE;  // gone, with what was selected on it
    } else {
        return;
    }
    followOwner();
    if (changed_) changed_();
}

}  // namespace tarno::x11
