// The connection to the X display: opening it, the atoms (interned in one batch), the extensions,
// and reading window properties.
#include <cstring>

#include <xcb/randr.h>
#include <xcb/xinerama.h>
#include <xcb/xinput.h>

#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

void X11Desktop::Impl::open() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (wayland && *wayland)
            connectionError =
                "tarno: this Wayland session offers no X11 display (DISPLAY is not set); "
                "TARNO needs an X11 desktop";
        else
            connectionError = "tarno: no X display: DISPLAY is not set";
        return;
    }
    displayName = display;
    conn = xcb_connect(display, &screenNumber);
    if (!conn || xcb_connection_has_error(conn)) {
        connectionError = "tarno: cannot open the X display \"" + displayName + "\"";
        if (conn) xcb_disconnect(conn);
        conn = nullptr;
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(conn);
    auto it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        connectionError = "tarno: the X display \"" + displayName + "\" has no screen " + std::to_string(screenNumber);
        xcb_disconnect(conn);
        conn = nullptr;
        return;
    }
    root = it.data->root;

    internAtoms();

    // XInput 2.2: the version this process speaks decides how raw events and grabs meet.
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_input_id); ext && ext->present) {
        xiOpcode = ext->major_opcode;
        Reply<xcb_input_xi_query_version_reply_t> version(
            xcb_input_xi_query_version_reply(conn, xcb_input_xi_query_version(conn, 2, 2), nullptr));
        if (version) {
            xiMajor = version->major_version;
            xiMinor = version->minor_version;
        }
    }
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_randr_id); ext && ext->present) {
        Reply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(conn, xcb_randr_query_version(conn, 1, 5), nullptr));
        haveRandr = version != nullptr;
        randr15 = version && (version->major_version > 1 || version->minor_version >= 5);
        randrEventBase = ext->first_event;
    }
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_xinerama_id); ext && ext->present) haveXinerama = true;
}

void X11Desktop::Impl::internAtoms() {
    const std::string xsettings = "_XSETTINGS_S" + std::to_string(screenNumber);
    const std::string instance = "_TARNO_INSTANCE_S" + std::to_string(screenNumber);
    const std::pair<xcb_atom_t Atoms::*, const char*> names[] = {
        {&Atoms::netActiveWindow, "_NET_ACTIVE_WINDOW"},
        {&Atoms::netWmPid, "_NET_WM_PID"},
        {&Atoms::netFrameExtents, "_NET_FRAME_EXTENTS"},
        {&Atoms::netMoveResizeWindow, "_NET_MOVERESIZE_WINDOW"},
        {&Atoms::netWmState, "_NET_WM_STATE"},
        {&Atoms::netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
        {&Atoms::netWmStateMaximizedVert, "_NET_WM_STATE_MAXIMIZED_VERT"},
        {&Atoms::netWmStateMaximizedHorz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
        {&Atoms::netWmStateFullscreen, "_NET_WM_STATE_FULLSCREEN"},
        {&Atoms::netSupported, "_NET_SUPPORTED"},
        {&Atoms::netSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
        {&Atoms::netClientListStacking, "_NET_CLIENT_LIST_STACKING"},
        {&Atoms::netClientList, "_NET_CLIENT_LIST"},
        {&Atoms::wmChangeState, "WM_CHANGE_STATE"},
        {&Atoms::wmState, "WM_STATE"},
        {&Atoms::wmClientLeader, "WM_CLIENT_LEADER"},
        {&Atoms::xsettingsSelection, xsettings.c_str()},
        {&Atoms::xsettingsSettings, "_XSETTINGS_SETTINGS"},
        {&Atoms::instanceSelection, instance.c_str()},
    };
    // All requests first, then all replies: one round trip for the lot.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [member, name] : names)
        cookies.push_back(xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(name)), name));
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookies[i], nullptr));
        atoms.*names[i].first = reply ? reply->atom : XCB_NONE;
    }
    atoms.wmHints = XCB_ATOM_WM_HINTS;
}

X11Desktop::Impl::~Impl() {
    {
        std::lock_guard lock(watchdogMutex);
        watchdogStop = true;
    }
    watchdogWake.notify_all();
    if (watchdog.joinable()) watchdog.join();
    // The Qt objects may outlive the application object at exit; they are left to the process end.
    (void)notifier.release();
    (void)heartbeatTimer.release();
    if (conn) xcb_disconnect(conn);
}

// ------------------------------------------------------------------------------------------------
// Properties

std::optional<std::vector<std::uint32_t>> X11Desktop::Impl::cardinals(xcb_window_t window, xcb_atom_t property,
                                                                      xcb_atom_t type) const {
    return takeCardinals(askProperty(window, property, type));
}

std::optional<std::vector<std::uint32_t>> X11Desktop::Impl::takeCardinals(xcb_get_property_cookie_t cookie) const {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn, cookie, &error));
    std::free(error);
    if (!reply || reply->format != 32 || reply->type == XCB_NONE) return std::nullopt;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(data, data + count);
}

std::optional<xcb_window_t> X11Desktop::Impl::windowProperty(xcb_window_t window, xcb_atom_t property) const {
    auto values = cardinals(window, property, XCB_ATOM_WINDOW);
    if (!values || values->empty() || (*values)[0] == XCB_NONE) return std::nullopt;
    return (*values)[0];
}

bool X11Desktop::Impl::wmSupports(xcb_atom_t atom) const {
    auto supported = started ? supportedCache : std::nullopt;
    if (!supported) {
        supported = cardinals(root, atoms.netSupported, XCB_ATOM_ATOM);
        if (!supported) return false;
        if (started) supportedCache = supported;
    }
    for (auto a : *supported)
        if (a == atom) return true;
    return false;
}

std::optional<xcb_window_t> X11Desktop::Impl::supportingWmWindow() const {
    auto check = windowProperty(root, atoms.netSupportingWmCheck);
    if (!check) return std::nullopt;
    auto self = windowProperty(*check, atoms.netSupportingWmCheck);
    if (!self || *self != *check) return std::nullopt;  // a stale property left by a window manager gone
    return check;
}

}  // namespace tarno
