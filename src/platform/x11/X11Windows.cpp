// The window cache: what is known of the windows TARNO touches (frames, decorations, states,
// process identifiers) and of the window manager, read and kept current by their events. The
// requests that move, resize, minimize and activate them are in X11WindowRequests.cpp.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Windows.h"

#include <algorithm>

#include <xcb/xcb_icccm.h>

#include "platform/Log.h"

namespace tarno::x11 {

namespace {

constexpr std::uint32_t WindowEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
// A change of decorations this soon after a write means the write was computed with the old ones.
constexpr std::int64_t RewriteWindowMs = 500;
// A move asked for is where the window goes until the server shows an answer to it: the window
// where it was asked, or somewhere none of the moves asked (someone else moved it). Only a move no
// notice answers at all (refused without a word) is forgotten, this long after the last was asked:
// a window manager slow under load keeps a drag where it asked the window to be.
constexpr std::int64_t UnansweredMoveMs = 5000;

// Four widths (left, right, top, bottom) as xcb-ewmh reads them, each as long as X can carry.
std::optional<Extents> extentsFrom(const xcb_get_property_reply_t* reply) {
    xcb_ewmh_get_extents_reply_t e{};
    if (!reply || !xcb_ewmh_get_frame_extents_from_reply(&e, const_cast<xcb_get_property_reply_t*>(reply)))
        return std::nullopt;
    return Extents{cardinalLength(e.left), cardinalLength(e.right), cardinalLength(e.top), cardinalLength(e.bottom)};
}

}  // namespace

WindowCache::WindowCache(X11Connection& connection, EventDispatcher& events, ScreenCache& screens,
                         std::function<bool()> leftButtonHeld)
    : x_(connection), events_(events), screens_(screens), leftButtonHeld_(std::move(leftButtonHeld)) {
    events_.want(*this, {XCB_PROPERTY_NOTIFY, XCB_CONFIGURE_NOTIFY, XCB_REPARENT_NOTIFY, XCB_DESTROY_NOTIFY});
}

WindowCache::~WindowCache() = default;

void WindowCache::handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == root())
                rootPropertyChanged(property->atom);
            else
                windowPropertyChanged(property->window, property->atom);
            return;
        }
        case XCB_CONFIGURE_NOTIFY:
            windowConfigured(reinterpret_cast<const xcb_configure_notify_event_t*>(event));
            return;
        case XCB_REPARENT_NOTIFY:
            windowReparented(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window);
            return;
        case XCB_DESTROY_NOTIFY:
            windowGone(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            return;
        default:
            return;
    }
}

void WindowCache::rootPropertyChanged(xcb_atom_t atom) {
    const auto& ewmh = x_.ewmh();
    if (atom == ewmh._NET_ACTIVE_WINDOW)
        activeKnown = false;
    else if (atom == ewmh._NET_SUPPORTED || atom == ewmh._NET_SUPPORTING_WM_CHECK || atom == ewmh._NET_VIRTUAL_ROOTS)
        wm.known = false;
}

// ------------------------------------------------------------------------------------------------
// The window manager

