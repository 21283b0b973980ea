// Screens: the monitors from RandR, or Xinerama heads where RandR reports one, primary first, and
// the part of each that panels leave free; all kept until the server says they changed.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Screens.h"

#include <algorithm>

#include <xcb/xinerama.h>

#include "platform/Log.h"

namespace tarno::x11 {

namespace {

// RandR's monitors as listed, and which of them is the primary one.
std::vector<RootRect> monitorsIn(const xcb_randr_get_monitors_reply_t* reply, int* primaryIndex) {
    std::vector<RootRect> rects;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        if (it.data->width == 0 || it.data->height == 0) continue;
        // The index counts the rects kept so far, not the monitors listed: with an empty monitor
        // first and the primary one second, it is 0. Where none is marked primary, the caller's
        // value stays.
        if (it.data->primary && primaryIndex) *primaryIndex = int(rects.size());
        rects.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
    }
    return rects;
}

}  // namespace

ScreenCache::ScreenCache(X11Connection& connection, EventDispatcher& events) : x_(connection), events_(events) {
    events_.want(*this, {XCB_PROPERTY_NOTIFY, XCB_DESTROY_NOTIFY});
    // RandR's event numbers start at a base the server assigns, so they can be asked for only
    // where the extension is present. handle() takes whatever is neither a property nor a destroy
    // notice for one of these two.
    if (x_.hasRandr())
        events_.want(*this,
                     {x_.randrEventBase() + XCB_RANDR_SCREEN_CHANGE_NOTIFY, x_.randrEventBase() + XCB_RANDR_NOTIFY});
}

