// Windows: what is known of the windows TARNO touches (frames, decorations, states, process
// identifiers), kept current by their events, and the requests that move, resize, minimize and
// activate them.
// SPDX-License-Identifier: MIT
#include <algorithm>

#include <xcb/xcb_icccm.h>

#include "platform/Log.h"
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace {

constexpr std::uint32_t WindowEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
// How long a maximized window may take to be let go, and a write to show where it landed.
constexpr std::int64_t ReleaseDeadlineMs = 250;
constexpr std::int64_t LandingDeadlineMs = 250;
// A change of decorations this soon after a write means the write was computed with the old ones.
constexpr std::int64_t RewriteWindowMs = 500;
// How long a window manager may take to iconify a window before it is taken to ignore the request.
constexpr std::int64_t IconifyDeadlineMs = 2000;

std::pair<int, int> originOf(const RootRect& r) {
    return {r.x, r.y};
}

// Four widths from a CARDINAL property (left, right, top, bottom), each as long as X can carry.
std::optional<Extents> extentsFrom(const std::optional<std::vector<std::uint32_t>>& values) {
    if (!values || values->size() < 4) return std::nullopt;
    const auto& v = *values;
    return Extents{cardinalLength(v[0]), cardinalLength(v[1]), cardinalLength(v[2]), cardinalLength(v[3])};
}

}  // namespace

void X11Desktop::Impl::selectEvents(xcb_window_t window, std::uint32_t mask) {
    auto [entry, added] = selectedMasks.try_emplace(window, 0);
    if (!added && (entry->second | mask) == entry->second) return;
    entry->second |= mask;
    xcb_change_window_attributes(conn, window, XCB_CW_EVENT_MASK, &entry->second);
}

void X11Desktop::Impl::setEvents(xcb_window_t window, std::uint32_t mask) {
    auto [entry, added] = selectedMasks.try_emplace(window, mask);
    if (!added && entry->second == mask) return;
    entry->second = mask;
    xcb_change_window_attributes(conn, window, XCB_CW_EVENT_MASK, &entry->second);
}

// ------------------------------------------------------------------------------------------------
// Reading windows

