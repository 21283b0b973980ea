// Latency of a snap on a real X server: from an injected key press to what the X server reports
// about the window, for three ways of making the same two moves (the halves of the screen):
//
//   tarno    Super+Control held, the Left and Right arrows pressed in turn (TARNO snaps)
//   openbox  F9 and F10, bound in openbox's configuration to the same two frames
//   wmctrl   `wmctrl -r :ACTIVE: -e ...` started as a process for each move
//
// Usage: bench-x11-latency [--presses N] WHO...   (on the display of DISPLAY, where the driver has
// started the window manager, and TARNO for `tarno`).
//
// Each move is timed twice, from events alone (nothing is asked of the server while a move is
// timed): to the window's last ConfigureNotify (the client has heard of its new place), and to
// the first ConfigureNotify that changes the window manager's frame (it visibly moves). A move counts
// once the frame has reached the place the first, untimed, move of the same kind settled at.
// Prints "snap.window.WHO MS" and "snap.frame.WHO MS" lines for the report.
// SPDX-License-Identifier: MIT
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "XBench.h"

extern char** environ;

namespace {

using namespace xbench;

// A window's own rectangle, in its parent's coordinates (the root's, for a window manager's frame).
Frame geometryOf(xcb_window_t window) {
    auto* g = xcb_get_geometry_reply(x().conn, xcb_get_geometry(x().conn, window), nullptr);
    Frame result;
    if (g) result = {g->x, g->y, g->width, g->height};
    std::free(g);
    return result;
}

// Where a move ends: the visible frame, the window manager's frame window, the client's size.
struct Target {
    Frame visible;
    Frame top;
    int width = 0, height = 0;
};

struct Move {
    std::function<void(int)> make;   // starts move number i % 2
    std::function<void(int)> after;  // undoes what it held (a key, a process), untimed
};

xcb_window_t client;
xcb_window_t top;

Target current() {
    const Frame own = geometryOf(client);
    return {frameOf(client).value_or(Frame{}), geometryOf(top), own.width, own.height};
}

// Times `presses` moves made by `move` and prints their samples under `who`.
int measure(const std::string& who, int presses, const Move& move) {
    Target targets[2];
    for (int i = 0; i < 2; ++i) {
        move.make(i);
        settle(client);
        move.after(i);
        targets[i] = current();
    }
    if (targets[0].top == targets[1].top) {
        std::fprintf(stderr, "bench: %s: both moves give the same frame; nothing to measure\n", who.c_str());
        return presses;
    }
    int missed = 0;
    for (int i = 0; i < presses; ++i) {
        const Target& want = targets[i % 2];
        Target now = targets[(i + 1) % 2];
        const Frame from = now.top;
        drainEvents();
        std::optional<Clock::time_point> lastWindow, firstFrame, reached;
        Clock::time_point quietFrom{};
        const auto start = Clock::now();
        move.make(i % 2);
        const auto deadline = start + std::chrono::seconds(2);
        for (;;) {
            // Once there, whatever follows within 20 ms still belongs to this move.
            const auto until = reached ? std::min(deadline, quietFrom + std::chrono::milliseconds(20)) : deadline;
            xcb_generic_event_t* event = nextEvent(until);
            if (!event) break;
            const auto at = Clock::now();
            if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
                const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (configure->window == client) {
                    lastWindow = at;
                    now.width = configure->width;
                    now.height = configure->height;
                    quietFrom = at;
                } else if (configure->window == top) {
                    now.top = {configure->x, configure->y, configure->width, configure->height};
                    if (!firstFrame && now.top != from) firstFrame = at;
                    quietFrom = at;
                }
                if (!reached && now.top == want.top && now.width == want.width && now.height == want.height)
                    reached = at;
            }
            std::free(event);
        }
        move.after(i % 2);
        if (!reached || !lastWindow || !firstFrame || frameOf(client) != want.visible) {
            ++missed;
            settle(client);
            continue;
        }
        sample("snap.window." + who, msBetween(start, *lastWindow));
        sample("snap.frame." + who, msBetween(start, *firstFrame));
    }
    if (missed) std::fprintf(stderr, "bench: %s: %d of %d moves did not arrive\n", who.c_str(), missed, presses);
    return missed;
}

Move keyMove(xcb_keycode_t a, xcb_keycode_t b) {
    return {[=](int t) { fakeKey(t ? b : a, true); }, [=](int t) { fakeKey(t ? b : a, false); }};
}

// wmctrl as a process of its own for each move, reaped after the move is timed.
Move wmctrlMove() {
    auto spawned = std::make_shared<pid_t>(0);
    const int halfWidth = x().screen->width_in_pixels / 2, height = x().screen->height_in_pixels;
    return {[=](int t) {
                const std::string geometry = "0," + std::to_string(t ? halfWidth : 0) + ",0," +
                                             std::to_string(halfWidth - 2) + "," + std::to_string(height - 25);
                const char* argv[] = {"wmctrl", "-r", ":ACTIVE:", "-e", geometry.c_str(), nullptr};
                if (posix_spawnp(spawned.get(), argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                    die("cannot start wmctrl");
            },
            [=](int) {
                if (*spawned > 0) waitpid(*spawned, nullptr, 0);
                *spawned = 0;
            }};
}

}  // namespace

int main(int argc, char** argv) {
    int presses = 200;
    std::vector<std::string> who;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--presses" && i + 1 < argc)
            presses = std::atoi(argv[++i]);
        else if (a == "tarno" || a == "openbox" || a == "wmctrl")
            who.push_back(a);
        else
            die("usage: bench-x11-latency [--presses N] tarno|openbox|wmctrl...");
    }
    if (presses <= 0 || who.empty()) die("usage: bench-x11-latency [--presses N] tarno|openbox|wmctrl...");

    client = openWindow("latency", 200, 200, 400, 300);
    activate(client);
    top = topLevelOf(client);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (top != client) xcb_change_window_attributes(x().conn, top, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x().conn);

    const xcb_keycode_t super = keycodeFor(keysym::superL), control = keycodeFor(keysym::controlL);
    int missed = 0;
    for (const auto& w : who) {
        if (w == "tarno") {
            // Armed for the whole run: TARNO holds the keyboard while the chord is held.
            fakeKey(super, true);
            fakeKey(control, true);
            if (!waitFor(2, keyboardGrabbedByOther)) die("TARNO did not take the keyboard for Super+Control");
            missed += measure(w, presses, keyMove(keycodeFor(keysym::left), keycodeFor(keysym::right)));
            fakeKey(control, false);
            fakeKey(super, false);
            waitFor(2, [] { return !keyboardGrabbedByOther(); });
        } else if (w == "openbox") {
            missed += measure(w, presses, keyMove(keycodeFor(keysym::f9), keycodeFor(keysym::f10)));
        } else {
            missed += measure(w, presses, wmctrlMove());
        }
    }
    return missed == presses * int(who.size()) ? 1 : 0;
}
