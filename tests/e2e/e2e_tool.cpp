// The end-to-end tests' own X client and probe.
//
//   window TITLE LOG [X Y W H] [--no-pid] [--type TYPE] [--min W H] [--max W H] [--aspect X Y]
//                                            opens a window (of _NET_WM_WINDOW_TYPE_TYPE, with those
//                                            size limits or that fixed aspect) and writes to LOG what
//                                            it receives: "window 0x..", "key CODE", "button N",
//                                            "grab", "ungrab"
//   frame WINDOW                             the frame as seen, in root coordinates: decorations
//                                            included, a client-drawn shadow left out
//   wait-frame WINDOW X Y W H SECONDS [TOL]  waits until the frame is that one (exit 1 on timeout)
//   at-rest SECONDS WINDOW...                once no window has moved, been shown or hidden for a
//                                            while, prints a line per window: "X Y W H", "hidden"
//                                            or "gone" (exit 1 when they still move after SECONDS)
//   watch-focus WINDOW LOG                   writes "grab" and "ungrab" to LOG as the window client
//                                            does, for a window of another client
//   framed WINDOW                            exit 0 once the window manager has framed the window
//   activate WINDOW                          asks the window manager to activate the window
//   active                                   the active window
//   wait-active WINDOW SECONDS               waits until WINDOW is the active window
//   wm SECONDS                               waits until an EWMH window manager runs
//   wm-ready SECONDS                         waits until the window manager manages new windows
//   hidden WINDOW                            prints 1 when the window is minimized, else 0
//   wait-hidden WINDOW 0|1 SECONDS           waits until the window is (not) minimized
//   maximize WINDOW                          asks the window manager to maximize the window
//   grabbed                                  exit 0 when another client holds the keyboard
//   sync SECONDS                             waits until the running TARNO has handled all that came
//                                            before and waits on the window manager for nothing
//                                            (exit 1: no answer in time, or TARNO still waited)
//   double-click-time                        the desktop's double-click time in ms, as TARNO reads it
//   panel LOG top|bottom|left|right SIZE     a dock along that edge reserving SIZE pixels; writes
//                                            "window 0x.." to LOG
//   strut WINDOW top|bottom|left|right SIZE  moves the dock WINDOW to that edge and reserves SIZE
//   xsettings MS                             an XSETTINGS manager whose Net/DoubleClickTime is MS;
//                                            each line on standard input sets a new one; prints
//                                            "xsettings MS" once each is published
// SPDX-License-Identifier: MIT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <xcb/xcb.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Settings.h"

