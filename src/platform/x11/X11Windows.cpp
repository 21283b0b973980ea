// Windows: the active window, process identifiers, frames and states, and the requests that
// move, resize, minimize and activate them.
#include <algorithm>

#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

std::optional<xcb_window_t> X11Desktop::Impl::activeWindow() const {
    if (caching && cache.active) return *cache.active;
    auto active = windowProperty(root, atoms.netActiveWindow);
    if (caching) cache.active = active;
    return active;
}

std::optional<pid_type> X11Desktop::Impl::pidOfWindow(xcb_window_t window) const {
    if (caching)
        if (auto known = cache.pids.find(window); known != cache.pids.end()) return known->second;
    auto pidCookie = askProperty(window, atoms.netWmPid, XCB_ATOM_CARDINAL);
    auto leaderCookie = askProperty(window, atoms.wmClientLeader, XCB_ATOM_WINDOW);
    auto hintsCookie = askProperty(window, atoms.wmHints, atoms.wmHints);
    auto geometryCookie = xcb_get_geometry(conn, window);
    auto pid = takeCardinals(pidCookie);
    auto leaderValue = takeCardinals(leaderCookie);
    auto hints = takeCardinals(hintsCookie);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, &error));
    std::free(error);
    std::optional<pid_type> result;
    if (!geometry) {
        result = std::nullopt;  // the window is gone
    } else if (pid && !pid->empty() && (*pid)[0] > 0) {
        result = pid_type((*pid)[0]);
    } else {
        // No process identifier: one per application all the same, from the client leader or the group.
        xcb_window_t leader = window;
        if (leaderValue && !leaderValue->empty() && (*leaderValue)[0] != XCB_NONE)
            leader = (*leaderValue)[0];
        else if (hints && hints->size() >= 9 && ((*hints)[0] & (1u << 6)) && (*hints)[8] != XCB_NONE)
            leader = (*hints)[8];
        result = pid_type(SyntheticPidBase | (leader & 0x3FFFFFFFu));
    }
    if (caching) cache.pids[window] = result;
    return result;
}

std::optional<RootRect> X11Desktop::Impl::frameOf(xcb_window_t window) const {
    if (caching)
        if (auto known = cache.frames.find(window); known != cache.frames.end()) return known->second;
    xcb_generic_error_t* error = nullptr;
    auto geometryCookie = xcb_get_geometry(conn, window);
    auto translateCookie = xcb_translate_coordinates(conn, window, root, 0, 0);
    auto extentsCookie = askProperty(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, &error));
    std::free(error);
    error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> translated(xcb_translate_coordinates_reply(conn, translateCookie, &error));
    std::free(error);
    auto extents = takeCardinals(extentsCookie);
    if (!geometry || !translated) return std::nullopt;
    if (caching) cache.alive.insert(window);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (extents && extents->size() >= 4) {
        left = int((*extents)[0]);
        right = int((*extents)[1]);
        top = int((*extents)[2]);
        bottom = int((*extents)[3]);
    }
    const int border = geometry->border_width;
    const RootRect frame{translated->dst_x - border - left, translated->dst_y - border - top,
                         geometry->width + 2 * border + left + right, geometry->height + 2 * border + top + bottom};
    if (caching) cache.frames[window] = frame;
    return frame;
}

std::optional<bool> X11Desktop::Impl::isMinimized(xcb_window_t window) const {
    if (auto states = cardinals(window, atoms.netWmState, XCB_ATOM_ATOM)) {
        for (auto s : *states)
            if (s == atoms.netWmStateHidden) return true;
    }
    if (auto state = cardinals(window, atoms.wmState, atoms.wmState); state && !state->empty())
        return (*state)[0] == IconicState;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), &error));
    std::free(error);
    if (!geometry) return std::nullopt;
    return false;
}

