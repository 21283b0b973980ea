// The window cache's requests: frames queued, paced and sent, how a write landed and what it
// taught of the window manager, minimize and activate, and finishing what waits on the window
// manager. What the cache knows and how it reads it is in X11Windows.cpp.
// SPDX-License-Identifier: MIT
#include <algorithm>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <xcb/xcb_icccm.h>

#include "platform/Log.h"
#include "platform/x11/X11Windows.h"

namespace tarno::x11 {

namespace {

// How long a maximized window may take to be let go, and a write to show where it landed.
constexpr std::int64_t ReleaseDeadlineMs = 250;
constexpr std::int64_t LandingDeadlineMs = 250;
// How long a window manager may take to iconify a window before it is taken to ignore the request.
constexpr std::int64_t IconifyDeadlineMs = 2000;
// A client size asked for goes along with the moves sent this soon after it.
constexpr std::int64_t PendingSizeLifetimeMs = 300;

}  // namespace

// How a write landed tells how this window manager takes requests.
void WindowCache::checkWrite(xcb_window_t window, WindowRecord& r, bool deadlinePassed) {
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
                if (x_.tracing())
                    qCWarning(lcTarnoTrace, "x11: this window manager takes the x y of %s as the %s's",
                              w.viaMoveResize ? "_NET_MOVERESIZE_WINDOW" : "ConfigureWindow",
                              *learnt == PositionConvention::ClientOrigin ? "client" : "frame");
                w.settled = true;
                // With the decorations it was computed with: the frame and the client may not
                // both have said their new sizes yet.
                sendFrame(window, r, w.position, w.size, w.decorations);
                xcb_flush(conn());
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
        if (x_.tracing()) qCWarning(lcTarnoTrace, "x11: this window manager ignores _NET_MOVERESIZE_WINDOW");
        sendFrame(window, r, w.position, w.size, w.decorations);
        xcb_flush(conn());
    }
}

// ------------------------------------------------------------------------------------------------
// Requests

void WindowCache::queueFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                             std::optional<std::pair<int, int>> size) {
    QueuedFrame& queued = queuedFrames[window];
    if (position) queued.position = position;
    if (size) queued.size = size;
    if (!events_.dispatching()) flushFrames();
}

void WindowCache::flushFrames(Pacing pacing) {
    if (queuedFrames.empty()) return;
    const std::int64_t now = clockMs();
    std::int64_t wait = -1;  // until the first held move may go, when one is held
    sendingFrames.clear();
    for (auto it = queuedFrames.begin(); it != queuedFrames.end();) {
        const bool dragMove = leftButtonHeld_() && it->second.position && !it->second.size;
        const auto known = windows.find(it->first);
        // A drag moves its window at most once a frame of its monitor: the pointer may report
        // 1,000 places a second, and a move for each makes the window manager and the server do
        // the work of each.
        const std::int64_t interval = dragMove && pacing == Pacing::Paced && known != windows.end()
                                          ? screens_.dragMoveInterval(visibleOf(known->second))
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
            known->second.lastDragMove = leftButtonHeld_() && frame.position && !frame.size ? now : 0;
    }
    const bool sent = !sendingFrames.empty();
    if (sent) xcb_flush(conn());
    if (wait < 0) return;
    if (!heldFramesTimer) {
        heldFramesTimer = new QTimer;
        heldFramesTimer->setSingleShot(true);
        heldFramesTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(heldFramesTimer, &QTimer::timeout, [this] {
            if (!events_.dispatching()) flushFrames(Pacing::Paced);
        });
    }
    if (!heldFramesTimer->isActive()) heldFramesTimer->start(int(wait));
}