void X11Desktop::Impl::fetchWindows(const std::vector<xcb_window_t>& list) {
    struct Asked {
        xcb_window_t window;
        bool geometry;
        xcb_get_geometry_cookie_t geometryCookie;
        xcb_translate_coordinates_cookie_t translateCookie;
        xcb_query_tree_cookie_t treeCookie;
        xcb_get_property_cookie_t pid, leader, state, wmState, extents, shadow;
        xcb_get_property_cookie_t hints, normalHints, type;
    };
    std::vector<Asked> asked;
    for (xcb_window_t window : list) {
        WindowRecord& r = windows[window];
        if (r.known && !r.propertiesStale) continue;
        Asked a{};
        a.window = window;
        a.geometry = !r.known;
        if (a.geometry) {
            // Events first, so that nothing that changes after the answers is missed.
            selectEvents(window, WindowEvents);
            a.geometryCookie = xcb_get_geometry(conn, window);
            a.translateCookie = xcb_translate_coordinates(conn, window, root, 0, 0);
            a.treeCookie = xcb_query_tree(conn, window);
        }
        a.pid = askProperty(window, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL);
        a.leader = askProperty(window, atoms.wmClientLeader, XCB_ATOM_WINDOW);
        a.hints = xcb_icccm_get_wm_hints(conn, window);
        a.normalHints = askProperty(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        a.type = askProperty(window, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM);
        a.state = askProperty(window, ewmh._NET_WM_STATE, XCB_ATOM_ATOM);
        a.wmState = askProperty(window, atoms.wmState, atoms.wmState);
        a.extents = askProperty(window, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL);
        a.shadow = askProperty(window, atoms.gtkFrameExtents, XCB_ATOM_CARDINAL);
        asked.push_back(a);
    }
    if (asked.empty()) return;

    // The windows whose frame is still to be found, by walking up the window tree.
    std::vector<std::pair<xcb_window_t, xcb_window_t>> climbing;  // window, ancestor reached
    for (const Asked& a : asked) {
        WindowRecord& r = windows[a.window];
        bool alive = true;
        if (a.geometry) {
            xcb_generic_error_t* error = nullptr;
            Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, a.geometryCookie, &error));
            takeError(error);
            error = nullptr;
            Reply<xcb_translate_coordinates_reply_t> translated(
                xcb_translate_coordinates_reply(conn, a.translateCookie, &error));
            takeError(error);
            error = nullptr;
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(conn, a.treeCookie, &error));
            takeError(error);
            alive = geometry && translated && tree;
            if (alive) {
                r.border = geometry->border_width;
                r.clientRect = {translated->dst_x - r.border, translated->dst_y - r.border,
                                geometry->width + 2 * r.border, geometry->height + 2 * r.border};
                r.clientParentOrigin = {r.clientRect.x - geometry->x, r.clientRect.y - geometry->y};
                r.parent = tree->parent;
                r.frame = a.window;
                r.frameRect = r.clientRect;
                r.frameBorder = r.border;
                r.frameParentOrigin = r.clientParentOrigin;
                if (!isRootLike(tree->parent)) climbing.push_back({a.window, tree->parent});
            }
        }
        const auto pid = takeCardinals(a.pid);
        const auto leader = takeCardinals(a.leader);
        xcb_icccm_wm_hints_t hints{};
        xcb_generic_error_t* error = nullptr;
        const bool haveHints = xcb_icccm_get_wm_hints_reply(conn, a.hints, &hints, &error);
        takeError(error);
        const auto state = takeCardinals(a.state);
        const auto wmState = takeCardinals(a.wmState);
        const auto extents = takeCardinals(a.extents);
        const auto shadow = takeCardinals(a.shadow);
        const auto normalHints = takeCardinals(a.normalHints);
        const auto type = takeCardinals(a.type);
        if (!alive) {
            windowGone(a.window);
            continue;
        }
        if (pid && !pid->empty() && (*pid)[0] > 0) {
            r.pid = pid_type((*pid)[0]);
        } else {
            // No process identifier: one per application all the same, from the client leader or the group.
            xcb_window_t group = a.window;
            if (leader && !leader->empty() && (*leader)[0] != XCB_NONE)
                group = (*leader)[0];
            else if (haveHints && (hints.flags & XCB_ICCCM_WM_HINT_WINDOW_GROUP) && hints.window_group != XCB_NONE)
                group = hints.window_group;
            r.pid = pid_type(SyntheticPidBase | (group & 0x3FFFFFFFu));
        }
        r.netState = state ? std::vector<xcb_atom_t>(state->begin(), state->end()) : std::vector<xcb_atom_t>{};
        r.wmState = wmState && !wmState->empty() ? std::optional<std::uint32_t>((*wmState)[0]) : std::nullopt;
        r.fixedKind = type && isFixedKind(*type);
        r.sizeHints = normalHints ? sizeHintsFrom(*normalHints) : SizeHints{};
        r.netExtents = extentsFrom(extents);
        r.shadow = extentsFrom(shadow).value_or(Extents{});
        r.known = true;
        r.propertiesStale = false;
        if (tracing)
            qCWarning(lcTarno, "x11: read 0x%x: client %d %d %d x %d", a.window, r.clientRect.x, r.clientRect.y,
                      r.clientRect.width, r.clientRect.height);
    }

    // The frame is the ancestor just below the root (or a virtual root): one level per round, all
    // windows together.
    std::vector<std::pair<xcb_window_t, xcb_window_t>> framed;  // window, frame
    for (int depth = 0; !climbing.empty() && depth < 8; ++depth) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (const auto& [window, ancestor] : climbing) cookies.push_back(xcb_query_tree(conn, ancestor));
        std::vector<std::pair<xcb_window_t, xcb_window_t>> next;
        for (std::size_t i = 0; i < climbing.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(conn, cookies[i], &error));
            takeError(error);
            if (!tree) continue;  // gone meanwhile: the window is taken as its own frame
            if (isRootLike(tree->parent))
                framed.push_back(climbing[i]);
            else
                next.push_back({climbing[i].first, tree->parent});
        }
        climbing = std::move(next);
    }
    if (framed.empty()) return;
    // The frame and its client read again together, after the frame's events are selected: one
    // moment for both, so that the frame's later moves carry the client along from the right place.
    struct FrameAsked {
        xcb_window_t window, frame;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t translate;
        xcb_get_geometry_cookie_t clientGeometry;
        xcb_translate_coordinates_cookie_t clientTranslate;
    };
    std::vector<FrameAsked> frames;
    for (const auto& [window, frame] : framed) {
        selectEvents(frame, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        // A framed window's own changes come through its parent: not the notices the window
        // manager sends the window itself at each move (TARNO reads none of them).
        selectEvents(windows[window].parent, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        setEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
        frames.push_back({window, frame, xcb_get_geometry(conn, frame),
                          xcb_translate_coordinates(conn, frame, root, 0, 0), xcb_get_geometry(conn, window),
                          xcb_translate_coordinates(conn, window, root, 0, 0)});
    }
    for (const FrameAsked& f : frames) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, f.geometry, &error));
        takeError(error);
        error = nullptr;
        Reply<xcb_translate_coordinates_reply_t> translated(xcb_translate_coordinates_reply(conn, f.translate, &error));
        takeError(error);
        error = nullptr;
        Reply<xcb_get_geometry_reply_t> clientGeometry(xcb_get_geometry_reply(conn, f.clientGeometry, &error));
        takeError(error);
        error = nullptr;
        Reply<xcb_translate_coordinates_reply_t> clientTranslated(
            xcb_translate_coordinates_reply(conn, f.clientTranslate, &error));
        takeError(error);
        if (!clientGeometry || !clientTranslated) {
            windowGone(f.window);
            continue;
        }
        if (!geometry || !translated) continue;  // the frame went: the window is read again at its reparenting
        WindowRecord& r = windows[f.window];
        r.border = clientGeometry->border_width;
        r.clientRect = {clientTranslated->dst_x - r.border, clientTranslated->dst_y - r.border,
                        clientGeometry->width + 2 * r.border, clientGeometry->height + 2 * r.border};
        r.clientParentOrigin = {r.clientRect.x - clientGeometry->x, r.clientRect.y - clientGeometry->y};
        r.frame = f.frame;
        r.frameBorder = geometry->border_width;
        r.frameRect = {translated->dst_x - r.frameBorder, translated->dst_y - r.frameBorder,
                       geometry->width + 2 * r.frameBorder, geometry->height + 2 * r.frameBorder};
        r.frameParentOrigin = {r.frameRect.x - geometry->x, r.frameRect.y - geometry->y};
        frameOwners[f.frame] = f.window;
    }
}