namespace {

xcb_connection_t* conn = nullptr;
xcb_window_t root = 0;
int screenNumber = 0;

xcb_atom_t atom(const char* name) {
    auto* reply =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return a;
}

// Waits until the server has handled every request sent so far. A command that sends a request and
// ends must call it: the server drops what a client that has gone left unread in its connection, so a
// request only flushed may never be seen (the window manager then never activates or maximizes).
void roundTrip() {
    std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

std::vector<std::uint32_t> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    auto* reply = xcb_get_property_reply(conn, xcb_get_property(conn, 0, window, property, type, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
        auto* data = static_cast<std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

using tarno::x11::Extents;
using Frame = tarno::x11::RootRect;

std::optional<Extents> extents(xcb_window_t window, const char* property) {
    auto v = property32(window, atom(property), XCB_ATOM_CARDINAL);
    if (v.size() < 4) return std::nullopt;
    return Extents{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
}

xcb_window_t parentOf(xcb_window_t window) {
    auto* tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, window), nullptr);
    const xcb_window_t parent = tree ? tree->parent : XCB_NONE;
    std::free(tree);
    return parent;
}

// The window's rectangle in root coordinates, its border included.
std::optional<Frame> outerRect(xcb_window_t window) {
    auto* geometry = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr);
    auto* translated =
        xcb_translate_coordinates_reply(conn, xcb_translate_coordinates(conn, window, root, 0, 0), nullptr);
    std::optional<Frame> result;
    if (geometry && translated) {
        const int bw = geometry->border_width;
        result =
            Frame{translated->dst_x - bw, translated->dst_y - bw, geometry->width + 2 * bw, geometry->height + 2 * bw};
    }
    std::free(geometry);
    std::free(translated);
    return result;
}

// What the user sees of a window: the client with the decorations the window manager says it drew
// (_NET_FRAME_EXTENTS), else those of its frame, the client's ancestor just below the root; less the
// invisible shadow a client-decorated window draws around itself (_GTK_FRAME_EXTENTS). The
// arithmetic is the X11 desktop's own.
std::optional<Frame> frame(xcb_window_t window) {
    const auto client = outerRect(window);
    if (!client) return std::nullopt;
    auto decorations = extents(window, "_NET_FRAME_EXTENTS");
    if (!decorations) {
        xcb_window_t top = window;
        for (xcb_window_t p = parentOf(top); p != XCB_NONE && p != root; p = parentOf(top)) top = p;
        const auto outer = outerRect(top);
        if (!outer) return std::nullopt;
        decorations = tarno::x11::extentsAround(*outer, *client);
    }
    const Extents shadow = extents(window, "_GTK_FRAME_EXTENTS").value_or(Extents{});
    return tarno::x11::visibleFrameOf(*client, *decorations, shadow);
}

bool framed(xcb_window_t window) {
    if (property32(window, atom("WM_STATE"), atom("WM_STATE")).empty()) return false;
    // A window that draws its own decorations may be left unframed (mutter does so).
    return extents(window, "_NET_FRAME_EXTENTS") || extents(window, "_GTK_FRAME_EXTENTS") || parentOf(window) != root;
}

std::optional<xcb_window_t> activeWindow() {
    auto v = property32(root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (v.empty() || v[0] == 0) return std::nullopt;
    return v[0];
}

bool hidden(xcb_window_t window) {
    for (auto s : property32(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM))
        if (s == atom("_NET_WM_STATE_HIDDEN")) return true;
    auto state = property32(window, atom("WM_STATE"), atom("WM_STATE"));
    return !state.empty() && state[0] == 3;
}

bool wmRuns() {
    auto check = property32(root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.empty()) return false;
    auto self = property32(check[0], atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    return !self.empty() && self[0] == check[0];
}

template <typename F>
bool waitFor(double seconds, F condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// What one read of a window shows: its frame, or that it is minimized or gone.
std::string seenOf(xcb_window_t window) {
    if (hidden(window)) return "hidden";
    const auto f = frame(window);
    if (!f) return "gone";
    return std::to_string(f->x) + ' ' + std::to_string(f->y) + ' ' + std::to_string(f->width) + ' ' +
           std::to_string(f->height);
}

// Reads the windows again and again until they have held still for a while, as a window manager's
// animation (openbox slides a window back from minimized for 150 ms, in steps of a 60th of a
// second) would have moved one by then; the last reads, or nothing once SECONDS are up.
std::optional<std::vector<std::string>> atRest(double seconds, const std::vector<xcb_window_t>& windows) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kStill = std::chrono::milliseconds(120);
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    const auto readAll = [&] {
        std::vector<std::string> seen;
        for (xcb_window_t w : windows) seen.push_back(seenOf(w));
        return seen;
    };
    std::vector<std::string> last = readAll();
    auto stillSince = Clock::now();
    while (Clock::now() - stillSince < kStill) {
        if (Clock::now() > deadline) {
            for (std::size_t i = 0; i < windows.size(); ++i)
                std::fprintf(stderr, "0x%x still moves: %s\n", windows[i], last[i].c_str());
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto seen = readAll();
        if (seen != last) {
            last = std::move(seen);
            stillSince = Clock::now();
        }
    }
    return last;
}

// TARNO's sync over its instance window: the request, and the answer back to a window of ours.
int syncWithTarno(double seconds) {
    constexpr std::uint32_t SyncCode = 3;
    auto* owner =
        xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, atom("_TARNO_INSTANCE_S0")), nullptr);
    const xcb_window_t holder = owner ? owner->owner : XCB_NONE;
    std::free(owner);
    if (holder == XCB_NONE) {
        std::fprintf(stderr, "e2e tool: no TARNO holds the display\n");
        return 1;
    }
    const xcb_atom_t request = atom("_TARNO_REQUEST");
    const xcb_window_t answers = xcb_generate_id(conn);
    xcb_create_window(conn, 0, answers, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                      nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = holder;
    message.type = request;
    message.data.data32[0] = SyncCode;
    message.data.data32[1] = answers;
    xcb_send_event(conn, 0, holder, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(conn);
    std::optional<bool> busy;
    waitFor(seconds, [&] {
        while (auto* event = xcb_poll_for_event(conn)) {
            const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && reply->window == answers &&
                reply->type == request && reply->data.data32[0] == SyncCode)
                busy = (reply->data.data32[3] & 4u) != 0;
            std::free(event);
        }
        return busy.has_value();
    });
    if (!busy)
        std::fprintf(stderr, "e2e tool: TARNO did not answer the sync\n");
    else if (*busy)
        std::fprintf(stderr, "e2e tool: TARNO answered the sync still waiting on the window manager\n");
    return busy == false ? 0 : 1;
}

// A window manager is ready once it manages a window mapped now; one mapped while it was still
// starting may stay unmanaged, so the probe is mapped again until one is.
bool wmReady(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const xcb_window_t probe = xcb_generate_id(conn);
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    bool managed = false;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        if (!wmRuns()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        xcb_unmap_window(conn, probe);
        xcb_map_window(conn, probe);
        xcb_flush(conn);
        managed = waitFor(0.5, [&] { return !property32(probe, atom("WM_STATE"), atom("WM_STATE")).empty(); });
    }
    xcb_destroy_window(conn, probe);
    xcb_flush(conn);
    return managed;
}

xcb_window_t parseWindow(const char* text) {
    return xcb_window_t(std::strtoul(text, nullptr, 0));
}

// Another client's keyboard grab takes the focus away ("grab") and gives it back ("ungrab").
void logGrab(FILE* log, const xcb_generic_event_t* event) {
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    const int type = event->response_type & 0x7f;
    if (type == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB) std::fprintf(log, "grab\n");
    if (type == XCB_FOCUS_IN && focus->mode == XCB_NOTIFY_MODE_UNGRAB) std::fprintf(log, "ungrab\n");
}

// The focus of a window of another client; the window holding the focus may be a child of it, of
// which it is told as well.
int watchFocus(xcb_window_t window, const char* logPath) {
    FILE* log = std::fopen(logPath, "a");
    if (!log) return 2;
    const std::uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);
    std::fprintf(log, "watching\n");
    std::fflush(log);
    while (auto* event = xcb_wait_for_event(conn)) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) logGrab(log, event);
        std::fflush(log);
        std::free(event);
        if (type == XCB_DESTROY_NOTIFY) break;
    }
    return 0;
}

int runWindow(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string title = argv[2];
    FILE* log = std::fopen(argv[3], "a");
    if (!log) {
        std::fprintf(stderr, "e2e tool: cannot write %s\n", argv[3]);
        return 2;
    }
    int x = 100, y = 100, w = 400, h = 300;
    bool pid = true;
    std::string type;
    // WM_NORMAL_HINTS: position and size as asked, so the test knows where the window starts; the
    // limits given.
    std::uint32_t hints[18] = {1u | 2u | 4u | 8u};
    std::vector<std::string> rest(argv + 4, argv + argc);
    std::vector<int> numbers;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& r = rest[i];
        const auto pairAt = [&](std::uint32_t flag, std::size_t at) {
            hints[0] |= flag;
            hints[at] = std::uint32_t(std::atoi(rest[i + 1].c_str()));
            hints[at + 1] = std::uint32_t(std::atoi(rest[i + 2].c_str()));
            i += 2;
        };
        if (r == "--no-pid") {
            pid = false;
        } else if (r == "--type" && i + 1 < rest.size()) {
            type = rest[++i];
        } else if (r == "--min" && i + 2 < rest.size()) {
            pairAt(16, 5);
        } else if (r == "--max" && i + 2 < rest.size()) {
            pairAt(32, 7);
        } else if (r == "--aspect" && i + 2 < rest.size()) {
            pairAt(128, 11);
            hints[13] = hints[11], hints[14] = hints[12];  // the same at both ends: fixed
        } else {
            numbers.push_back(std::atoi(r.c_str()));
        }
    }
    if (numbers.size() == 4) {
        x = numbers[0];
        y = numbers[1];
        w = numbers[2];
        h = numbers[3];
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const xcb_window_t window = xcb_generate_id(conn);
    const std::uint32_t values[] = {
        screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
                                 XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE |
                                 XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, root, std::int16_t(x), std::int16_t(y), std::uint16_t(w),
                      std::uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    const std::string wmClass = title + '\0' + "TarnoE2E" + '\0';
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        std::uint32_t(wmClass.size()), wmClass.data());
    if (pid) {
        const std::uint32_t p = std::uint32_t(getpid());
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &p);
    }
    hints[1] = std::uint32_t(x), hints[2] = std::uint32_t(y), hints[3] = std::uint32_t(w), hints[4] = std::uint32_t(h);
    if (!type.empty()) {
        const xcb_atom_t kind = atom(("_NET_WM_WINDOW_TYPE_" + type).c_str());
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &kind);
    }
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    // Takes the keyboard focus when given it (the input hint).
    const std::uint32_t wmHints[9] = {1, 1};
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wmHints);
    xcb_map_window(conn, window);
    xcb_flush(conn);
    std::fprintf(log, "window 0x%x\n", window);
    std::fflush(log);
    while (auto* event = xcb_wait_for_event(conn)) {
        switch (event->response_type & 0x7f) {
            case XCB_KEY_PRESS:
                std::fprintf(log, "key %d\n", reinterpret_cast<xcb_key_press_event_t*>(event)->detail);
                break;
            case XCB_KEY_RELEASE:
                std::fprintf(log, "keyup %d\n", reinterpret_cast<xcb_key_release_event_t*>(event)->detail);
                break;
            case XCB_BUTTON_PRESS:
                std::fprintf(log, "button %d\n", reinterpret_cast<xcb_button_press_event_t*>(event)->detail);
                break;
            case XCB_FOCUS_OUT:
            case XCB_FOCUS_IN:
                logGrab(log, event);
                break;
            default:
                break;
        }
        std::fflush(log);
        std::free(event);
    }
    return 0;
}