void X11Desktop::Impl::sendRootMessage(xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < 5; ++i) message.data.data32[i] = data[i];
    xcb_send_event(conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

bool X11Desktop::Impl::heldMaximized(xcb_window_t window) const {
    auto states = cardinals(window, atoms.netWmState, XCB_ATOM_ATOM);
    if (!states) return false;
    return std::any_of(states->begin(), states->end(), [&](xcb_atom_t s) {
        return s == atoms.netWmStateMaximizedVert || s == atoms.netWmStateMaximizedHorz ||
               s == atoms.netWmStateFullscreen;
    });
}

bool X11Desktop::Impl::releaseMaximizedState(xcb_window_t window,
                                             const std::optional<std::vector<std::uint32_t>>& states) {
    if (!states) return false;
    bool vert = false, horz = false, full = false;
    for (auto s : *states) {
        vert = vert || s == atoms.netWmStateMaximizedVert;
        horz = horz || s == atoms.netWmStateMaximizedHorz;
        full = full || s == atoms.netWmStateFullscreen;
    }
    constexpr std::uint32_t remove = 0, sourceUser = 2;
    if (full) sendRootMessage(window, atoms.netWmState, {remove, atoms.netWmStateFullscreen, 0, sourceUser, 0});
    if (vert || horz)
        sendRootMessage(window, atoms.netWmState,
                        {remove, atoms.netWmStateMaximizedVert, atoms.netWmStateMaximizedHorz, sourceUser, 0});
    if (!vert && !horz && !full) return false;
    xcb_flush(conn);
    // The frame of a maximized window differs (no side borders): wait, briefly, until the window
    // manager has let go, so the new frame is computed from the frame the window will have.
    const std::int64_t deadline = nowMs() + 250;
    while (heldMaximized(window) && nowMs() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Its frame extents follow the state; a moment more for them to change, where they do.
    const auto before = cardinals(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    const std::int64_t extentsDeadline = nowMs() + 60;
    while (nowMs() < extentsDeadline && cardinals(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL) == before)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

void X11Desktop::Impl::requestFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                                    std::optional<std::pair<int, int>> size) {
    for (auto* pending : {&pendingMoves, &pendingSizes})
        std::erase_if(*pending, [](const auto& entry) { return nowMs() - entry.second.time > PendingMoveLifetimeMs; });
    auto stateCookie = askProperty(window, atoms.netWmState, XCB_ATOM_ATOM);
    auto extentsCookie = askProperty(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    const auto states = takeCardinals(stateCookie);
    auto extents = takeCardinals(extentsCookie);
    if (releaseMaximizedState(window, states)) extents = cardinals(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (extents && extents->size() >= 4) {
        left = int((*extents)[0]);
        right = int((*extents)[1]);
        top = int((*extents)[2]);
        bottom = int((*extents)[3]);
    }
    int clientWidth = 1, clientHeight = 1;
    if (size) {
        clientWidth = std::max(1, size->first - left - right);
        clientHeight = std::max(1, size->second - top - bottom);
        pendingSizes[window] = {clientWidth, clientHeight, nowMs()};
    } else if (auto pending = pendingSizes.find(window);
               pending != pendingSizes.end() && nowMs() - pending->second.time <= PendingMoveLifetimeMs) {
        clientWidth = pending->second.x;
        clientHeight = pending->second.y;
    } else {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), &error));
        std::free(error);
        if (!geometry) return;
        clientWidth = geometry->width;
        clientHeight = geometry->height;
    }
    if (wmSupports(atoms.netMoveResizeWindow)) {
        // North-west gravity: the position is where the frame's top-left corner goes.
        std::uint32_t flags = 1u | (2u << 12);
        if (position) flags |= (1u << 8) | (1u << 9);
        // A move carries the size as well: some window managers (fluxbox) take a missing size from
        // the frame and grow the window by its decorations.
        flags |= (1u << 10) | (1u << 11);
        sendRootMessage(
            window, atoms.netMoveResizeWindow,
            {flags, position ? std::uint32_t(position->first) : 0u, position ? std::uint32_t(position->second) : 0u,
             std::uint32_t(clientWidth), std::uint32_t(clientHeight)});
    } else {
        std::uint16_t mask = 0;
        std::vector<std::uint32_t> values;
        if (position) {
            mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
            values.push_back(std::uint32_t(position->first));
            values.push_back(std::uint32_t(position->second));
        }
        if (size) {
            mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
            values.push_back(std::uint32_t(clientWidth));
            values.push_back(std::uint32_t(clientHeight));
        }
        xcb_configure_window(conn, window, mask, values.data());
    }
    xcb_flush(conn);
}

void X11Desktop::Impl::queueFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                                  std::optional<std::pair<int, int>> size) {
    cache.frames.erase(window);
    QueuedFrame& queued = queuedFrames[window];
    if (position) queued.position = position;
    if (size) queued.size = size;
    if (!dispatching) flushFrames();
}

void X11Desktop::Impl::flushFrames() {
    if (queuedFrames.empty()) return;
    auto queued = std::move(queuedFrames);
    queuedFrames.clear();
    for (const auto& [window, frame] : queued) requestFrame(window, frame.position, frame.size);
}

void X11Desktop::Impl::activate(xcb_window_t window) {
    constexpr std::uint32_t sourceUser = 2;
    sendRootMessage(window, atoms.netActiveWindow, {sourceUser, XCB_CURRENT_TIME, activeWindow().value_or(0), 0, 0});
    cache.frames.erase(window);
    cache.active.reset();
    xcb_flush(conn);
}

std::optional<xcb_window_t> X11Desktop::Impl::focusedWindowOf(pid_type pid) const {
    if (auto active = activeWindow(); active && pidOfWindow(*active) == pid) return active;
    auto stacking = cardinals(root, atoms.netClientListStacking, XCB_ATOM_WINDOW);
    if (!stacking) stacking = cardinals(root, atoms.netClientList, XCB_ATOM_WINDOW);
    if (!stacking) return std::nullopt;
    for (auto it = stacking->rbegin(); it != stacking->rend(); ++it) {
        if (pidOfWindow(*it) == pid && isMinimized(*it) == false) return *it;
    }
    return std::nullopt;
}

}  // namespace tarno