bool X11Desktop::Impl::isFixedKind(const std::vector<std::uint32_t>& types) const {
    // The first type this desktop knows decides; the others are there for those that know them.
    const xcb_atom_t fixed[] = {ewmh._NET_WM_WINDOW_TYPE_DESKTOP,       ewmh._NET_WM_WINDOW_TYPE_DOCK,
                                ewmh._NET_WM_WINDOW_TYPE_SPLASH,        ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION,
                                ewmh._NET_WM_WINDOW_TYPE_TOOLTIP,       ewmh._NET_WM_WINDOW_TYPE_MENU,
                                ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU};
    const xcb_atom_t movable[] = {ewmh._NET_WM_WINDOW_TYPE_NORMAL,  ewmh._NET_WM_WINDOW_TYPE_DIALOG,
                                  ewmh._NET_WM_WINDOW_TYPE_UTILITY, ewmh._NET_WM_WINDOW_TYPE_TOOLBAR,
                                  ewmh._NET_WM_WINDOW_TYPE_COMBO,   ewmh._NET_WM_WINDOW_TYPE_DND};
    for (std::uint32_t type : types) {
        if (std::find(std::begin(fixed), std::end(fixed), type) != std::end(fixed)) return true;
        if (std::find(std::begin(movable), std::end(movable), type) != std::end(movable)) return false;
    }
    return false;
}

bool X11Desktop::Impl::isRootLike(xcb_window_t window) {
    if (window == root || window == XCB_NONE) return true;
    const auto& roots = windowManager().virtualRoots;
    return std::find(roots.begin(), roots.end(), window) != roots.end();
}

X11Desktop::Impl::WindowRecord* X11Desktop::Impl::record(xcb_window_t window) {
    if (window == XCB_NONE) return nullptr;
    if (auto it = windows.find(window); it == windows.end() || !it->second.known || it->second.propertiesStale)
        fetchWindows({window});
    auto it = windows.find(window);
    if (it == windows.end() || !it->second.known) return nullptr;
    return &it->second;
}

Extents X11Desktop::Impl::decorationsOf(const WindowRecord& r) {
    if (r.netExtents && windowManager().listsFrameExtents) return *r.netExtents;
    // No extents to trust: the window manager's frame in the window tree says them.
    if (r.frame != XCB_NONE && frameOwners.count(r.frame)) return extentsAround(r.frameRect, r.clientRect);
    return {};
}

// ------------------------------------------------------------------------------------------------
// Keeping them current

