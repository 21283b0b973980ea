// Screens: the monitors from RandR, or Xinerama heads where RandR reports one, primary first, and
// the part of each that panels leave free; all kept until the server says they changed.
// SPDX-License-Identifier: MIT
#include <xcb/randr.h>
#include <xcb/xcbext.h>
#include <xcb/xinerama.h>

#include "platform/Log.h"
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace {

// RandR's monitors as listed, and which of them is the primary one.
std::vector<RootRect> monitorsIn(const xcb_randr_get_monitors_reply_t* reply, int* primaryIndex) {
    std::vector<RootRect> rects;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        if (it.data->width == 0 || it.data->height == 0) continue;
        if (it.data->primary && primaryIndex) *primaryIndex = int(rects.size());
        rects.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
    }
    return rects;
}

}  // namespace

std::vector<RootRect> X11Desktop::Impl::readMonitors() {
    std::vector<RootRect> rects;
    int primaryIndex = 0;
    // Every question first, then the answers.
    std::optional<xcb_randr_get_monitors_cookie_t> monitorsCookie;
    if (randr15) monitorsCookie = xcb_randr_get_monitors(conn, root, 1);
    std::optional<xcb_xinerama_is_active_cookie_t> xineramaCookie;
    std::optional<xcb_xinerama_query_screens_cookie_t> headsCookie;
    if (haveXinerama) {
        xineramaCookie = xcb_xinerama_is_active(conn);
        headsCookie = xcb_xinerama_query_screens(conn);
    }
    auto geometryCookie = xcb_get_geometry(conn, root);
    if (monitorsCookie) {
        Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(conn, *monitorsCookie, nullptr));
        if (reply) rects = monitorsIn(reply.get(), &primaryIndex);
        screenState.randrMonitors = rects;
    }
    if (xineramaCookie) {
        // Servers that lay several heads out without RandR (Xephyr, nested servers) tell them through
        // Xinerama; the first head counts as the primary one.
        Reply<xcb_xinerama_is_active_reply_t> active(xcb_xinerama_is_active_reply(conn, *xineramaCookie, nullptr));
        Reply<xcb_xinerama_query_screens_reply_t> heads(xcb_xinerama_query_screens_reply(conn, *headsCookie, nullptr));
        if (rects.size() <= 1 && active && active->state && heads &&
            xcb_xinerama_query_screens_screen_info_length(heads.get()) > 1) {
            rects.clear();
            primaryIndex = 0;
            for (auto it = xcb_xinerama_query_screens_screen_info_iterator(heads.get()); it.rem;
                 xcb_xinerama_screen_info_next(&it))
                rects.push_back({it.data->x_org, it.data->y_org, it.data->width, it.data->height});
        }
    }
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, &error));
    takeError(error);
    if (geometry) {
        screenState.rootWidth = geometry->width;
        screenState.rootHeight = geometry->height;
    }
    if (rects.empty() && geometry) rects.push_back({0, 0, geometry->width, geometry->height});
    if (primaryIndex > 0 && primaryIndex < int(rects.size())) {
        RootRect primary = rects[std::size_t(primaryIndex)];
        rects.erase(rects.begin() + primaryIndex);
        rects.insert(rects.begin(), primary);
    }
    return rects;
}

void X11Desktop::Impl::askMonitorsAgain() {
    if (!randr15 || !started || screenState.monitorsCheck) return;
    screenState.monitorsCheck = xcb_randr_get_monitors(conn, root, 1);
    xcb_flush(conn);
}

void X11Desktop::Impl::takeMonitorsAnswer() {
    auto& check = screenState.monitorsCheck;
    if (!check) return;
    // Only an answer already here: a snap waits for none.
    void* answer = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(conn, check->sequence, &answer, &error)) return;
    check.reset();
    takeError(error);
    Reply<xcb_randr_get_monitors_reply_t> reply(static_cast<xcb_randr_get_monitors_reply_t*>(answer));
    if (reply && monitorsIn(reply.get(), nullptr) != screenState.randrMonitors) {
        if (tracing) qCWarning(lcTarno, "x11: the monitors changed unannounced");
        screenState.monitorsKnown = false;
    }
}

RootRect X11Desktop::Impl::freeAreaFor(const RootRect& target) {
    ensureFreeAreas();
    auto held = monitorHolding(target, screenState.monitors);
    if (!held) {
        // On no monitor known: perhaps on none the server still reports. Read them again.
        screenState.monitorsKnown = false;
        ensureFreeAreas();
        held = monitorNearest(target, screenState.monitors);
    }
    if (!held || *held >= screenState.free.size()) return target;
    return screenState.free[*held];
}

void X11Desktop::Impl::ensureMonitors() {
    takeMonitorsAnswer();
    if (screenState.monitorsKnown && started) return;
    screenState.monitors = readMonitors();
    screenState.monitorsKnown = true;
    screenState.freeKnown = false;
}