// A dock along one edge of the screen: SIZE pixels deep, as long as the edge.
enum class Edge { left, right, top, bottom };

std::optional<Edge> parseEdge(const std::string& text) {
    if (text == "left") return Edge::left;
    if (text == "right") return Edge::right;
    if (text == "top") return Edge::top;
    if (text == "bottom") return Edge::bottom;
    return std::nullopt;
}

void placeDock(xcb_window_t window, Edge edge, int size) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const int sw = screen->width_in_pixels, sh = screen->height_in_pixels;
    Frame f{0, 0, sw, size};
    // _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the start and end of each along its edge.
    std::uint32_t strut[12] = {};
    switch (edge) {
        case Edge::left:
            f = {0, 0, size, sh};
            strut[0] = std::uint32_t(size), strut[5] = std::uint32_t(sh - 1);
            break;
        case Edge::right:
            f = {sw - size, 0, size, sh};
            strut[1] = std::uint32_t(size), strut[7] = std::uint32_t(sh - 1);
            break;
        case Edge::top:
            strut[2] = std::uint32_t(size), strut[9] = std::uint32_t(sw - 1);
            break;
        case Edge::bottom:
            f = {0, sh - size, sw, size};
            strut[3] = std::uint32_t(size), strut[11] = std::uint32_t(sw - 1);
            break;
    }
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    const std::uint32_t hints[18] = {1u | 2u | 4u | 8u, std::uint32_t(f.x), std::uint32_t(f.y), std::uint32_t(f.width),
                                     std::uint32_t(f.height)};
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    const std::uint32_t values[] = {std::uint32_t(f.x), std::uint32_t(f.y), std::uint32_t(f.width),
                                    std::uint32_t(f.height)};
    xcb_configure_window(conn, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(conn);
}