void X11Desktop::Impl::windowConfigured(const xcb_configure_notify_event_t* event) {
    // Synthetic notices (what the window manager says of a client) repeat what the real ones say,
    // not always rightly; the real ones of the frame and the client are enough.
    if (event->response_type & 0x80) return;
    const xcb_window_t window = event->window;
    const RootRect outer{0, 0, event->width + 2 * event->border_width, event->height + 2 * event->border_width};
    if (auto owner = frameOwners.find(window); owner != frameOwners.end() && owner->second != window) {
        auto it = windows.find(owner->second);
        if (it == windows.end() || !it->second.known || it->second.frame != window) return;
        WindowRecord& r = it->second;
        const RootRect moved{r.frameParentOrigin.first + event->x, r.frameParentOrigin.second + event->y, outer.width,
                             outer.height};
        const int dx = moved.x - r.frameRect.x;
        const int dy = moved.y - r.frameRect.y;
        r.frameRect = moved;
        r.frameBorder = event->border_width;
        // The client rides along inside it.
        r.clientRect.x += dx;
        r.clientRect.y += dy;
        r.clientParentOrigin.first += dx;
        r.clientParentOrigin.second += dy;
        positionSeen(owner->second, r);
        return;
    }
    auto it = windows.find(window);
    if (it == windows.end() || !it->second.known) return;
    WindowRecord& r = it->second;
    r.border = event->border_width;
    r.clientRect = {r.clientParentOrigin.first + event->x, r.clientParentOrigin.second + event->y, outer.width,
                    outer.height};
    if (r.frame == window) {
        r.frameRect = r.clientRect;
        r.frameBorder = r.border;
    }
    positionSeen(window, r);
}

void X11Desktop::Impl::askedPosition(xcb_window_t window, WindowRecord& r, int x, int y) {
    const std::int64_t now = nowMs();
    // The first of the moves queued goes from what a read gave before it: the pending move, or
    // where the window is.
    if (QueuedFrame& queued = queuedFrames[window]; !queued.position)
        queued.from =
            r.pendingPosition ? std::pair{r.pendingPosition->a, r.pendingPosition->b} : originOf(visibleOf(r));
    if (!r.pendingPosition || now - r.pendingPosition->time > PendingMoveLifetimeMs) {
        r.ownPositions.clear();
        r.ownPositions.push_back(originOf(visibleOf(r)));
    }
    if (r.ownPositions.size() >= 8192) r.ownPositions.erase(r.ownPositions.begin() + 1);
    r.ownPositions.push_back({x, y});
    r.pendingPosition = PendingValue{x, y, now};
}

void X11Desktop::Impl::positionSeen(xcb_window_t window, WindowRecord& r) {
    if (!r.pendingPosition) return;
    const auto at = originOf(visibleOf(r));
    const bool reached = at == std::pair{r.pendingPosition->a, r.pendingPosition->b};
    // The window manager carries the moves out in order: those before the one seen are done.
    const auto seen = std::find(r.ownPositions.begin(), r.ownPositions.end(), at);
    if (reached || seen == r.ownPositions.end()) {
        if (!reached) {
            // Someone else moved it: a move still held back goes from where it is now.
            if (auto held = queuedFrames.find(window);
                held != queuedFrames.end() && held->second.position && held->second.from) {
                auto& [x, y] = *held->second.position;
                x += at.first - held->second.from->first;
                y += at.second - held->second.from->second;
                held->second.from = at;
            }
        }
        r.pendingPosition.reset();
        r.ownPositions.clear();
    } else {
        r.ownPositions.erase(r.ownPositions.begin(), seen);
    }
}

void X11Desktop::Impl::windowPropertyChanged(xcb_window_t window, xcb_atom_t atom) {
    if (screenState.struts.count(window) && (atom == ewmh._NET_WM_STRUT_PARTIAL || atom == ewmh._NET_WM_STRUT)) {
        screenState.struts.erase(window);
        screenState.freeKnown = false;
    }
    auto it = windows.find(window);
    if (it == windows.end() || !it->second.known) return;
    WindowRecord& r = it->second;
    if (atom == ewmh._NET_FRAME_EXTENTS) {
        // New decorations may sit differently in the tree as well: read the window again.
        r.known = false;
        if (r.lastWrite && nowMs() - r.lastWrite->time < RewriteWindowMs) r.rewritePending = true;
    } else if (atom == atoms.gtkFrameExtents) {
        r.propertiesStale = true;
        if (r.lastWrite && nowMs() - r.lastWrite->time < RewriteWindowMs) r.rewritePending = true;
    } else if (atom == ewmh._NET_WM_STATE || atom == atoms.wmState || atom == ewmh._NET_WM_PID ||
               atom == atoms.wmClientLeader || atom == XCB_ATOM_WM_HINTS || atom == XCB_ATOM_WM_NORMAL_HINTS ||
               atom == ewmh._NET_WM_WINDOW_TYPE) {
        r.propertiesStale = true;
    }
}