void ScreenCache::setUp() {
    readScanOuts();
    if (x_.hasRandr())
        xcb_randr_select_input(x_.conn(), x_.root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
}

// Tries three sources in turn: RandR's monitors, Xinerama's heads where RandR gave one monitor or
// none, and at last the whole root window as a single monitor. Also refreshes the root size, which
// the strut arithmetic uses. The list is empty only when all three fail.
std::vector<RootRect> ScreenCache::readMonitors() {
    xcb_connection_t* c = x_.conn();
    std::vector<RootRect> rects;
    int primaryIndex = 0;
    // Every question first, then the answers.
    X11Connection::Asked<xcb_randr_get_monitors_cookie_t> monitorsAsked;
    // The monitor list came with RandR 1.5, hence the narrower test than hasRandr(); the 1 asks
    // for active monitors only.
    if (x_.hasRandr15()) monitorsAsked = x_.ask(xcb_randr_get_monitors(c, x_.root(), 1));
    X11Connection::Asked<xcb_xinerama_is_active_cookie_t> xineramaAsked;
    X11Connection::Asked<xcb_xinerama_query_screens_cookie_t> headsAsked;
    if (x_.hasXinerama()) {
        xineramaAsked = x_.ask(xcb_xinerama_is_active(c));
        headsAsked = x_.ask(xcb_xinerama_query_screens(c));
    }
    auto geometryAsked = x_.ask(xcb_get_geometry(c, x_.root()));
    if (monitorsAsked) {
        if (const auto reply = monitorsAsked.take(xcb_randr_get_monitors_reply))
            rects = monitorsIn(reply.get(), &primaryIndex);
        // Kept in RandR's own order, before Xinerama may replace the list and before the primary
        // one moves to the front, so that takeMonitorsAnswer() can compare a later answer with it
        // directly. A failed reply leaves it empty.
        randrMonitors_ = rects;
    }
    if (xineramaAsked) {
        // Servers that lay several heads out without RandR (Xephyr, nested servers) tell them through
        // Xinerama; the first head counts as the primary one.
        const auto active = xineramaAsked.take(xcb_xinerama_is_active_reply);
        const auto heads = headsAsked.take(xcb_xinerama_query_screens_reply);
        if (rects.size() <= 1 && active && active->state && heads &&
            xcb_xinerama_query_screens_screen_info_length(heads.get()) > 1) {
            rects.clear();
            primaryIndex = 0;
            for (auto it = xcb_xinerama_query_screens_screen_info_iterator(heads.get()); it.rem;
                 xcb_xinerama_screen_info_next(&it))
                rects.push_back({it.data->x_org, it.data->y_org, it.data->width, it.data->height});
        }
    }
    const auto geometry = geometryAsked.take(xcb_get_geometry_reply);
    // When this reply fails, the root size read last time stays in use.
    if (geometry) {
        rootWidth_ = geometry->width;
        rootHeight_ = geometry->height;
    }
    if (rects.empty() && geometry) rects.push_back({0, 0, geometry->width, geometry->height});
    // Moves the primary monitor to the front and keeps the others in order: with index 2, A B C
    // becomes C A B. Index 0 needs no move.
    if (primaryIndex > 0 && primaryIndex < int(rects.size())) {
        RootRect primary = rects[std::size_t(primaryIndex)];
        rects.erase(rects.begin() + primaryIndex);
        rects.insert(rects.begin(), primary);
    }
    return rects;
}

// Sends the question without waiting; takeMonitorsAnswer() collects the reply at the next use of
// the cache. Nothing is asked while an earlier question is pending, nor while events aren't
// listened to, when ensureMonitors() reads afresh anyway.
void ScreenCache::askMonitorsAgain() {
    if (!x_.hasRandr15() || !events_.listening() || monitorsCheck_) return;
    monitorsCheck_ = x_.ask(xcb_randr_get_monitors(x_.conn(), x_.root(), 1));
    // xcb holds requests in a buffer; unflushed, the question might not have left by the time its
    // answer is wanted.
    xcb_flush(x_.conn());
}

void ScreenCache::takeMonitorsAnswer() {
    // Only an answer already here: a snap waits for none.
    const auto answer = monitorsCheck_.takeIfHere<xcb_randr_get_monitors_reply_t>();
    if (!answer) return;
    // Two levels: the outer value says an answer has come, the inner one that it isn't a failure.
    // A failed answer leaves the cache as it is.
    if (*answer && monitorsIn(answer->get(), nullptr) != randrMonitors_) {
        if (x_.tracing()) qCWarning(lcTarnoTrace, "x11: the monitors changed unannounced");
        monitorsKnown_ = false;
    }
}

RootRect ScreenCache::freeAreaFor(const RootRect& target) {
    ensureFreeAreas();
    auto held = monitorHolding(target, monitors_);
    if (!held) {
        // On no monitor known: perhaps on none the server still reports. Read them again.
        monitorsKnown_ = false;
        // With monitorsKnown_ false this reads the monitors again, which in turn has the free
        // areas worked out anew. A target still on no monitor then gets the nearest one.
        ensureFreeAreas();
        held = monitorNearest(target, monitors_);
    }
    // An index into monitors_ serves for free_ too, as both have the same order. With no monitor
    // at all the target itself comes back.
    if (!held || *held >= free_.size()) return target;
    return free_[*held];
}

// The reference is to the cache's own list, whose contents change when a later call reads the
// monitors again; copy it to keep it longer.
const std::vector<RootRect>& ScreenCache::monitors() {
    ensureMonitors();
    return monitors_;
}

const std::vector<RootRect>& ScreenCache::freeAreas() {
    ensureFreeAreas();
    return free_;
}

void ScreenCache::ensureMonitors() {
    // Comes before the test below, since a differing answer clears monitorsKnown_ and so forces
    // the read in this same call.
    takeMonitorsAnswer();
    // The flag can be relied on only while events arrive to clear it; otherwise each call asks the
    // server.
    if (monitorsKnown_ && events_.listening()) return;
    monitors_ = readMonitors();
    monitorsKnown_ = true;
    // Free areas are held per monitor, so a new monitor list makes the old ones useless even if no
    // panel moved.
    freeKnown_ = false;
}

void ScreenCache::windowGone(xcb_window_t window) {
    // A window that wasn't followed changes nothing, so the many other windows destroyed don't
    // cost a new reading.
    if (struts_.erase(window)) freeKnown_ = false;
}

void ScreenCache::handle(const xcb_generic_event_t* event) {
    // The top bit marks events sent by another client with SendEvent; without the mask those would
    // match no type below.
    const int type = event->response_type & 0x7f;
    const auto& ewmh = x_.ewmh();
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const xcb_atom_t atom = property->atom;
        if (property->window == x_.root()) {
            // A new client list or desktop only makes the free areas stale; struts already read
            // stay in struts_. The late atoms include the _GTK_WORKAREAS_D name of a desktop,
            // interned when ensureFreeAreas() first needs it.
            if (atom == ewmh._NET_WORKAREA || atom == ewmh._NET_CURRENT_DESKTOP || atom == ewmh._NET_CLIENT_LIST ||
                atom == ewmh._NET_CLIENT_LIST_STACKING || x_.isLateAtom(atom))
                freeKnown_ = false;
        } else if (atom == ewmh._NET_WM_STRUT_PARTIAL || atom == ewmh._NET_WM_STRUT) {
            // Forgetting the client is enough: if still listed, it is missing from struts_ at the
            // next reading and is the only one asked again.
            windowGone(property->window);  // read again
        }
        return;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        windowGone(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        return;
    }
    // RandR: the screen or an output changed.
    monitorsKnown_ = false;
    // freeKnown_ needs no clearing here, as ensureMonitors() clears it when it reads the monitors.
    scanOutsKnown_ = false;
}

namespace {

// The partial strut wins over the plain one, which names no range along the edge and so is taken
// to span the root's whole side. Null replies count as absent; with neither there is no strut.
std::optional<Strut> strutFrom(const xcb_get_property_reply_t* partial, const xcb_get_property_reply_t* plain,
                               int rootWidth, int rootHeight) {
    // xcb-ewmh's readers: twelve CARDINALs, or four; each as long as X can carry.
    xcb_ewmh_wm_strut_partial_t p{};
    if (partial && xcb_ewmh_get_wm_strut_partial_from_reply(&p, const_cast<xcb_get_property_reply_t*>(partial))) {
        Strut s;
        s.left = cardinalLength(p.left), s.right = cardinalLength(p.right), s.top = cardinalLength(p.top),
        s.bottom = cardinalLength(p.bottom);
        s.leftStartY = cardinalLength(p.left_start_y), s.leftEndY = cardinalLength(p.left_end_y),
        s.rightStartY = cardinalLength(p.right_start_y), s.rightEndY = cardinalLength(p.right_end_y);
        s.topStartX = cardinalLength(p.top_start_x), s.topEndX = cardinalLength(p.top_end_x),
        s.bottomStartX = cardinalLength(p.bottom_start_x), s.bottomEndX = cardinalLength(p.bottom_end_x);
        return s;
    }
    xcb_ewmh_get_extents_reply_t e{};
    if (plain && xcb_ewmh_get_wm_strut_from_reply(&e, const_cast<xcb_get_property_reply_t*>(plain)))
        return fullLengthStrut(cardinalLength(e.left), cardinalLength(e.right), cardinalLength(e.top),
                               cardinalLength(e.bottom), rootWidth, rootHeight);
    return std::nullopt;
}

std::vector<RootRect> rectsFrom(const std::optional<std::vector<std::uint32_t>>& values, std::size_t first,
                                std::size_t count) {
    std::vector<RootRect> rects;
    if (!values) return rects;
    // The start is counted in values, the limit in rects: first 8 and count 1 give values 8 to 11.
    // A tail of fewer than four values is dropped, and a start past the end gives no rect.
    for (std::size_t i = first; i + 3 < values->size() && rects.size() < count; i += 4)
        rects.push_back({cardinalLength((*values)[i]), cardinalLength((*values)[i + 1]),
                         cardinalLength((*values)[i + 2]), cardinalLength((*values)[i + 3])});
    return rects;
}

}  // namespace

// Works out each monitor's free part from the clients' struts, else from GTK's work areas, else
// from _NET_WORKAREA. The monitors come first, as they also bring the root size. Questions are
// sent in groups before any answer of the group is read, which saves a round trip for each.
void ScreenCache::ensureFreeAreas() {
    ensureMonitors();
    if (freeKnown_ && events_.listening()) return;
    const auto& ewmh = x_.ewmh();
    const xcb_window_t root = x_.root();
    // The clients whose struts count: those the window manager lists, each followed from now on.
    // Some window managers fill one list late or leave a dock out of it: both lists count.
    auto clientsAsked = x_.askProperty(root, ewmh._NET_CLIENT_LIST, XCB_ATOM_WINDOW);
    auto stackingAsked = x_.askProperty(root, ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW);
    auto desktopAsked = x_.askProperty(root, ewmh._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL);
    auto workAreaAsked = x_.askProperty(root, ewmh._NET_WORKAREA, XCB_ATOM_CARDINAL);
    auto clients = clientsAsked.values32();
    if (const auto stacking = stackingAsked.values32()) {
        if (!clients) clients.emplace();
        for (std::uint32_t window : *stacking)
            if (std::find(clients->begin(), clients->end(), window) == clients->end()) clients->push_back(window);
    }
    const auto desktopValue = desktopAsked.values32();
    const auto workArea = workAreaAsked.values32();
    // Without a usable answer the first desktop is assumed.
    const std::uint32_t desktop = desktopValue && !desktopValue->empty() ? (*desktopValue)[0] : 0;
    // Its name holds the desktop's number, known only now.
    const xcb_atom_t gtkAtom = x_.lateAtom("_GTK_WORKAREAS_D" + std::to_string(desktop));
    auto gtkAsked = x_.askProperty(root, gtkAtom, XCB_ATOM_CARDINAL);

    // Built anew from the current lists, so clients no longer listed drop out when it replaces
    // struts_.
    std::map<xcb_window_t, std::optional<Strut>> struts;
    struct StrutAsked {
        xcb_window_t client;
        X11Connection::AskedProperty partial, plain;
    };
    std::vector<StrutAsked> asked;
    if (clients)
        for (xcb_window_t client : *clients) {
            // A client already followed keeps its entry, even one that says it has no strut, and
            // so isn't asked again.
            if (auto known = struts_.find(client); known != struts_.end() && clientsKnown_) {
                struts[client] = known->second;
                continue;
            }
            // Selected before the strut is read: a change made in between is then announced rather
            // than missed.
            x_.select(client, Interest::Struts, XCB_EVENT_MASK_PROPERTY_CHANGE);
            asked.push_back({client,
                             X11Connection::AskedProperty(&x_, xcb_ewmh_get_wm_strut_partial(&x_.ewmh(), client)),
                             X11Connection::AskedProperty(&x_, xcb_ewmh_get_wm_strut(&x_.ewmh(), client))});
        }
    const auto gtkAreas = gtkAsked.values32();
    for (auto& [client, partial, plain] : asked) {
        const auto partialReply = partial.take();
        const auto plainReply = plain.take();
        struts[client] = strutFrom(partialReply.get(), plainReply.get(), rootWidth_, rootHeight_);
    }
    struts_ = std::move(struts);
    clientsKnown_ = true;

    // One client with a strut is enough to settle the source for all monitors; the work areas
    // count only when no client reserves anything.
    std::vector<Strut> reserved;
    for (const auto& [client, strut] : struts_)
        if (strut) reserved.push_back(*strut);
    const auto gtkRects = rectsFrom(gtkAreas, 0, SIZE_MAX);
    // _NET_WORKAREA holds four values per desktop, so desktop 2 starts at value 8. A desktop
    // beyond the list gives no rect.
    const auto workRects = rectsFrom(workArea, std::size_t(desktop) * 4, 1);
    free_.clear();
    for (const RootRect& monitor : monitors_) {
        if (!reserved.empty())
            free_.push_back(freeAreaFromStruts(monitor, reserved, rootWidth_, rootHeight_));
        else if (!gtkRects.empty())
            free_.push_back(freeAreaFromWorkAreas(monitor, gtkRects));
        else
            free_.push_back(freeAreaFromWorkAreas(monitor, workRects));
    }
    freeKnown_ = true;
}

}  // namespace tarno::x11
