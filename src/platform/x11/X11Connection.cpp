// The connection to the X display: opening it, the atoms (interned in one batch), the extensions,
// and reading window properties.
// SPDX-License-Identifier: MIT
#include <cstring>

#include <poll.h>

#include <xcb/randr.h>
#include <xcb/xinerama.h>
#include <xcb/xinput.h>

#include "platform/Log.h"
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
    if (const char* trace = std::getenv("TARNO_X11_TRACE")) tracing = std::string(trace) == "1";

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
        {&Atoms::wmChangeState, "WM_CHANGE_STATE"},      {&Atoms::wmState, "WM_STATE"},
        {&Atoms::wmClientLeader, "WM_CLIENT_LEADER"},    {&Atoms::gtkFrameExtents, "_GTK_FRAME_EXTENTS"},
        {&Atoms::xsettingsSelection, xsettings.c_str()}, {&Atoms::xsettingsSettings, "_XSETTINGS_SETTINGS"},
        {&Atoms::instanceSelection, instance.c_str()},   {&Atoms::manager, "MANAGER"},
    };
    // All requests first, EWMH's among them, then all replies: one round trip for the lot.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [member, name] : names)
        cookies.push_back(xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(name)), name));
    xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(conn, &ewmh);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookies[i], nullptr));
        atoms.*names[i].first = reply ? reply->atom : XCB_NONE;
    }
    ewmhReady = ewmhCookies && xcb_ewmh_init_atoms_replies(&ewmh, ewmhCookies, nullptr);
}

xcb_atom_t X11Desktop::Impl::gtkWorkAreasAtom(std::uint32_t desktop) {
    if (auto known = gtkWorkAreaAtoms.find(desktop); known != gtkWorkAreaAtoms.end()) return known->second;
    const std::string name = "_GTK_WORKAREAS_D" + std::to_string(desktop);
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
    return gtkWorkAreaAtoms[desktop] = reply ? reply->atom : XCB_NONE;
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
    if (ewmhReady) xcb_ewmh_connection_wipe(&ewmh);
    if (conn) xcb_disconnect(conn);
}

// ------------------------------------------------------------------------------------------------
// Errors

namespace {

// The errors of a request on a window that is gone meanwhile: windows come and go at any time.
bool isVanishedWindow(const xcb_generic_error_t* error) {
    return error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE;
}

}  // namespace

void X11Desktop::Impl::reportError(const xcb_generic_error_t* error) const {
    if (!error || isVanishedWindow(error)) return;
    if (!reportedErrors.insert({error->major_code, error->error_code}).second) return;
    qCWarning(lcTarno, "the X server refused a request (request %d.%d, error %d)", error->major_code, error->minor_code,
              error->error_code);
}

void X11Desktop::Impl::takeError(xcb_generic_error_t* error) const {
    reportError(error);
    std::free(error);
}

bool X11Desktop::Impl::waitReadable(int timeoutMs) const {
    pollfd descriptor{xcb_get_file_descriptor(conn), POLLIN, 0};
    return ::poll(&descriptor, 1, std::max(0, timeoutMs)) > 0;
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
    takeError(error);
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

const X11Desktop::Impl::WindowManager& X11Desktop::Impl::windowManager() {
    // Kept only while the event loop hears of changes.
    if (wm.known && started) return wm;
    auto checkCookie = askProperty(root, ewmh._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW);
    auto supportedCookie = askProperty(root, ewmh._NET_SUPPORTED, XCB_ATOM_ATOM);
    auto rootsCookie = askProperty(root, ewmh._NET_VIRTUAL_ROOTS, XCB_ATOM_WINDOW);
    const auto checkValue = takeCardinals(checkCookie);
    const auto supported = takeCardinals(supportedCookie);
    const auto roots = takeCardinals(rootsCookie);
    const WindowManager before = wm;
    wm = {};
    wm.known = true;
    if (checkValue && !checkValue->empty() && (*checkValue)[0] != XCB_NONE) {
        // A stale property left by a window manager gone names a window that does not name itself.
        const auto self = windowProperty((*checkValue)[0], ewmh._NET_SUPPORTING_WM_CHECK);
        if (self && *self == (*checkValue)[0]) wm.check = *self;
    }
    if (supported) wm.supported.assign(supported->begin(), supported->end());
    // Asked at every window read and write: answered once here.
    const auto lists = [&](xcb_atom_t atom) {
        return std::find(wm.supported.begin(), wm.supported.end(), atom) != wm.supported.end();
    };
    wm.listsFrameExtents = lists(ewmh._NET_FRAME_EXTENTS);
    wm.listsMoveResize = lists(ewmh._NET_MOVERESIZE_WINDOW);
    if (roots) wm.virtualRoots.assign(roots->begin(), roots->end());
    // Another window manager may take requests in other ways: learn them again.
    if (before.known && before.check != wm.check) habits = {};
    return wm;
}

bool X11Desktop::Impl::waitForWindowManager(int timeoutMs) {
    const std::int64_t deadline = nowMs() + timeoutMs;
    // The root's properties say when one comes up; nothing is asked until then.
    selectEvents(root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_flush(conn);
    wm.known = false;
    while (!windowManager().check) {
        bool changed = false;
        while (!changed) {
            while (auto* event = xcb_poll_for_event(conn)) {
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    changed = changed || property->atom == ewmh._NET_SUPPORTING_WM_CHECK ||
                              property->atom == ewmh._NET_SUPPORTED;
                }
                std::free(event);
            }
            if (xcb_connection_has_error(conn)) return false;
            if (changed) break;
            const std::int64_t left = deadline - nowMs();
            if (left <= 0) return false;
            waitReadable(int(left));
        }
        wm.known = false;
    }
    return true;
}

}  // namespace tarno