int runPanel(const char* logPath, Edge edge, int size) {
    FILE* log = std::fopen(logPath, "a");
    if (!log) {
        std::fprintf(stderr, "e2e tool: cannot write %s\n", logPath);
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const xcb_window_t window = xcb_generate_id(conn);
    const std::uint32_t values[] = {screen->black_pixel};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    const char name[] = "panel";
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1,
                        name);
    // A dock never takes the keyboard focus.
    const std::uint32_t wmHints[9] = {1, 0};
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wmHints);
    placeDock(window, edge, size);
    xcb_map_window(conn, window);
    xcb_flush(conn);
    std::fprintf(log, "window 0x%x\n", window);
    std::fflush(log);
    while (auto* event = xcb_wait_for_event(conn)) std::free(event);
    return 0;
}

}  // namespace

// The XSETTINGS property holding one integer setting, little-endian.
std::vector<std::uint8_t> xsettingsBytes(const std::string& name, std::uint32_t serial, std::int32_t value) {
    std::vector<std::uint8_t> bytes;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
    };
    bytes = {0, 0, 0, 0};
    u32(serial);
    u32(1);
    bytes.push_back(0);  // an integer
    bytes.push_back(0);
    bytes.push_back(std::uint8_t(name.size()));
    bytes.push_back(std::uint8_t(name.size() >> 8));
    bytes.insert(bytes.end(), name.begin(), name.end());
    while (bytes.size() % 4) bytes.push_back(0);
    u32(serial);
    u32(std::uint32_t(value));
    return bytes;
}