void X11Desktop::Impl::windowReparented(xcb_window_t window) {
    auto it = windows.find(window);
    if (it == windows.end()) return;
    if (it->second.frame != window) frameOwners.erase(it->second.frame);
    it->second.known = false;
}

void X11Desktop::Impl::windowGone(xcb_window_t window) {
    if (auto owner = frameOwners.find(window); owner != frameOwners.end() && owner->second != window) {
        // A frame went: its client is framed anew or gone too.
        if (auto it = windows.find(owner->second); it != windows.end()) it->second.known = false;
        frameOwners.erase(owner);
        selectedMasks.erase(window);
        return;
    }
    if (auto it = windows.find(window); it != windows.end()) {
        if (it->second.frame != window) frameOwners.erase(it->second.frame);
        windows.erase(it);
        if (tracing) qCWarning(lcTarno, "x11: 0x%x is gone", window);
    }
    queuedFrames.erase(window);
    selectedMasks.erase(window);
    if (screenState.struts.erase(window)) screenState.freeKnown = false;
}

// How a write landed tells how this window manager takes requests.
void X11Desktop::Impl::checkWrite(xcb_window_t window, WindowRecord& r, bool deadlinePassed) {
    WindowRecord::Write& w = *r.lastWrite;
    if (w.settled) return;
    const RootRect now = visibleOf(r);
    const bool sizeLanded = !w.size || (now.width == w.size->first && now.height == w.size->second);
    if (w.position && (sizeLanded || deadlinePassed)) {
        const auto landed = originOf(now);
        const auto learnt = conventionFromLanding(*w.position, landed, w.decorations, w.convention);
        if (landed != originOf(w.before) || landed == *w.position) {
            if (w.viaMoveResize) habits.moveResizeHonoured = true;
        }
        if (learnt) {
            bool& known = w.viaMoveResize ? habits.netConventionKnown : habits.configureConventionKnown;
            PositionConvention& convention = w.viaMoveResize ? habits.netConvention : habits.configureConvention;
            known = true;
            if (*learnt != w.convention) {
                // It took the position for the client's: say it the way it reads it, from now on.
                convention = *learnt;
                if (tracing)
                    qCWarning(lcTarno, "x11: this window manager takes the x y of %s as the %s's",
                              w.viaMoveResize ? "_NET_MOVERESIZE_WINDOW" : "ConfigureWindow",
                              *learnt == PositionConvention::ClientOrigin ? "client" : "frame");
                w.settled = true;
                // With the decorations it was computed with: the frame and the client may not
                // both have said their new sizes yet.
                sendFrame(window, r, w.position, w.size, w.decorations);
                xcb_flush(conn);
                return;
            }
            w.settled = true;
            return;
        }
    }
    if (!deadlinePassed) return;
    w.settled = true;
    const bool asked = (w.position && *w.position != originOf(w.before)) ||
                       (w.size && *w.size != std::pair{w.before.width, w.before.height});
    if (w.viaMoveResize && !habits.moveResizeHonoured && asked && now == w.before) {
        // Nothing moved: this window manager lists the request but does not act on it.
        habits.moveResizeIgnored = true;
        if (tracing) qCWarning(lcTarno, "x11: this window manager ignores _NET_MOVERESIZE_WINDOW");
        sendFrame(window, r, w.position, w.size, w.decorations);
        xcb_flush(conn);
    }
}

// ------------------------------------------------------------------------------------------------
// What the system reads

std::optional<xcb_window_t> X11Desktop::Impl::activeWindow() {
    if (!activeKnown || !started) {
        active = windowProperty(root, ewmh._NET_ACTIVE_WINDOW);
        activeKnown = true;
        if (tracing) qCWarning(lcTarno, "x11: the active window is 0x%x", active.value_or(XCB_NONE));
    }
    return active;
}

std::optional<pid_type> X11Desktop::Impl::pidOfWindow(xcb_window_t window) {
    const WindowRecord* r = record(window);
    if (!r) return std::nullopt;
    return r->pid;
}

std::optional<RootRect> X11Desktop::Impl::frameOf(xcb_window_t window) {
    WindowRecord* r = record(window);
    if (!r) return std::nullopt;
    return visibleOf(*r);
}