const WindowCache::WindowManager& WindowCache::windowManager() {
    // Kept only while the event loop hears of changes.
    if (wm.known && events_.listening()) return wm;
    const auto& ewmh = x_.ewmh();
    auto checkAsked = x_.askProperty(root(), ewmh._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW);
    auto supportedAsked = x_.askProperty(root(), ewmh._NET_SUPPORTED, XCB_ATOM_ATOM);
    auto rootsAsked = x_.askProperty(root(), ewmh._NET_VIRTUAL_ROOTS, XCB_ATOM_WINDOW);
    const auto checkValue = checkAsked.values32();
    const auto supported = supportedAsked.values32();
    const auto roots = rootsAsked.values32();
    const WindowManager before = wm;
    wm = {};
    wm.known = true;
    if (checkValue && !checkValue->empty() && (*checkValue)[0] != XCB_NONE) {
        // A stale property left by a window manager gone names a window that does not name itself.
        const auto self = x_.windowProperty((*checkValue)[0], ewmh._NET_SUPPORTING_WM_CHECK);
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

bool WindowCache::waitForWindowManager(int timeoutMs) {
    const std::int64_t deadline = nowMs() + timeoutMs;
    const auto& ewmh = x_.ewmh();
    // The root's properties say when one comes up; nothing is asked until then.
    x_.add(root(), Interest::Root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_flush(conn());
    wm.known = false;
    while (!windowManager().check) {
        bool changed = false;
        while (!changed) {
            while (auto* event = xcb_poll_for_event(conn())) {
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    changed = changed || property->atom == ewmh._NET_SUPPORTING_WM_CHECK ||
                              property->atom == ewmh._NET_SUPPORTED;
                }
                std::free(event);
            }
            if (xcb_connection_has_error(conn())) return false;
            if (changed) break;
            const std::int64_t left = deadline - nowMs();
            if (left <= 0) return false;
            x_.waitReadable(int(left));
        }
        wm.known = false;
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// Reading windows

// What one window's read asks: its geometry and place in the tree when it is new, its properties.
struct WindowCache::WindowAsked {
    xcb_window_t window = XCB_NONE;
    bool geometry = false;
    X11Connection::Asked<xcb_get_geometry_cookie_t> geometryAsked;
    X11Connection::Asked<xcb_translate_coordinates_cookie_t> translateAsked;
    X11Connection::Asked<xcb_query_tree_cookie_t> treeAsked;
    X11Connection::AskedProperty pid, leader, state, wmState, extents, shadow, hints, normalHints, type;
};

// A frame found and its client, read again together.
struct WindowCache::FrameAsked {
    xcb_window_t window, frame;
    X11Connection::Asked<xcb_get_geometry_cookie_t> geometry;
    X11Connection::Asked<xcb_translate_coordinates_cookie_t> translate;
    X11Connection::Asked<xcb_get_geometry_cookie_t> clientGeometry;
    X11Connection::Asked<xcb_translate_coordinates_cookie_t> clientTranslate;
};

// Every step asks all its windows' requests before it takes any answer: a read of many windows
// costs a round trip a step, not one a window.
void WindowCache::fetchWindows(const std::vector<xcb_window_t>& list) {
    std::vector<WindowAsked> asked = askWindows(list);
    if (asked.empty()) return;
    const std::vector<Climb> framed = climbToFrames(takeWindows(asked));
    if (!framed.empty()) takeFrames(framed);
}

std::vector<WindowCache::WindowAsked> WindowCache::askWindows(const std::vector<xcb_window_t>& list) {
    using Property = X11Connection::AskedProperty;
    const auto& ewmh = x_.ewmh();
    const auto& atoms = x_.atoms();
    std::vector<WindowAsked> asked;
    for (xcb_window_t window : list) {
        WindowRecord& r = windows[window];
        if (r.known && !r.propertiesStale) continue;
        WindowAsked a;
        a.window = window;
        a.geometry = !r.known;
        if (a.geometry) {
            // Events first, so that nothing that changes after the answers is missed.
            x_.add(window, Interest::Windows, WindowEvents);
            a.geometryAsked = x_.ask(xcb_get_geometry(conn(), window));
            a.translateAsked = x_.ask(xcb_translate_coordinates(conn(), window, root(), 0, 0));
            a.treeAsked = x_.ask(xcb_query_tree(conn(), window));
        }
        a.pid = x_.askProperty(window, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL);
        a.leader = x_.askProperty(window, atoms.wmClientLeader, XCB_ATOM_WINDOW);
        a.hints = Property(&x_, xcb_icccm_get_wm_hints(conn(), window));
        a.normalHints = x_.askProperty(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        a.type = x_.askProperty(window, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM);
        a.state = x_.askProperty(window, ewmh._NET_WM_STATE, XCB_ATOM_ATOM);
        a.wmState = x_.askProperty(window, atoms.wmState, atoms.wmState);
        a.extents = Property(&x_, xcb_ewmh_get_frame_extents(&x_.ewmh(), window));
        a.shadow = x_.askProperty(window, atoms.gtkFrameExtents, XCB_ATOM_CARDINAL, 4);
        asked.push_back(std::move(a));
    }
    return asked;
}

std::vector<WindowCache::Climb> WindowCache::takeWindows(std::vector<WindowAsked>& asked) {
    std::vector<Climb> climbing;
    for (WindowAsked& a : asked) {
        WindowRecord& r = windows[a.window];
        bool alive = true;
        if (a.geometry) {
            const auto geometry = a.geometryAsked.take(xcb_get_geometry_reply);
            const auto translated = a.translateAsked.take(xcb_translate_coordinates_reply);
            const auto tree = a.treeAsked.take(xcb_query_tree_reply);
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
        const auto pid = a.pid.values32();
        const auto leader = a.leader.values32();
        xcb_icccm_wm_hints_t hints{};
        const auto hintsReply = a.hints.take();
        const bool haveHints = hintsReply && xcb_icccm_get_wm_hints_from_reply(&hints, hintsReply.get());
        const auto state = a.state.values32();
        const auto wmState = a.wmState.values32();
        const auto extents = a.extents.take();
        const auto shadow = a.shadow.take();
        const auto normalHints = a.normalHints.values32();
        const auto type = a.type.values32();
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
        r.netExtents = extentsFrom(extents.get());
        r.shadow = extentsFrom(shadow.get()).value_or(Extents{});
        r.known = true;
        r.propertiesStale = false;
        if (x_.tracing())
            qCWarning(lcTarnoTrace, "x11: read 0x%x: client %d %d %d x %d", a.window, r.clientRect.x, r.clientRect.y,
                      r.clientRect.width, r.clientRect.height);
    }
    return climbing;
}

// The frame is the ancestor just below the root (or a virtual root): one level per round, all
// windows together. A window further down than any window manager puts its clients is taken as
// its own frame.
std::vector<WindowCache::Climb> WindowCache::climbToFrames(std::vector<Climb> climbing) {
    constexpr int DeepestFrame = 8;
    std::vector<Climb> framed;
    for (int depth = 0; !climbing.empty() && depth < DeepestFrame; ++depth) {
        std::vector<X11Connection::Asked<xcb_query_tree_cookie_t>> trees;
        for (const auto& [window, ancestor] : climbing) trees.push_back(x_.ask(xcb_query_tree(conn(), ancestor)));
        std::vector<Climb> next;
        for (std::size_t i = 0; i < climbing.size(); ++i) {
            const auto tree = trees[i].take(xcb_query_tree_reply);
            if (!tree) continue;  // gone meanwhile: the window is taken as its own frame
            if (isRootLike(tree->parent))
                framed.push_back(climbing[i]);
            else
                next.push_back({climbing[i].first, tree->parent});
        }
        climbing = std::move(next);
    }
    return framed;
}

// The frame and its client read again together, after the frame's events are selected: one
// moment for both, so that the frame's later moves carry the client along from the right place.
void WindowCache::takeFrames(const std::vector<Climb>& framed) {
    std::vector<FrameAsked> frames;
    for (const auto& [window, frame] : framed) {
        x_.add(frame, Interest::Windows, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        // A framed window's own changes come through its parent: not the notices the window
        // manager sends the window itself at each move (TARNO reads none of them).
        x_.add(windows[window].parent, Interest::Windows, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        x_.select(window, Interest::Windows, XCB_EVENT_MASK_PROPERTY_CHANGE);
        frames.push_back({window, frame, x_.ask(xcb_get_geometry(conn(), frame)),
                          x_.ask(xcb_translate_coordinates(conn(), frame, root(), 0, 0)),
                          x_.ask(xcb_get_geometry(conn(), window)),
                          x_.ask(xcb_translate_coordinates(conn(), window, root(), 0, 0))});
    }
    for (FrameAsked& f : frames) {
        const auto geometry = f.geometry.take(xcb_get_geometry_reply);
        const auto translated = f.translate.take(xcb_translate_coordinates_reply);
        const auto clientGeometry = f.clientGeometry.take(xcb_get_geometry_reply);
        const auto clientTranslated = f.clientTranslate.take(xcb_translate_coordinates_reply);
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

bool WindowCache::isFixedKind(const std::vector<std::uint32_t>& types) const {
    // The first type this desktop knows decides; the others are there for those that know them.
    const auto& ewmh = x_.ewmh();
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

bool WindowCache::isRootLike(xcb_window_t window) {
    if (window == root() || window == XCB_NONE) return true;
    const auto& roots = windowManager().virtualRoots;
    return std::find(roots.begin(), roots.end(), window) != roots.end();
}

WindowCache::WindowRecord* WindowCache::fetchRecord(xcb_window_t window) {
    if (window == XCB_NONE) return nullptr;
    if (auto it = windows.find(window); it == windows.end() || !it->second.known || it->second.propertiesStale)
        fetchWindows({window});
    auto it = windows.find(window);
    if (it == windows.end() || !it->second.known) return nullptr;
    return &it->second;
}

Extents WindowCache::decorationsOf(const WindowRecord& r) {
    if (r.netExtents && windowManager().listsFrameExtents) return *r.netExtents;
    // No extents to trust: the window manager's frame in the window tree says them.
    if (r.frame != XCB_NONE && frameOwners.count(r.frame)) return extentsAround(r.frameRect, r.clientRect);
    return {};
}

// ------------------------------------------------------------------------------------------------
// Keeping them current

void WindowCache::windowConfigured(const xcb_configure_notify_event_t* event) {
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

void WindowCache::askedPosition(xcb_window_t window, WindowRecord& r, int x, int y) {
    const std::int64_t now = clockMs();
    // The first of the moves queued goes from what a read gave before it: the pending move, or
    // where the window is.
    if (QueuedFrame& queued = queuedFrames[window]; !queued.position)
        queued.from =
            r.pendingPosition ? std::pair{r.pendingPosition->x, r.pendingPosition->y} : originOf(visibleOf(r));
    if (!r.pendingPosition || now - r.pendingPosition->askedAt > UnansweredMoveMs) {
        r.ownPositions.clear();
        r.ownPositions.push_back(originOf(visibleOf(r)));
    }
    if (r.ownPositions.size() >= 8192) r.ownPositions.erase(r.ownPositions.begin() + 1);
    r.ownPositions.push_back({x, y});
    r.pendingPosition = PendingPosition{x, y, now};
}

void WindowCache::positionSeen(xcb_window_t window, WindowRecord& r) {
    if (!r.pendingPosition) return;
    const auto at = originOf(visibleOf(r));
    const bool reached = at == std::pair{r.pendingPosition->x, r.pendingPosition->y};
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

void WindowCache::windowPropertyChanged(xcb_window_t window, xcb_atom_t atom) {
    auto it = windows.find(window);
    if (it == windows.end() || !it->second.known) return;
    WindowRecord& r = it->second;
    if (atom == x_.ewmh()._NET_FRAME_EXTENTS) {
        // New decorations may sit differently in the tree as well: read the window again.
        r.known = false;
        if (r.lastWrite && clockMs() - r.lastWrite->time < RewriteWindowMs) r.rewritePending = true;
    } else if (atom == x_.atoms().gtkFrameExtents) {
        r.propertiesStale = true;
        if (r.lastWrite && clockMs() - r.lastWrite->time < RewriteWindowMs) r.rewritePending = true;
    } else if (atom == x_.ewmh()._NET_WM_STATE || atom == x_.atoms().wmState || atom == x_.ewmh()._NET_WM_PID ||
               atom == x_.atoms().wmClientLeader || atom == XCB_ATOM_WM_HINTS || atom == XCB_ATOM_WM_NORMAL_HINTS ||
               atom == x_.ewmh()._NET_WM_WINDOW_TYPE) {
        r.propertiesStale = true;
    }
}

void WindowCache::windowReparented(xcb_window_t window) {
    auto it = windows.find(window);
    if (it == windows.end()) return;
    if (it->second.frame != window) frameOwners.erase(it->second.frame);
    it->second.known = false;
}

void WindowCache::windowGone(xcb_window_t window) {
    if (auto owner = frameOwners.find(window); owner != frameOwners.end() && owner->second != window) {
        // A frame went: its client is framed anew or gone too.
        if (auto it = windows.find(owner->second); it != windows.end()) it->second.known = false;
        frameOwners.erase(owner);
        x_.forget(window);
        return;
    }
    if (auto it = windows.find(window); it != windows.end()) {
        if (it->second.frame != window) frameOwners.erase(it->second.frame);
        windows.erase(it);
        if (x_.tracing()) qCWarning(lcTarnoTrace, "x11: 0x%x is gone", window);
    }
    queuedFrames.erase(window);
    x_.forget(window);
    screens_.windowGone(window);
}

// ------------------------------------------------------------------------------------------------
// What the system reads

std::optional<xcb_window_t> WindowCache::activeWindow() {
    if (!activeKnown || !events_.listening()) {
        active = x_.windowProperty(root(), x_.ewmh()._NET_ACTIVE_WINDOW);
        activeKnown = true;
        if (x_.tracing()) qCWarning(lcTarnoTrace, "x11: the active window is 0x%x", active.value_or(XCB_NONE));
    }
    return active;
}

std::optional<pid_type> WindowCache::pidOfWindow(xcb_window_t window) {
    const WindowRecord* r = fetchRecord(window);
    if (!r) return std::nullopt;
    return r->pid;
}

std::optional<std::string> WindowCache::applicationIdOf(xcb_window_t window) {
    WindowRecord* r = fetchRecord(window);
    if (!r) return std::nullopt;
    if (!r->wmClass) {
        // Two strings, each ending in a NUL: the instance, then the class.
        const auto reply = x_.askProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).take();
        std::string value;
        if (reply && reply->format == 8) {
            const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
            value.assign(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
        const auto end = value.find('\0');
        std::string cls = end == std::string::npos ? std::string() : value.substr(end + 1);
        if (const auto nul = cls.find('\0'); nul != std::string::npos) cls.resize(nul);
        if (!(r = fetchRecord(window))) return std::nullopt;
        r->wmClass = cls;
    }
    if (r->wmClass->empty()) return std::nullopt;
    return r->wmClass;
}

std::optional<RootRect> WindowCache::frameOf(xcb_window_t window) {
    WindowRecord* r = fetchRecord(window);
    if (!r) return std::nullopt;
    return visibleOf(*r);
}

std::optional<std::pair<int, int>> WindowCache::positionOf(xcb_window_t window) {
    WindowRecord* r = fetchRecord(window);
    if (!r) return std::nullopt;
    if (const auto queued = queuedFrames.find(window); queued != queuedFrames.end() && queued->second.position)
        return queued->second.position;
    const auto at = originOf(visibleOf(*r));
    if (auto& pending = r->pendingPosition) {
        if (at == std::pair{pending->x, pending->y} || clockMs() - pending->askedAt > UnansweredMoveMs)
            pending.reset();
        else
            return std::pair{pending->x, pending->y};
    }
    return at;
}

std::optional<std::pair<int, int>> WindowCache::sizeOf(xcb_window_t window) {
    WindowRecord* r = fetchRecord(window);
    if (!r) return std::nullopt;
    if (const auto queued = queuedFrames.find(window); queued != queuedFrames.end() && queued->second.size)
        return queued->second.size;
    const RootRect frame = visibleOf(*r);
    return std::pair{frame.width, frame.height};
}

std::optional<bool> WindowCache::isFixedKind(xcb_window_t window) {
    const WindowRecord* r = fetchRecord(window);
    if (!r) return std::nullopt;
    return r->fixedKind;
}

void WindowCache::moveTo(xcb_window_t window, int x, int y) {
    WindowRecord* r = fetchRecord(window);
    if (!r) return;
    askedPosition(window, *r, x, y);
    queueFrame(window, std::pair{x, y}, std::nullopt);
}

void WindowCache::resizeTo(xcb_window_t window, int width, int height) {
    queueFrame(window, std::nullopt, std::pair{width, height});
}

void WindowCache::map(xcb_window_t window) {
    xcb_map_window(conn(), window);
}

std::optional<bool> WindowCache::isMinimized(xcb_window_t window) {
    const WindowRecord* r = fetchRecord(window);
    if (!r) return std::nullopt;
    return isMinimized(*r);
}

bool WindowCache::isMinimized(const WindowRecord& r) const {
    if (std::find(r.netState.begin(), r.netState.end(), x_.ewmh()._NET_WM_STATE_HIDDEN) != r.netState.end())
        return true;
    return r.wmState == XCB_ICCCM_WM_STATE_ICONIC;
}

bool WindowCache::heldMaximized(const WindowRecord& r) const {
    return std::any_of(r.netState.begin(), r.netState.end(), [&](xcb_atom_t s) {
        return s == x_.ewmh()._NET_WM_STATE_MAXIMIZED_VERT || s == x_.ewmh()._NET_WM_STATE_MAXIMIZED_HORZ ||
               s == x_.ewmh()._NET_WM_STATE_FULLSCREEN;
    });
}

std::optional<xcb_window_t> WindowCache::focusedWindowOf(pid_type pid) {
    if (auto window = activeWindow(); window && pidOfWindow(*window) == pid) return window;
    auto stacking = x_.values32(root(), x_.ewmh()._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW);
    if (!stacking) stacking = x_.values32(root(), x_.ewmh()._NET_CLIENT_LIST, XCB_ATOM_WINDOW);
    if (!stacking) return std::nullopt;
    fetchWindows(std::vector<xcb_window_t>(stacking->begin(), stacking->end()));
    for (auto it = stacking->rbegin(); it != stacking->rend(); ++it)
        if (pidOfWindow(*it) == pid && isMinimized(*it) == false) return *it;
    return std::nullopt;
}

}  // namespace tarno::x11
