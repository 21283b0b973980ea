// The single instance: one TARNO per X display, held as a selection owned by a window of its own.
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

bool X11Desktop::claimInstance(std::string& error) {
    if (!d->conn) {
        error = d->connectionError;
        return false;
    }
    xcb_connection_t* c = d->conn;
    d->ownWindow = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, 0, d->ownWindow, d->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_grab_server(c);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, d->atoms.instanceSelection), nullptr));
    const bool taken = owner && owner->owner != XCB_NONE;
    if (!taken) xcb_set_selection_owner(c, d->ownWindow, d->atoms.instanceSelection, XCB_CURRENT_TIME);
    xcb_ungrab_server(c);
    xcb_flush(c);
    if (taken) {
        error = "tarno: TARNO already runs on the X display \"" + d->displayName + "\"";
        return false;
    }
    Reply<xcb_get_selection_owner_reply_t> check(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, d->atoms.instanceSelection), nullptr));
    if (!check || check->owner != d->ownWindow) {
        error = "tarno: TARNO already runs on the X display \"" + d->displayName + "\"";
        return false;
    }
    return true;
}

}  // namespace tarno