std::optional<bool> X11Desktop::Impl::isMinimized(xcb_window_t window) {
    const WindowRecord* r = record(window);
    if (!r) return std::nullopt;
    return isMinimized(*r);
}

bool X11Desktop::Impl::isMinimized(const WindowRecord& r) const {
    if (std::find(r.netState.begin(), r.netState.end(), ewmh._NET_WM_STATE_HIDDEN) != r.netState.end()) return true;
    return r.wmState == XCB_ICCCM_WM_STATE_ICONIC;
}

bool X11Desktop::Impl::heldMaximized(const WindowRecord& r) const {
    return std::any_of(r.netState.begin(), r.netState.end(), [&](xcb_atom_t s) {
        return s == ewmh._NET_WM_STATE_MAXIMIZED_VERT || s == ewmh._NET_WM_STATE_MAXIMIZED_HORZ ||
               s == ewmh._NET_WM_STATE_FULLSCREEN;
    });
}

std::optional<xcb_window_t> X11Desktop::Impl::focusedWindowOf(pid_type pid) {
    if (auto window = activeWindow(); window && pidOfWindow(*window) == pid) return window;
    auto stacking = cardinals(root, ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW);
    if (!stacking) stacking = cardinals(root, ewmh._NET_CLIENT_LIST, XCB_ATOM_WINDOW);
    if (!stacking) return std::nullopt;
    fetchWindows(std::vector<xcb_window_t>(stacking->begin(), stacking->end()));
    for (auto it = stacking->rbegin(); it != stacking->rend(); ++it)
        if (pidOfWindow(*it) == pid && isMinimized(*it) == false) return *it;
    return std::nullopt;
}

// ------------------------------------------------------------------------------------------------
// Requests

void X11Desktop::Impl::queueFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                                  std::optional<std::pair<int, int>> size) {
    QueuedFrame& queued = queuedFrames[window];
    if (position) queued.position = position;
    if (size) queued.size = size;
    if (!dispatching) flushFrames();
}

void X11Desktop::Impl::flushFrames(Pacing pacing) {
    if (queuedFrames.empty()) return;
    const std::int64_t now = nowMs();
    std::int64_t wait = -1;  // until the first held move may go, when one is held
    sendingFrames.clear();
    for (auto it = queuedFrames.begin(); it != queuedFrames.end();) {
        const bool dragMove = leftButtonHeld && it->second.position && !it->second.size;
        const auto known = windows.find(it->first);
        // A drag moves its window at most once a frame of its monitor: the pointer may report
        // 1,000 places a second, and a move for each makes the window manager and the server do
        // the work of each.
        const std::int64_t interval = dragMove && pacing == Pacing::Paced && known != windows.end()
                                          ? dragMoveInterval(visibleOf(known->second))
                                          : 0;
        if (interval > 0 && now - known->second.lastDragMove < interval) {
            const std::int64_t left = interval - (now - known->second.lastDragMove);
            wait = wait < 0 ? left : std::min(wait, left);
            ++it;
            continue;
        }
        sendingFrames.emplace_back(it->first, it->second);
        it = queuedFrames.erase(it);
    }
    // Apart from the loop above: a request may find a window gone, and forget what is queued for it.
    for (const auto& [window, frame] : sendingFrames) {
        requestFrame(window, frame.position, frame.size);
        if (const auto known = windows.find(window); known != windows.end())
            known->second.lastDragMove = leftButtonHeld && frame.position && !frame.size ? now : 0;
    }
    const bool sent = !sendingFrames.empty();
    if (sent) xcb_flush(conn);
    if (wait < 0) return;
    if (!heldFramesTimer) {
        heldFramesTimer = new QTimer;
        heldFramesTimer->setSingleShot(true);
        heldFramesTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(heldFramesTimer, &QTimer::timeout, [this] {
            if (!dispatching) flushFrames(Pacing::Paced);
        });
    }
    if (!heldFramesTimer->isActive()) heldFramesTimer->start(int(wait));
}

