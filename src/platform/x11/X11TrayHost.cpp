// The XEmbed tray host: who holds the system tray selection of this screen, followed as hosts come
// and go, so that the tray icon is offered again to each new one.
// SPDX-License-Identifier: MIT
#include <cstring>

#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

void X11Desktop::Impl::watchTrayHost(std::function<void()> changed) {
    if (!conn) return;
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber);
    const char* manager = "MANAGER";
    auto selectionCookie = xcb_intern_atom(conn, 0, std::uint16_t(selection.size()), selection.c_str());
    auto managerCookie = xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(manager)), manager);
    Reply<xcb_intern_atom_reply_t> selectionReply(xcb_intern_atom_reply(conn, selectionCookie, nullptr));
    Reply<xcb_intern_atom_reply_t> managerReply(xcb_intern_atom_reply(conn, managerCookie, nullptr));
    traySelection = selectionReply ? selectionReply->atom : XCB_NONE;
    managerAtom = managerReply ? managerReply->atom : XCB_NONE;
    trayHostChanged = std::move(changed);
    followTrayOwner();
}

void X11Desktop::Impl::followTrayOwner() {
    if (traySelection == XCB_NONE) return;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, traySelection), nullptr));
    trayOwner = owner ? owner->owner : XCB_NONE;
    // The host's end is its window's end.
    if (trayOwner != XCB_NONE) {
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn, trayOwner, XCB_CW_EVENT_MASK, &events);
        xcb_flush(conn);
    }
}

bool X11Desktop::Impl::handleTrayHostEvent(xcb_generic_event_t* event) {
    if (traySelection == XCB_NONE) return false;
    const int type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        // A new host announces itself to every client with a MANAGER message on the root window.
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->window != root || message->type != managerAtom || message->data.data32[1] != traySelection)
            return false;
        followTrayOwner();
        if (trayHostChanged) trayHostChanged();
        return true;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (trayOwner == XCB_NONE || destroyed->window != trayOwner) return false;
        followTrayOwner();
        if (trayHostChanged) trayHostChanged();
        return true;
    }
    return false;
}

}  // namespace tarno
