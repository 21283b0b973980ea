// What the X11 benchmarks share: the display, injected input, window frames, CPU times, samples.
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "platform/x11/X11Geometry.h"

namespace xbench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] inline void die(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
}

// One connection to the display of DISPLAY, for the whole program.
struct X {
    xcb_connection_t* conn = nullptr;
    const xcb_screen_t* screen = nullptr;
    xcb_window_t root = 0;
};

inline X& x() {
    static X display = [] {
        X d;
        d.conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(d.conn)) die("no X display");
        d.screen = xcb_setup_roots_iterator(xcb_get_setup(d.conn)).data;
        d.root = d.screen->root;
        return d;
    }();
    return display;
}

inline xcb_atom_t atom(const char* name) {
    auto* reply =
        xcb_intern_atom_reply(x().conn, xcb_intern_atom(x().conn, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return a;
}

// A round trip: everything sent before it has been handled by the server when it returns.
inline void roundTrip() {
    std::free(xcb_get_input_focus_reply(x().conn, xcb_get_input_focus(x().conn), nullptr));
}

inline xcb_keycode_t keycodeFor(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(x().conn);
    auto* mapping = xcb_get_keyboard_mapping_reply(
        x().conn,
        xcb_get_keyboard_mapping(x().conn, setup->min_keycode,
                                 std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    xcb_keycode_t found = 0;
    if (mapping) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int per = mapping->keysyms_per_keycode;
        for (int code = setup->min_keycode; code <= setup->max_keycode && !found; ++code)
            for (int i = 0; i < per; ++i)
                if (syms[(code - setup->min_keycode) * per + i] == keysym) {
                    found = xcb_keycode_t(code);
                    break;
                }
    }
    std::free(mapping);
    if (!found) die("the keyboard map lacks keysym " + std::to_string(keysym));
    return found;
}

namespace keysym {
constexpr xcb_keysym_t superL = 0xffeb, controlL = 0xffe3, altL = 0xffe9;
constexpr xcb_keysym_t left = 0xff51, right = 0xff53, f9 = 0xffc6, f10 = 0xffc7;
}  // namespace keysym

// Injected input (XTEST), sent at once.
inline void fakeKey(xcb_keycode_t code, bool press) {
    xcb_test_fake_input(x().conn, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(x().conn);
}
inline void fakeButton(std::uint8_t button, bool press) {
    xcb_test_fake_input(x().conn, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
    xcb_flush(x().conn);
}
// Queued only: the caller flushes (a burst goes out as the buffer fills).
inline void queueMotion(int px, int py) {
    xcb_test_fake_input(x().conn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x().root, std::int16_t(px), std::int16_t(py),
                        0);
}
inline void fakeMotion(int px, int py) {
    queueMotion(px, py);
    xcb_flush(x().conn);
}

// Another client holds the keyboard (TARNO, once armed).
inline bool keyboardGrabbedByOther() {
    auto* reply = xcb_grab_keyboard_reply(
        x().conn, xcb_grab_keyboard(x().conn, 0, x().root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    std::free(reply);
    xcb_ungrab_keyboard(x().conn, XCB_CURRENT_TIME);
    xcb_flush(x().conn);
    return held;
}

template <typename F>
bool waitFor(double seconds, F condition) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A rectangle in root coordinates.
using Frame = tarno::x11::RootRect;

// The visible frame of a client window in root coordinates, as TARNO reads it: the client grown by
// the window manager's _NET_FRAME_EXTENTS.
inline std::optional<Frame> frameOf(xcb_window_t window) {
    static const xcb_atom_t extentsAtom = atom("_NET_FRAME_EXTENTS");
    xcb_connection_t* c = x().conn;
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto translateCookie = xcb_translate_coordinates(c, window, x().root, 0, 0);
    const auto extentsCookie = xcb_get_property(c, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4);
    auto* geometry = xcb_get_geometry_reply(c, geometryCookie, nullptr);
    auto* translated = xcb_translate_coordinates_reply(c, translateCookie, nullptr);
    auto* extents = xcb_get_property_reply(c, extentsCookie, nullptr);
    std::optional<Frame> result;
    if (geometry && translated) {
        tarno::x11::Extents decorations;
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents) == 16) {
            auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(extents));
            decorations = {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
        }
        const int border = geometry->border_width;
        const Frame client{translated->dst_x - border, translated->dst_y - border, geometry->width + 2 * border,
                           geometry->height + 2 * border};
        result = tarno::x11::visibleFrameOf(client, decorations, {});
    }
    std::free(geometry);
    std::free(translated);
    std::free(extents);
    return result;
}

// The child of the root that holds the window: the window manager's frame, or the window itself.
inline xcb_window_t topLevelOf(xcb_window_t window) {
    for (;;) {
        auto* tree = xcb_query_tree_reply(x().conn, xcb_query_tree(x().conn, window), nullptr);
        if (!tree) return window;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == x().root || parent == XCB_NONE) return window;
        window = parent;
    }
}

// Waits until the window's frame has stopped changing (ten reads 20 ms apart agree), and gives it.
inline Frame settle(xcb_window_t window) {
    Frame last = frameOf(window).value_or(Frame{});
    for (int stable = 0; stable < 10;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Frame now = frameOf(window).value_or(Frame{});
        stable = now == last ? stable + 1 : 0;
        last = now;
    }
    return last;
}

// A plain window of this process, mapped, focused by the window manager as a new window is.
inline xcb_window_t openWindow(const char* title, int wx, int wy, int ww, int wh) {
    xcb_connection_t* c = x().conn;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {x().screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x().root, std::int16_t(wx), std::int16_t(wy), std::uint16_t(ww),
                      std::uint16_t(wh), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x().screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(std::strlen(title)), title);
    const std::uint32_t pid = std::uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    const std::uint32_t hints[9] = {1, 1};  // input: yes
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_map_window(c, window);
    xcb_flush(c);
    settle(window);
    return window;
}

inline std::optional<xcb_window_t> activeWindow() {
    auto* reply = xcb_get_property_reply(
        x().conn, xcb_get_property(x().conn, 0, x().root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::optional<xcb_window_t> result;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        result = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return result;
}

// Asks the window manager to make the window active, and waits until it is.
inline void activate(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // from a pager: honoured at once
    xcb_send_event(x().conn, 0, x().root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(x().conn);
    if (!waitFor(2, [&] { return activeWindow() == window; })) die("the window manager did not activate the window");
}

// Asks the window manager to put the window's frame at (fx, fy), and waits until it is there.
inline void placeFrame(xcb_window_t window, int fx, int fy) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_MOVERESIZE_WINDOW");
    // Gravity static would place the client; north-west places the frame. x and y given, from a pager.
    event.data.data32[0] = 1u | (1u << 8) | (1u << 9) | (2u << 12);
    event.data.data32[1] = std::uint32_t(fx);
    event.data.data32[2] = std::uint32_t(fy);
    xcb_send_event(x().conn, 0, x().root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(x().conn);
    waitFor(2, [&] {
        const auto f = frameOf(window);
        return f && f->x == fx && f->y == fy;
    });
    settle(window);
}

// Drops every event already queued.
inline void drainEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x().conn)) std::free(event);
}

// The next event, or null once `deadline` has passed. The caller frees it.
inline xcb_generic_event_t* nextEvent(Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(x().conn)) return event;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) return nullptr;
        pollfd fd{xcb_get_file_descriptor(x().conn), POLLIN, 0};
        poll(&fd, 1, int(std::min<long long>(left, 1000)) + 1);
        if (xcb_connection_has_error(x().conn)) die("the X connection broke");
    }
}

// CPU time a process has used, user and system, in milliseconds (/proc/PID/stat utime + stime).
inline double cpuMs(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) die("no process " + std::to_string(pid));
    // The command name may hold spaces and parentheses: fields count from the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Sleeps until an absolute time on the monotonic clock: a steady rate that does not drift.
inline void sleepUntil(const timespec& when) {
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
    }
}
inline timespec plusNs(timespec t, long long ns) {
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

// One measured value of a series, on standard output, for the report to gather: "SERIES VALUE".
inline void sample(const std::string& series, double value) {
    std::printf("%s %.4f\n", series.c_str(), value);
    std::fflush(stdout);
}

// "NAME=PID" arguments: the processes whose CPU time is counted.
struct Process {
    std::string name;
    int pid = 0;
};
inline std::vector<Process> processesFrom(const std::vector<std::string>& arguments) {
    std::vector<Process> list;
    for (const auto& a : arguments) {
        const auto eq = a.find('=');
        if (eq == std::string::npos) die("expected NAME=PID, got \"" + a + "\"");
        list.push_back({a.substr(0, eq), std::atoi(a.c_str() + eq + 1)});
        if (list.back().pid <= 0) die("no process id in \"" + a + "\"");
    }
    return list;
}

}  // namespace xbench