void X11Desktop::Impl::requestFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                                    std::optional<std::pair<int, int>> size) {
    WindowRecord* r = record(window);
    if (!r) return;
    if (heldMaximized(*r) || r->deferred) {
        // The window manager keeps a maximized window where it is: let go of that first, and
        // write once it has (its events say so), or at a deadline.
        if (!r->deferred) {
            const bool full = std::count(r->netState.begin(), r->netState.end(), ewmh._NET_WM_STATE_FULLSCREEN);
            if (full)
                xcb_ewmh_request_change_wm_state(&ewmh, screenNumber, window, XCB_EWMH_WM_STATE_REMOVE,
                                                 ewmh._NET_WM_STATE_FULLSCREEN, XCB_NONE,
                                                 XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
            xcb_ewmh_request_change_wm_state(&ewmh, screenNumber, window, XCB_EWMH_WM_STATE_REMOVE,
                                             ewmh._NET_WM_STATE_MAXIMIZED_VERT, ewmh._NET_WM_STATE_MAXIMIZED_HORZ,
                                             XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
            r->deferred = QueuedFrame{};
            r->deferredSince = nowMs();
        }
        if (position) r->deferred->position = position;
        if (size) r->deferred->size = size;
        return;
    }
    sendFrame(window, *r, position, size);
}

void X11Desktop::Impl::sendFrame(xcb_window_t window, WindowRecord& r, std::optional<std::pair<int, int>> position,
                                 std::optional<std::pair<int, int>> size, std::optional<Extents> knownDecorations) {
    const std::int64_t now = nowMs();
    if (r.pendingClientSize && now - r.pendingClientSize->time > PendingMoveLifetimeMs) r.pendingClientSize.reset();
    const Extents decorations = knownDecorations.value_or(decorationsOf(r));
    int clientWidth = r.clientRect.width - 2 * r.border;
    int clientHeight = r.clientRect.height - 2 * r.border;
    if (size) {
        std::tie(clientWidth, clientHeight) = clientSizeFor(size->first, size->second, decorations, r.shadow, r.border);
        // The size the client can take nearest the one asked for, placed where the target says.
        if (const auto allowed = allowedSize(clientWidth, clientHeight, r.sizeHints);
            allowed != std::pair{clientWidth, clientHeight}) {
            std::tie(clientWidth, clientHeight) = allowed;
            const RootRect visible =
                visibleFrameOf({0, 0, clientWidth + 2 * r.border, clientHeight + 2 * r.border}, decorations, r.shadow);
            if (position) {
                const RootRect target{position->first, position->second, size->first, size->second};
                const RootRect placed = placedFor(target, visible.width, visible.height, freeAreaFor(target));
                position = std::pair{placed.x, placed.y};
            }
            size = std::pair{visible.width, visible.height};
        }
        r.pendingClientSize = PendingValue{clientWidth, clientHeight, now};
    } else if (r.pendingClientSize) {
        clientWidth = r.pendingClientSize->a;
        clientHeight = r.pendingClientSize->b;
    }
    const bool viaMoveResize = windowManager().listsMoveResize && !habits.moveResizeIgnored;
    const PositionConvention convention = viaMoveResize ? habits.netConvention : habits.configureConvention;
    std::pair<int, int> at{0, 0};
    if (position) at = requestedPositionFor(position->first, position->second, decorations, r.shadow, convention);
    if (viaMoveResize) {
        // North-west gravity: the position is where the frame's top-left corner goes. A move carries
        // the size as well: some window managers (fluxbox) take a missing size from the frame and
        // grow the window by its decorations.
        auto flags = xcb_ewmh_moveresize_window_opt_flags_t(XCB_EWMH_MOVERESIZE_WINDOW_WIDTH |
                                                            XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT);
        if (position)
            flags = xcb_ewmh_moveresize_window_opt_flags_t(flags | XCB_EWMH_MOVERESIZE_WINDOW_X |
                                                           XCB_EWMH_MOVERESIZE_WINDOW_Y);
        xcb_ewmh_request_moveresize_window(
            &ewmh, screenNumber, window, XCB_GRAVITY_NORTH_WEST, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags,
            std::uint32_t(at.first), std::uint32_t(at.second), std::uint32_t(clientWidth), std::uint32_t(clientHeight));
    } else {
        std::uint16_t mask = 0;
        std::vector<std::uint32_t> values;
        if (position) {
            mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
            values.push_back(std::uint32_t(at.first));
            values.push_back(std::uint32_t(at.second));
        }
        if (size) {
            mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
            values.push_back(std::uint32_t(clientWidth));
            values.push_back(std::uint32_t(clientHeight));
        }
        xcb_configure_window(conn, window, mask, values.data());
    }
    if (tracing)
        qCWarning(lcTarno, "x11: %s 0x%x to %d %d, client %d x %d (visible %d %d %d x %d, decorations %d %d %d %d%s)",
                  viaMoveResize ? "_NET_MOVERESIZE_WINDOW" : "ConfigureWindow", window, at.first, at.second,
                  clientWidth, clientHeight, position ? position->first : -1, position ? position->second : -1,
                  size ? size->first : -1, size ? size->second : -1, decorations.left, decorations.right,
                  decorations.top, decorations.bottom,
                  convention == PositionConvention::ClientOrigin ? ", x y taken as the client's" : "");
    WindowRecord::Write write;
    write.position = position;
    write.size = size;
    if (!size && r.lastWrite && r.lastWrite->size && now - r.lastWrite->time <= PendingMoveLifetimeMs)
        write.size = r.lastWrite->size;
    write.before = visibleOf(r);
    write.decorations = decorations;
    write.viaMoveResize = viaMoveResize;
    write.convention = convention;
    write.time = now;
    // Once learnt, a habit needs no more checking, except whether the request is ignored.
    const bool conventionKnown = viaMoveResize ? habits.netConventionKnown : habits.configureConventionKnown;
    write.settled = conventionKnown && (!viaMoveResize || habits.moveResizeHonoured);
    r.lastWrite = write;
}

void X11Desktop::Impl::activate(xcb_window_t window) {
    xcb_ewmh_request_change_active_window(&ewmh, screenNumber, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, activeWindow().value_or(XCB_NONE));
    xcb_flush(conn);
}

void X11Desktop::Impl::minimize(xcb_window_t window) {
    if (WindowRecord* r = record(window); r && !habits.iconifies && r->iconifyAsked == 0) {
        // Whether this window manager iconifies at all shows in what it does with the requests. The
        // requests go out all the same: one that is late on a loaded machine is still carried out.
        r->iconifyAsked = nowMs();
        checkIconifyingAt(IconifyDeadlineMs + 50);
    }
    // The ICCCM request to iconify: a client message of its own, which no library builds.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms.wmChangeState;
    message.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    xcb_send_event(conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(conn);
}

void X11Desktop::Impl::checkIconifyingAt(std::int64_t delayMs) {
    // Nothing else may wake the event loop by then; a precise timer is never early.
    QTimer::singleShot(int(delayMs), Qt::PreciseTimer, [this] {
        if (!dispatching) prefetch();
        const bool waiting = std::any_of(windows.begin(), windows.end(),
                                         [](const auto& entry) { return entry.second.iconifyAsked != 0; });
        if (waiting) checkIconifyingAt(100);
    });
}

void X11Desktop::Impl::checkIconified(WindowRecord& r, bool deadlinePassed) {
    const bool iconified = isMinimized(r);
    if (!iconified && !deadlinePassed) return;
    r.iconifyAsked = 0;
    if (iconified) {
        habits.iconifies = true;
        return;
    }
    if (habits.iconifyIgnored) return;  // said once
    habits.iconifyIgnored = true;
    qCWarning(lcTarno,
              "this window manager does not minimize windows (it leaves them as they are when asked): "
              "a right click does nothing here");
}

// ------------------------------------------------------------------------------------------------
// Reading ahead and finishing what waits on the window manager

void X11Desktop::Impl::prefetch() {
    if (!started) return;
    ensureFreeAreas();
    if (const auto window = activeWindow()) fetchWindows({*window});
    const std::int64_t now = nowMs();
    std::vector<xcb_window_t> waiting;
    for (auto& [window, r] : windows)
        if (r.deferred || r.rewritePending || (r.lastWrite && !r.lastWrite->settled) || r.iconifyAsked)
            waiting.push_back(window);
    if (waiting.empty()) return;
    fetchWindows(waiting);
    bool sent = false;
    for (xcb_window_t window : waiting) {
        auto it = windows.find(window);
        if (it == windows.end() || !it->second.known) continue;
        WindowRecord& r = it->second;
        if (r.iconifyAsked) checkIconified(r, now - r.iconifyAsked > IconifyDeadlineMs);
        if (r.deferred && (!heldMaximized(r) || now - r.deferredSince > ReleaseDeadlineMs)) {
            const QueuedFrame frame = *r.deferred;
            r.deferred.reset();
            sendFrame(window, r, frame.position, frame.size);
            sent = true;
        } else if (r.rewritePending && !r.deferred) {
            // The decorations changed under the last write: the same visible frame, computed again.
            r.rewritePending = false;
            if (r.lastWrite) {
                const auto write = *r.lastWrite;
                sendFrame(window, r, write.position, write.size);
                sent = true;
            }
        } else if (r.lastWrite && !r.lastWrite->settled) {
            // Here, after a whole batch of events: a frame and its client have both said where they are.
            checkWrite(window, r, now - r.lastWrite->time > LandingDeadlineMs);
        }
    }
    if (sent) xcb_flush(conn);
}

}  // namespace tarno