int runXSettings(std::int32_t value) {
    const xcb_window_t window = xcb_generate_id(conn);
    xcb_create_window(conn, 0, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                      nullptr);
    const xcb_atom_t settings = atom("_XSETTINGS_SETTINGS");
    const xcb_atom_t selection = atom("_XSETTINGS_S0");
    std::uint32_t serial = 0;
    const auto publish = [&](std::int32_t ms) {
        const auto bytes = xsettingsBytes("Net/DoubleClickTime", ++serial, ms);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, settings, settings, 8, std::uint32_t(bytes.size()),
                            bytes.data());
        std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
        std::printf("xsettings %d\n", ms);
        std::fflush(stdout);
    };
    publish(value);
    xcb_set_selection_owner(conn, window, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = root;
    manager.type = atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = window;
    xcb_send_event(conn, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
    xcb_flush(conn);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) publish(std::atoi(line));
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: %s "
            "window|frame|wait-frame|at-rest|watch-focus|framed|activate|active|wait-active|wm|wm-ready|hidden|"
            "wait-hidden|maximize|grabbed|sync|double-click-time|panel|strut ...\n",
            argv[0]);
        return 2;
    }
    conn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "e2e tool: no X display\n");
        return 2;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    const std::string command = argv[1];
    if (command == "window") return runWindow(argc, argv);
    if (command == "frame" && argc >= 3) {
        auto f = frame(parseWindow(argv[2]));
        if (!f) return 1;
        std::printf("%d %d %d %d\n", f->x, f->y, f->width, f->height);
        return 0;
    }
    if (command == "wait-frame" && argc >= 8) {
        const xcb_window_t window = parseWindow(argv[2]);
        const int want[4] = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
        const int tolerance = argc >= 9 ? std::atoi(argv[8]) : 0;
        std::optional<Frame> last;
        const bool ok = waitFor(std::atof(argv[7]), [&] {
            last = frame(window);
            if (!last) return false;
            const int got[4] = {last->x, last->y, last->width, last->height};
            for (int i = 0; i < 4; ++i)
                if (std::abs(got[i] - want[i]) > tolerance) return false;
            return true;
        });
        if (!ok) {
            if (last)
                std::fprintf(stderr, "frame is %d %d %d %d, wanted %d %d %d %d\n", last->x, last->y, last->width,
                             last->height, want[0], want[1], want[2], want[3]);
            else
                std::fprintf(stderr, "no such window\n");
        }
        return ok ? 0 : 1;
    }
    if (command == "at-rest" && argc >= 3) {
        std::vector<xcb_window_t> windows;
        for (int i = 3; i < argc; ++i) windows.push_back(parseWindow(argv[i]));
        const auto seen = atRest(std::atof(argv[2]), windows);
        if (!seen) return 1;
        for (const auto& line : *seen) std::printf("%s\n", line.c_str());
        return 0;
    }
    if (command == "active") {
        auto a = activeWindow();
        if (!a) return 1;
        std::printf("0x%x\n", *a);
        return 0;
    }
    if (command == "wait-active" && argc >= 4) {
        const xcb_window_t window = parseWindow(argv[2]);
        return waitFor(std::atof(argv[3]), [&] { return activeWindow() == window; }) ? 0 : 1;
    }
    if (command == "wm" && argc >= 3) return waitFor(std::atof(argv[2]), wmRuns) ? 0 : 1;
    if (command == "wm-ready" && argc >= 3) return wmReady(std::atof(argv[2])) ? 0 : 1;
    if (command == "hidden" && argc >= 3) {
        std::printf("%d\n", hidden(parseWindow(argv[2])) ? 1 : 0);
        return 0;
    }
    if (command == "wait-hidden" && argc >= 5) {
        const xcb_window_t window = parseWindow(argv[2]);
        const bool want = std::atoi(argv[3]) != 0;
        return waitFor(std::atof(argv[4]), [&] { return hidden(window) == want; }) ? 0 : 1;
    }
    if (command == "maximize" && argc >= 3) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = parseWindow(argv[2]);
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = 1;
        message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[3] = 2;
        xcb_send_event(conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        roundTrip();
        return 0;
    }
    if (command == "activate" && argc >= 3) {
        // Source 2: asked for by the user through a pager, which focus-stealing rules let through.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = parseWindow(argv[2]);
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        roundTrip();
        return 0;
    }
    if (command == "watch-focus" && argc >= 4) return watchFocus(parseWindow(argv[2]), argv[3]);
    if (command == "framed" && argc >= 3) return framed(parseWindow(argv[2])) ? 0 : 1;
    if ((command == "panel" || command == "strut") && argc >= 5) {
        const auto edge = parseEdge(argv[3]);
        const int size = std::atoi(argv[4]);
        if (!edge || size <= 0) {
            std::fprintf(stderr, "e2e tool: an edge (left, right, top, bottom) and a size are needed\n");
            return 2;
        }
        if (command == "panel") return runPanel(argv[2], *edge, size);
        placeDock(parseWindow(argv[2]), *edge, size);
        roundTrip();
        return 0;
    }
    if (command == "xsettings" && argc >= 3) return runXSettings(std::atoi(argv[2]));
    if (command == "grabbed") {
        auto* reply = xcb_grab_keyboard_reply(
            conn, xcb_grab_keyboard(conn, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        std::free(reply);
        xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
        roundTrip();
        return held ? 0 : 1;
    }
    if (command == "sync" && argc >= 3) return syncWithTarno(std::atof(argv[2]));
    if (command == "double-click-time") {
        // Read the way TARNO reads it.
        tarno::x11::X11Connection x;
        if (!x.adopt(conn, screenNumber)) return 1;
        tarno::x11::EventDispatcher events(x);
        tarno::x11::DesktopSettings settings(x, events);
        settings.follow();
        std::printf("%lld\n", static_cast<long long>(settings.doubleClickMs()));
        return 0;
    }
    std::fprintf(stderr, "e2e tool: unknown command or missing arguments: %s\n", command.c_str());
    return 2;
}