void WindowCache::requestFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                               std::optional<std::pair<int, int>> size) {
    WindowRecord* r = fetchRecord(window);
    if (!r) return;
    if (heldMaximized(*r) || r->deferred) {
        // The window manager keeps a maximized window where it is: let go of that first, and
        // write once it has (its events say so), or at a deadline.
        if (!r->deferred) {
            const bool full = std::count(r->netState.begin(), r->netState.end(), x_.ewmh()._NET_WM_STATE_FULLSCREEN);
            if (full)
                xcb_ewmh_request_change_wm_state(&x_.ewmh(), x_.screenNumber(), window, XCB_EWMH_WM_STATE_REMOVE,
                                                 x_.ewmh()._NET_WM_STATE_FULLSCREEN, XCB_NONE,
                                                 XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
            xcb_ewmh_request_change_wm_state(&x_.ewmh(), x_.screenNumber(), window, XCB_EWMH_WM_STATE_REMOVE,
                                             x_.ewmh()._NET_WM_STATE_MAXIMIZED_VERT,
                                             x_.ewmh()._NET_WM_STATE_MAXIMIZED_HORZ, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
            r->deferred = QueuedFrame{};
            r->deferredSince = clockMs();
        }
        if (position) r->deferred->position = position;
        if (size) r->deferred->size = size;
        return;
    }
    sendFrame(window, *r, position, size);
}

void WindowCache::sendFrame(xcb_window_t window, WindowRecord& r, std::optional<std::pair<int, int>> position,
                            std::optional<std::pair<int, int>> size, std::optional<Extents> knownDecorations) {
    const std::int64_t now = clockMs();
    if (r.pendingClientSize && now - r.pendingClientSize->askedAt > PendingSizeLifetimeMs) r.pendingClientSize.reset();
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
                const RootRect placed = placedFor(target, visible.width, visible.height, screens_.freeAreaFor(target));
                position = std::pair{placed.x, placed.y};
            }
            size = std::pair{visible.width, visible.height};
        }
        r.pendingClientSize = PendingClientSize{clientWidth, clientHeight, now};
    } else if (r.pendingClientSize) {
        clientWidth = r.pendingClientSize->width;
        clientHeight = r.pendingClientSize->height;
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
            &x_.ewmh(), x_.screenNumber(), window, XCB_GRAVITY_NORTH_WEST, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags,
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
        xcb_configure_window(conn(), window, mask, values.data());
    }
    if (x_.tracing())
        qCWarning(
            lcTarnoTrace, "x11: %s 0x%x to %d %d, client %d x %d (visible %d %d %d x %d, decorations %d %d %d %d%s)",
            viaMoveResize ? "_NET_MOVERESIZE_WINDOW" : "ConfigureWindow", window, at.first, at.second, clientWidth,
            clientHeight, position ? position->first : -1, position ? position->second : -1, size ? size->first : -1,
            size ? size->second : -1, decorations.left, decorations.right, decorations.top, decorations.bottom,
            convention == PositionConvention::ClientOrigin ? ", x y taken as the client's" : "");
    WindowRecord::Write write;
    write.position = position;
    write.size = size;
    if (!size && r.lastWrite && r.lastWrite->size && now - r.lastWrite->time <= PendingSizeLifetimeMs)
        write.size = r.lastWrite->size;
    write.before = visibleOf(r);
    write.decorations = decorations;
    write.shadow = r.shadow;
    write.viaMoveResize = viaMoveResize;
    write.convention = convention;
    write.time = now;
    // Once learnt, a habit needs no more checking, except whether the request is ignored.
    const bool conventionKnown = viaMoveResize ? habits.netConventionKnown : habits.configureConventionKnown;
    write.settled = conventionKnown && (!viaMoveResize || habits.moveResizeHonoured);
    r.lastWrite = write;
    // A request the window manager ignores moves nothing, so no event would wake the loop to see it.
    if (!write.settled) checkLandingAt(LandingDeadlineMs + 20);
}

void WindowCache::activate(xcb_window_t window) {
    xcb_ewmh_request_change_active_window(&x_.ewmh(), x_.screenNumber(), window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, activeWindow().value_or(XCB_NONE));
    xcb_flush(conn());
}

void WindowCache::minimize(xcb_window_t window) {
    if (WindowRecord* r = fetchRecord(window); r && !habits.iconifies && r->iconifyAsked == 0) {
        // Whether this window manager iconifies at all shows in what it does with the requests. The
        // requests go out all the same: one that is late on a loaded machine is still carried out.
        r->iconifyAsked = clockMs();
        checkIconifyingAt(IconifyDeadlineMs + 50);
    }
    // The ICCCM request to iconify: a client message of its own, which no library builds.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x_.atoms().wmChangeState;
    message.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    xcb_send_event(conn(), 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(conn());
}

void WindowCache::checkIconifyingAt(std::int64_t delayMs) {
    // Nothing else may wake the event loop by then; a precise timer is never early.
    QTimer::singleShot(int(delayMs), Qt::PreciseTimer, [this] {
        if (!events_.dispatching()) prefetch();
        const bool waiting = std::any_of(windows.begin(), windows.end(),
                                         [](const auto& entry) { return entry.second.iconifyAsked != 0; });
        if (waiting) checkIconifyingAt(100);
    });
}

void WindowCache::checkLandingAt(std::int64_t delayMs) {
    // Without an application (the parts' tests) no timer runs: the next batch of events looks.
    if (landingCheckPending || !QCoreApplication::instance()) return;
    landingCheckPending = true;
    QTimer::singleShot(int(delayMs), Qt::PreciseTimer, [this] {
        landingCheckPending = false;
        if (!events_.dispatching()) prefetch();
        const bool waiting = std::any_of(windows.begin(), windows.end(), [](const auto& entry) {
            return entry.second.lastWrite && !entry.second.lastWrite->settled;
        });
        if (waiting) checkLandingAt(100);
    });
}

void WindowCache::checkIconified(WindowRecord& r, bool deadlinePassed) {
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

void WindowCache::prefetch() {
    if (!events_.listening()) return;
    screens_.prefetch();
    if (const auto window = activeWindow()) fetchWindows({*window});
    const std::int64_t now = clockMs();
    std::vector<xcb_window_t> waiting;
    for (auto& [window, r] : windows)
        if (waitsOnWindowManager(r)) waiting.push_back(window);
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
            // Some window managers (herbstluftwm) write the same extents again at every request:
            // those call for nothing, or each write would bring the next.
            r.rewritePending = false;
            if (r.lastWrite && (decorationsOf(r) != r.lastWrite->decorations || r.shadow != r.lastWrite->shadow)) {
                const auto write = *r.lastWrite;
                sendFrame(window, r, write.position, write.size);
                sent = true;
            }
        } else if (r.lastWrite && !r.lastWrite->settled) {
            // Here, after a whole batch of events: a frame and its client have both said where they are.
            checkWrite(window, r, now - r.lastWrite->time > LandingDeadlineMs);
        }
    }
    if (sent) xcb_flush(conn());
}

bool WindowCache::waitsOnWindowManager() const {
    return !queuedFrames.empty() || std::any_of(windows.begin(), windows.end(),
                                                [](const auto& entry) { return waitsOnWindowManager(entry.second); });
}

}  // namespace tarno::x11
