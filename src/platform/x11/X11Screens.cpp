// Screens: the monitors from RandR, or Xinerama heads where RandR reports one, primary first.
#include <xcb/randr.h>
#include <xcb/xinerama.h>

#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

std::vector<RootRect> X11Desktop::Impl::monitorRects() const {
    std::vector<RootRect> rects;
    int primaryIndex = 0;
    std::optional<xcb_randr_get_monitors_cookie_t> monitorsCookie;
    if (randr15) monitorsCookie = xcb_randr_get_monitors(conn, root, 1);
    std::optional<xcb_xinerama_is_active_cookie_t> xineramaCookie;
    if (haveXinerama) xineramaCookie = xcb_xinerama_is_active(conn);
    if (monitorsCookie) {
        Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(conn, *monitorsCookie, nullptr));
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                if (it.data->width == 0 || it.data->height == 0) continue;
                if (it.data->primary) primaryIndex = int(rects.size());
                rects.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
            }
        }
    }
    if (xineramaCookie && rects.size() > 1) xcb_discard_reply(conn, xineramaCookie->sequence);
    if (xineramaCookie && rects.size() <= 1) {
        // Servers that lay several heads out without RandR (Xephyr, nested servers) tell them through
        // Xinerama; the first head counts as the primary one.
        Reply<xcb_xinerama_is_active_reply_t> active(xcb_xinerama_is_active_reply(conn, *xineramaCookie, nullptr));
        if (active && active->state) {
            Reply<xcb_xinerama_query_screens_reply_t> heads(
                xcb_xinerama_query_screens_reply(conn, xcb_xinerama_query_screens(conn), nullptr));
            if (heads && xcb_xinerama_query_screens_screen_info_length(heads.get()) > 1) {
                rects.clear();
                primaryIndex = 0;
                for (auto it = xcb_xinerama_query_screens_screen_info_iterator(heads.get()); it.rem;
                     xcb_xinerama_screen_info_next(&it))
                    rects.push_back({it.data->x_org, it.data->y_org, it.data->width, it.data->height});
            }
        }
    }
    if (rects.empty()) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, root), &error));
        std::free(error);
        if (geometry) rects.push_back({0, 0, geometry->width, geometry->height});
    }
    if (primaryIndex > 0 && primaryIndex < int(rects.size())) {
        RootRect primary = rects[std::size_t(primaryIndex)];
        rects.erase(rects.begin() + primaryIndex);
        rects.insert(rects.begin(), primary);
    }
    return rects;
}

RootRect X11Desktop::Impl::primaryRect() const {
    auto rects = monitorRects();
    return rects.empty() ? RootRect{} : rects.front();
}

// The primary monitor for turning coordinates, read again after the monitors change.
RootRect X11Desktop::Impl::cachedPrimary() {
    if (!started || !primaryCacheValid) {
        primaryCache = primaryRect();
        primaryCacheValid = started;
    }
    return primaryCache;
}

}  // namespace tarno