namespace {

std::optional<Strut> strutFrom(const std::optional<std::vector<std::uint32_t>>& partial,
                               const std::optional<std::vector<std::uint32_t>>& plain, int rootWidth, int rootHeight) {
    if (partial && partial->size() >= 12) {
        const auto v = [&](std::size_t i) { return cardinalLength((*partial)[i]); };
        Strut s;
        s.left = v(0), s.right = v(1), s.top = v(2), s.bottom = v(3);
        s.leftStartY = v(4), s.leftEndY = v(5), s.rightStartY = v(6), s.rightEndY = v(7);
        s.topStartX = v(8), s.topEndX = v(9), s.bottomStartX = v(10), s.bottomEndX = v(11);
        return s;
    }
    if (plain && plain->size() >= 4) {
        const auto v = [&](std::size_t i) { return cardinalLength((*plain)[i]); };
        return fullLengthStrut(v(0), v(1), v(2), v(3), rootWidth, rootHeight);
    }
    return std::nullopt;
}

std::vector<RootRect> rectsFrom(const std::optional<std::vector<std::uint32_t>>& values, std::size_t first,
                                std::size_t count) {
    std::vector<RootRect> rects;
    if (!values) return rects;
    for (std::size_t i = first; i + 3 < values->size() && rects.size() < count; i += 4)
        rects.push_back({cardinalLength((*values)[i]), cardinalLength((*values)[i + 1]),
                         cardinalLength((*values)[i + 2]), cardinalLength((*values)[i + 3])});
    return rects;
}

}  // namespace

void X11Desktop::Impl::ensureFreeAreas() {
    ensureMonitors();
    if (screenState.freeKnown && started) return;
    auto& st = screenState;
    // The clients whose struts count: those the window manager lists, each followed from now on.
    // Some window managers fill one list late or leave a dock out of it: both lists count.
    auto clientsCookie = askProperty(root, ewmh._NET_CLIENT_LIST, XCB_ATOM_WINDOW);
    auto stackingCookie = askProperty(root, ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW);
    auto desktopCookie = askProperty(root, ewmh._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL);
    auto workAreaCookie = askProperty(root, ewmh._NET_WORKAREA, XCB_ATOM_CARDINAL);
    auto clients = takeCardinals(clientsCookie);
    if (const auto stacking = takeCardinals(stackingCookie)) {
        if (!clients) clients.emplace();
        for (std::uint32_t window : *stacking)
            if (std::find(clients->begin(), clients->end(), window) == clients->end()) clients->push_back(window);
    }
    const auto desktopValue = takeCardinals(desktopCookie);
    const auto workArea = takeCardinals(workAreaCookie);
    const std::uint32_t desktop = desktopValue && !desktopValue->empty() ? (*desktopValue)[0] : 0;
    const xcb_atom_t gtkAtom = gtkWorkAreasAtom(desktop);
    auto gtkCookie = askProperty(root, gtkAtom, XCB_ATOM_CARDINAL);

    std::map<xcb_window_t, std::optional<Strut>> struts;
    std::vector<std::pair<xcb_window_t, std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>>> asked;
    if (clients)
        for (xcb_window_t client : *clients) {
            if (auto known = st.struts.find(client); known != st.struts.end() && st.clientsKnown) {
                struts[client] = known->second;
                continue;
            }
            selectEvents(client, XCB_EVENT_MASK_PROPERTY_CHANGE);
            asked.push_back({client,
                             {askProperty(client, ewmh._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL),
                              askProperty(client, ewmh._NET_WM_STRUT, XCB_ATOM_CARDINAL)}});
        }
    const auto gtkAreas = takeCardinals(gtkCookie);
    for (const auto& [client, cookies] : asked) {
        const auto partial = takeCardinals(cookies.first);
        const auto plain = takeCardinals(cookies.second);
        struts[client] = strutFrom(partial, plain, st.rootWidth, st.rootHeight);
    }
    st.struts = std::move(struts);
    st.clientsKnown = true;

    std::vector<Strut> reserved;
    for (const auto& [client, strut] : st.struts)
        if (strut) reserved.push_back(*strut);
    const auto gtkRects = rectsFrom(gtkAreas, 0, SIZE_MAX);
    const auto workRects = rectsFrom(workArea, std::size_t(desktop) * 4, 1);
    st.free.clear();
    for (const RootRect& monitor : st.monitors) {
        if (!reserved.empty())
            st.free.push_back(freeAreaFromStruts(monitor, reserved, st.rootWidth, st.rootHeight));
        else if (!gtkRects.empty())
            st.free.push_back(freeAreaFromWorkAreas(monitor, gtkRects));
        else
            st.free.push_back(freeAreaFromWorkAreas(monitor, workRects));
    }
    st.freeKnown = true;
}

}  // namespace tarno
