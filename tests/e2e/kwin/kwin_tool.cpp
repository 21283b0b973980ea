// The KWin end-to-end tests' own Wayland client: a test window, a panel, fake input, the window list.
//
//   window TITLE W H [maximized|minimum|fixed|fullscreen|app=ID]   a window that writes what it
//                             receives to standard output, one line each: "ready", "size W H",
//                             "key CODE 0|1", "button CODE 0|1", "focus 0|1", "axis" (keys and
//                             buttons are evdev codes); maximized: it asks KWin to maximize it, so
//                             that its frame shows the free area; minimum: W H is its least size;
//                             fixed: its only size; fullscreen: it asks for that; app=ID: its app
//                             id is ID (else "tarno-kwin-test")
//   panel top|bottom|left|right SIZE   a panel along that edge of the first output, always shown,
//                             that reserves SIZE pixels; writes "ready"
//   input                     reads lines from standard input and sends them as input:
//                             "key CODE 0|1", "button CODE 0|1", "move X Y" (absolute), "wait MS",
//                             "axis 0|1 VALUE" (the wheel: 0 vertical, 1 horizontal);
//                             writes "ok" once KWin has taken each line
//   find TITLE SECONDS        prints the KWin id of the window with that title (exit 1 when none)
//   snap TITLE N MODS KEY1 KEY2   holds the modifiers MODS (evdev codes, "125,29") and taps KEY1
//                             and KEY2 in turn, N times in all, 150 ms apart; prints for each the
//                             ms from the key's press to KWin's last report of the window's frame
//   drag N HZ MODS X Y DX      holds MODS, presses the left button at (X, Y) and moves N times by
//                             DX at HZ moves a second, lets go; prints the ms it took
//
// KWin must let it use its restricted interfaces (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
// SPDX-License-Identifier: MIT
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake-input-client-protocol.h"
#include "plasma-shell-client-protocol.h"
#include "plasma-window-management-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// What connect() gathers from the compositor. A pointer stays null when the compositor doesn't
// announce that interface, so each command checks the ones it needs before use and ends with a
// message.
struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    xdg_wm_base* wmBase = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;
    org_kde_plasma_shell* plasmaShell = nullptr;
    org_kde_plasma_window_management* windowManagement = nullptr;
    // From the output's current mode; 0 until that event has come, which panel() takes as "no
    // output size".
    int outputWidth = 0, outputHeight = 0;
};

Globals g;
wl_display* display = nullptr;
// The window list sends on every move: a client that only sends (the drag) leaves it out, or its
// unread events would fill KWin's buffer towards it.
bool bindWindowList = true;

// std::endl flushes, so a test reading through a pipe gets each line at once and can wait for it.
void say(const std::string& line) {
    std::cout << line << std::endl;
}

// Exit status 2, as for wrong usage, which sets a failure apart from the 1 find() returns when no
// window has the title.
[[noreturn]] void die(const std::string& why) {
    std::cerr << "kwin_tool: " << why << std::endl;
    std::exit(2);
}

// An output may announce several modes; only the one flagged as current may set the size.
void outputMode(void*, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) g.outputWidth = w, g.outputHeight = h;
}
void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {
}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
// The handlers stand in the protocol's event order. global() binds wl_output at version 2 at most,
// which has just these four events.
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone, outputScale};

// KWin takes a client that leaves pings unanswered for hung. The answer goes out only while events
// are dispatched.
void ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener wmBaseListener = {ping};

// The window list: each window KWin announces, its title as it comes.
struct Listed {
    std::string uuid, title;
    int x = 0, y = 0, width = 0, height = 0;
    int geometries = 0;  // how many geometry events came
};
// Listeners and snap() keep pointers to these entries. A std::map leaves its elements in place
// when others are added, and nothing erases from it, so the pointers stay valid; a vector would
// break them.
std::map<org_kde_plasma_window*, Listed> listed;

void windowTitle(void* data, org_kde_plasma_window*, const char* title) {
    static_cast<Listed*>(data)->title = title;
}
void ignoreString(void*, org_kde_plasma_window*, const char*) {}
void ignoreUint(void*, org_kde_plasma_window*, uint32_t) {}
void ignoreInt(void*, org_kde_plasma_window*, int32_t) {}
void ignore(void*, org_kde_plasma_window*) {}
void ignoreParent(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
// Counts each event, even one that repeats the old frame. snap() watches the counter rather than
// the rectangle to learn that KWin has reported again.
void windowGeometry(void* data, org_kde_plasma_window*, int32_t x, int32_t y, uint32_t w, uint32_t h) {
    auto* entry = static_cast<Listed*>(data);
    entry->x = x, entry->y = y, entry->width = int(w), entry->height = int(h);
    entry->geometries++;
}
void ignoreMenu(void*, org_kde_plasma_window*, const char*, const char*) {}
// libwayland aborts when an event arrives whose handler is null. Whoever raises the version asked
// for in global() must therefore add handlers here for the events that version brings.
const org_kde_plasma_window_listener windowListener = {
    .title_changed = windowTitle,
    .app_id_changed = ignoreString,
    .state_changed = ignoreUint,
    .virtual_desktop_changed = ignoreInt,
    .themed_icon_name_changed = ignoreString,
    .unmapped = ignore,
    .initial_state = ignore,
    .parent_window = ignoreParent,
    .geometry = windowGeometry,
    .icon_changed = ignore,
    .pid_changed = ignoreUint,
    .virtual_desktop_entered = ignoreString,
    .virtual_desktop_left = ignoreString,
    .application_menu = ignoreMenu,
    .activity_entered = ignoreString,
    .activity_left = ignoreString,
    .resource_name_changed = ignoreString,
};

void managementShowing(void*, org_kde_plasma_window_management*, uint32_t) {}
void managementWindow(void*, org_kde_plasma_window_management*, uint32_t) {}
void managementStacking(void*, org_kde_plasma_window_management*, wl_array*) {}
void managementStackingUuid(void*, org_kde_plasma_window_management*, const char*) {}
// Only this form of the announcement fills the list. The window's title and geometry arrive as
// later events on the new object, so a caller needs another roundtrip before it can look for a
// title.
void managementWindowUuid(void*, org_kde_plasma_window_management* management, uint32_t, const char* uuid) {
    org_kde_plasma_window* w = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
    auto& entry = listed[w];
    entry.uuid = uuid;
    // The map entry itself is the listener's data, so windowTitle() and windowGeometry() write
    // straight into it without a lookup. The listener is set before control returns to the event
    // loop, so that no event of the window is lost.
    org_kde_plasma_window_add_listener(w, &windowListener, &entry);
}
const org_kde_plasma_window_management_listener managementListener = {
    managementShowing, managementWindow, managementStacking, managementStackingUuid, managementWindowUuid};

// Called once for each interface the compositor offers. Only the first seat and the first output
// are kept.
void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    // Binding a higher version than the one announced is a protocol error that ends the
    // connection, while a higher one than the listeners know would bring events without a handler.
    // With 5 as the most, an announced 7 gives 5 and an announced 3 gives 3.
    auto bind = [&](const wl_interface* type, uint32_t most) {
        return wl_registry_bind(registry, name, type, std::min(version, most));
    };
    const std::string is = interface;
    if (is == wl_compositor_interface.name) {
        g.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (is == wl_shm_interface.name) {
        g.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (is == wl_seat_interface.name && !g.seat) {
        // Version 5 is where wl_pointer gains the frame, axis source, stop and discrete events,
        // the last ones pointerListener handles.
        g.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    } else if (is == wl_output_interface.name && !g.output) {
        g.output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
        wl_output_add_listener(g.output, &outputListener, nullptr);
    } else if (is == xdg_wm_base_interface.name) {
        g.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(g.wmBase, &wmBaseListener, nullptr);
    } else if (is == org_kde_kwin_fake_input_interface.name) {
        g.fakeInput = static_cast<org_kde_kwin_fake_input*>(bind(&org_kde_kwin_fake_input_interface, 4));
    } else if (is == org_kde_plasma_shell_interface.name) {
        g.plasmaShell = static_cast<org_kde_plasma_shell*>(bind(&org_kde_plasma_shell_interface, 6));
    } else if (is == org_kde_plasma_window_management_interface.name && bindWindowList) {
        g.windowManagement =
            static_cast<org_kde_plasma_window_management*>(bind(&org_kde_plasma_window_management_interface, 13));
        org_kde_plasma_window_management_add_listener(g.windowManagement, &managementListener, nullptr);
    }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

// Must run before anything else uses g or display. With a null name, libwayland takes the display
// from the environment.
void connect() {
    display = wl_display_connect(nullptr);
    if (!display) die("no Wayland display (WAYLAND_DISPLAY)");
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, nullptr);
    // The first roundtrip brings the registry's list, and global() binds from it. The second
    // brings what the bound objects send in answer, such as the output's mode and the window
    // announcements.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
}

// A surface of one plain colour, drawn again at each size KWin asks for.
struct Surface {
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    int width = 0, height = 0;
    // The size from the latest toplevel configure, held until surfaceConfigure() applies it. 0
    // means that KWin leaves that dimension to the client.
    int pendingWidth = 0, pendingHeight = 0;
    uint32_t colour = 0xff3c6e9b;
    // Set at the first configure. xdg-shell forbids attaching a buffer before that, so drawing
    // starts in surfaceConfigure(), and window() and panel() dispatch events until this is true.
    bool configured = false;
    wl_buffer* buffer = nullptr;

    // Makes a fresh buffer each time, since a wl_buffer's size is fixed once created. Needs width
    // and height above 0, because mmap refuses an empty mapping.
    void draw() {
        // Four bytes a pixel, without padding: 400 by 300 gives a stride of 1600 and 480000 bytes.
        const int stride = width * 4;
        const size_t bytes = size_t(stride) * size_t(height);
        const int fd = memfd_create("kwin_tool", MFD_CLOEXEC);
        // A new memfd is empty; without ftruncate, writing to the mapping would kill the process
        // with SIGBUS.
        if (fd < 0 || ftruncate(fd, off_t(bytes)) != 0) die("no shared memory");
        auto* pixels = static_cast<uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        if (pixels == MAP_FAILED) die("no shared memory");
        for (size_t i = 0; i < bytes / 4; ++i) pixels[i] = colour;
        // Only this process's view goes away; the pixels stay in the memfd, which the compositor
        // maps for itself.
        munmap(pixels, bytes);
        wl_shm_pool* pool = wl_shm_create_pool(g.shm, fd, int32_t(bytes));
        if (buffer) wl_buffer_destroy(buffer);
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
        // The buffer keeps the pool's memory alive, so the pool may go at once. The descriptor may
        // be closed too, as libwayland duplicated it when the request was queued.
        wl_shm_pool_destroy(pool);
        close(fd);
        wl_surface_attach(surface, buffer, 0, 0);
        // Attach and damage are only pending state until the commit, which applies both together.
        // Without damage the compositor need not repaint.
        wl_surface_damage(surface, 0, 0, width, height);
        wl_surface_commit(surface);
    }
};

// Only stores the size. The xdg_surface configure that follows ends the sequence, and only then
// may the new state be applied.
void toplevelConfigure(void* data, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
    auto* s = static_cast<Surface*>(data);
    s->pendingWidth = w;
    s->pendingHeight = h;
}
void toplevelClose(void*, xdg_toplevel*) {
    std::exit(0);
}
const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose};

// For a 400 by 300 window, a first configure of 0 by 0 keeps that size, draws and prints "size 400
// 300". A later 800 by 600 redraws and prints "size 800 600". Another at the same size, such as
// for a change of focus, prints nothing.
void surfaceConfigure(void* data, xdg_surface* xdgSurface, uint32_t serial) {
    auto* s = static_cast<Surface*>(data);
    // The acknowledgement has to come before the commit that answers this configure, whether that
    // is in draw() or below.
    xdg_surface_ack_configure(xdgSurface, serial);
    const bool first = !s->configured;
    const bool resized =
        (s->pendingWidth > 0 && s->pendingWidth != s->width) || (s->pendingHeight > 0 && s->pendingHeight != s->height);
    if (s->pendingWidth > 0) s->width = s->pendingWidth;
    if (s->pendingHeight > 0) s->height = s->pendingHeight;
    s->configured = true;
    if (first || resized) {
        s->draw();
        say("size " + std::to_string(s->width) + " " + std::to_string(s->height));
    } else {
        // Nothing to redraw, but the acknowledged state takes effect only with a commit.
        wl_surface_commit(s->surface);
    }
}
const xdg_surface_listener surfaceListener = {surfaceConfigure};

// Leaves the first commit to the caller, who can still set size limits, states or a panel role.
// That commit carries no buffer and is what makes KWin send the first configure.
void makeToplevel(Surface& s, const std::string& title, const std::string& appId = "tarno-kwin-test") {
    if (!g.compositor || !g.shm || !g.wmBase) die("the compositor lacks wl_compositor, wl_shm or xdg_wm_base");
    s.surface = wl_compositor_create_surface(g.compositor);
    s.xdgSurface = xdg_wm_base_get_xdg_surface(g.wmBase, s.surface);
    // The listeners keep the address of s, so it must outlive all dispatching. window() and
    // panel() hold it as a local, which works because they end in runUntilClosed() and never
    // return.
    xdg_surface_add_listener(s.xdgSurface, &surfaceListener, &s);
    s.toplevel = xdg_surface_get_toplevel(s.xdgSurface);
    xdg_toplevel_add_listener(s.toplevel, &toplevelListener, &s);
    xdg_toplevel_set_title(s.toplevel, title.c_str());
    xdg_toplevel_set_app_id(s.toplevel, appId.c_str());
}

// Losing the connection counts as a normal end here, with status 0, just like KWin's request to
// close. During setup the same loss is an error.
[[noreturn]] void runUntilClosed() {
    while (wl_display_dispatch(display) >= 0) {
    }
    std::exit(0);
}

// The test window's input, written as it comes.
void keyboardKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    close(fd);
}
// Keys already held when the focus arrives come in the array and are not printed; only later
// changes give "key" lines.
void keyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {
    say("focus 1");
}
void keyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {
    say("focus 0");
}
// The code is printed as Wayland sends it, without the offset of 8 that xkb keycodes have, so it
// compares directly with the codes given to input().
void keyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    say("key " + std::to_string(key) + " " + std::to_string(state));
}
void keyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
// At the seat version bound here, repeating keys is the client's work. This one doesn't do it, so
// a held key gives a single "key CODE 1".
void keyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboardListener = {keyboardKeymap, keyboardEnter,     keyboardLeave,
                                               keyboardKey,    keyboardModifiers, keyboardRepeat};

void pointerEnter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void pointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void pointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void pointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    say("button " + std::to_string(button) + " " + std::to_string(state));
}
// One line for each axis event, without direction or amount, so a test can tell only that
// scrolling arrived.
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {
    say("axis");
}
// These do nothing, but they must exist: a seat at version 5 sends them, and a null handler aborts
// the client.
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener pointerListener = {pointerEnter,      pointerLeave,    pointerMotion,
                                             pointerButton,     pointerAxis,     pointerFrame,
                                             pointerAxisSource, pointerAxisStop, pointerAxisDiscrete};

int window(const std::string& title, int w, int h, const std::string& kind) {
    connect();
    if (!g.seat) die("the compositor has no seat");
    // Both listeners are in place before the window is shown, so its first focus is reported too.
    wl_keyboard_add_listener(wl_seat_get_keyboard(g.seat), &keyboardListener, nullptr);
    wl_pointer_add_listener(wl_seat_get_pointer(g.seat), &pointerListener, nullptr);
    Surface s;
    s.width = w;
    s.height = h;
    // rfind with position 0 tests for a prefix: "app=demo" gives the id "demo", and any other kind
    // keeps the default.
    makeToplevel(s, title, kind.rfind("app=", 0) == 0 ? kind.substr(4) : "tarno-kwin-test");
    // The states and limits are requested before the first commit, so that KWin knows them when it
    // chooses the first size.
    if (kind == "maximized") xdg_toplevel_set_maximized(s.toplevel);
    if (kind == "minimum" || kind == "fixed") xdg_toplevel_set_min_size(s.toplevel, w, h);
    if (kind == "fixed") xdg_toplevel_set_max_size(s.toplevel, w, h);
    if (kind == "fullscreen") xdg_toplevel_set_fullscreen(s.toplevel, nullptr);
    wl_surface_commit(s.surface);
    while (!s.configured)
        if (wl_display_dispatch(display) < 0) die("lost the compositor");
    // By now the first buffer has been committed, inside the dispatch above. The roundtrip makes
    // sure KWin has taken it before "ready" is printed, so the first "size" line comes before
    // "ready".
    wl_display_roundtrip(display);
    say("ready");
    runUntilClosed();
}

int panel(const std::string& edge, int size) {
    connect();
    if (!g.plasmaShell) die("the compositor offers no org_kde_plasma_shell");
    if (g.outputWidth <= 0) die("no output size");
    Surface s;
    s.colour = 0xff202020;
    int x = 0, y = 0;
    // Starts from the whole output; the edge then replaces one dimension. On 1920 by 1080, "bottom
    // 40" gives 1920 by 40 at (0, 1040), and "right 40" gives 40 by 1080 at (1880, 0).
    s.width = g.outputWidth;
    s.height = g.outputHeight;
    if (edge == "top") {
        s.height = size;
    } else if (edge == "bottom") {
        s.height = size, y = g.outputHeight - size;
    } else if (edge == "left") {
        s.width = size;
    } else if (edge == "right") {
        s.width = size, x = g.outputWidth - size;
    } else {
        die("edge must be top, bottom, left or right");
    }
    makeToplevel(s, "tarno-kwin-test panel");
    // The role attaches to the wl_surface, so this must follow makeToplevel(), and it comes before
    // the commit so that KWin sees a panel from the start. xdg-shell has no request for a window's
    // position; this interface does.
    org_kde_plasma_surface* role = org_kde_plasma_shell_get_surface(g.plasmaShell, s.surface);
    org_kde_plasma_surface_set_role(role, ORG_KDE_PLASMA_SURFACE_ROLE_PANEL);
    org_kde_plasma_surface_set_panel_behavior(role, ORG_KDE_PLASMA_SURFACE_PANEL_BEHAVIOR_ALWAYS_VISIBLE);
    org_kde_plasma_surface_set_position(role, x, y);
    xdg_toplevel_set_min_size(s.toplevel, s.width, s.height);
    xdg_toplevel_set_max_size(s.toplevel, s.width, s.height);
    // Kept apart because surfaceConfigure() overwrites s.width and s.height with whatever KWin
    // suggests.
    const int width = s.width, height = s.height;
    wl_surface_commit(s.surface);
    while (!s.configured)
        if (wl_display_dispatch(display) < 0) die("lost the compositor");
    if (s.width != width || s.height != height) {
        // The panel keeps its size whatever the first configure suggested.
        s.width = width, s.height = height;
        // surfaceConfigure() has already drawn at the suggested size; this second buffer replaces
        // that one.
        s.draw();
    }
    wl_display_roundtrip(display);
    say("ready");
    runUntilClosed();
}

// Answers each accepted line with exactly one "ok", an empty line included, so that a test can
// send a line and wait for its answer. The end of standard input ends it with status 0.
int input() {
    connect();
    if (!g.fakeInput) die("the compositor offers no org_kde_kwin_fake_input");
    // KWin ignores fake input from a client that has not authenticated, so this comes before any
    // event.
    org_kde_kwin_fake_input_authenticate(g.fakeInput, "tarno tests", "the end-to-end tests' input");
    wl_display_roundtrip(display);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string what;
        // Numbers missing from the line stay 0: "wait 500" leaves a at 500 and b at 0.
        double a = 0, b = 0;
        in >> what >> a >> b;
        if (what == "key") {
            org_kde_kwin_fake_input_keyboard_key(g.fakeInput, uint32_t(a), uint32_t(b));
        } else if (what == "button") {
            org_kde_kwin_fake_input_button(g.fakeInput, uint32_t(a), uint32_t(b));
        } else if (what == "move") {
            org_kde_kwin_fake_input_pointer_motion_absolute(g.fakeInput, wl_fixed_from_double(a),
                                                            wl_fixed_from_double(b));
        } else if (what == "axis") {
            org_kde_kwin_fake_input_axis(g.fakeInput, uint32_t(a), wl_fixed_from_double(b));
        } else if (what == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(int(a)));
        } else if (!what.empty()) {
            // Stops rather than skips, so that a mistyped command fails the test instead of
            // quietly sending nothing.
            die("unknown input line: " + line);
        }
        // KWin handles a client's requests in order, so the answer to this roundtrip shows that it
        // has taken the input sent before. For "wait", the "ok" comes after the pause.
        if (wl_display_roundtrip(display) < 0) die("lost the compositor");
        say("ok");
    }
    return 0;
}

int find(const std::string& title, double seconds) {
    connect();
    if (!g.windowManagement) die("the compositor offers no org_kde_plasma_window_management");
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The deadline is checked after the search, so even 0 seconds gives one look.
    do {
        // The first roundtrip brings windows announced since the last look, for which
        // managementWindowUuid() requests objects; the second brings their titles.
        wl_display_roundtrip(display);
        wl_display_roundtrip(display);
        for (const auto& [w, entry] : listed)
            if (entry.title == title) {
                say(entry.uuid);
                return 0;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return 1;
}

// The steady clock does not jump when the system time is set, so differences can be trusted as
// durations.
double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// "125,29" gives 125 and 29 in that order; an empty list gives no codes, so no modifier is held.
std::vector<uint32_t> codesOf(const std::string& list) {
    std::vector<uint32_t> codes;
    std::istringstream in(list);
    std::string code;
    while (std::getline(in, code, ',')) codes.push_back(uint32_t(std::stoul(code)));
    return codes;
}

// Sends at once but doesn't wait for KWin, so that snap() times the reaction and not an extra
// roundtrip. Callers add a roundtrip where the key must have been taken first.
void key(uint32_t code, bool down) {
    org_kde_kwin_fake_input_keyboard_key(g.fakeInput, code, down ? 1 : 0);
    wl_display_flush(display);
}

void inputAndList() {
    connect();
    if (!g.fakeInput || !g.windowManagement) die("the compositor offers no fake input or window list");
    org_kde_kwin_fake_input_authenticate(g.fakeInput, "tarno bench", "the benchmark's input");
    // connect() brings the window announcements; these roundtrips bring titles and first
    // geometries. Those are thus counted before snap() starts and are not mistaken for a move.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
}

// The result points into the map and keeps being updated as events are dispatched. It looks once
// and doesn't wait, so the window must already be open.
Listed* listed_(const std::string& title) {
    for (auto& [w, entry] : listed)
        if (entry.title == title) return &entry;
    return nullptr;
}

int snap(const std::string& title, int n, const std::string& mods, uint32_t key1, uint32_t key2) {
    inputAndList();
    Listed* w = listed_(title);
    if (!w) die("no window titled " + title);
    const auto held = codesOf(mods);
    // Modifiers go down in the order given and come up in reverse, as a hand would do it. They
    // stay down through all the taps.
    for (uint32_t m : held) key(m, true);
    wl_display_roundtrip(display);
    for (int i = 0; i < n; ++i) {
        const int before = w->geometries;
        const auto start = std::chrono::steady_clock::now();
        // Taps alternate, starting with KEY1, so that each should move the window away from where
        // the last one put it.
        key(i % 2 ? key2 : key1, true);
        // The last of the geometry events a snap makes (a move, then the client's new size): the
        // frame counts as settled once 100 ms pass without another.
        double last = -1;
        int seen = before;
        // With geometry events at 12 and 48 ms, last ends at 48, the loop stops soon after 148 and
        // 48 is printed. The 100 ms of quiet are not part of the result. When no event comes at
        // all, last stays -1 and the loop gives up after 2 seconds.
        while (msSince(start) < 2000) {
            pollfd fd{wl_display_get_fd(display), POLLIN, 0};
            wl_display_flush(display);
            // The 20 ms limit lets the checks below run even when nothing arrives;
            // wl_display_dispatch() alone would block until an event came.
            if (poll(&fd, 1, 20) > 0) wl_display_dispatch(display);
            if (w->geometries > seen) seen = w->geometries, last = msSince(start);
            if (last >= 0 && msSince(start) > last + 100) break;
        }
        key(i % 2 ? key2 : key1, false);
        wl_display_roundtrip(display);
        if (last < 0) die("the window did not move at snap " + std::to_string(i + 1));
        std::cout << last << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    for (auto m = held.rbegin(); m != held.rend(); ++m) key(*m, false);
    wl_display_roundtrip(display);
    return 0;
}

int drag(int n, double hz, const std::string& mods, double x, double y, double dx) {
    // Has to be set before connect(), as global() reads it while binding.
    bindWindowList = false;
    connect();
    if (!g.fakeInput) die("the compositor offers no fake input");
    org_kde_kwin_fake_input_authenticate(g.fakeInput, "tarno bench", "the benchmark's input");
    wl_display_roundtrip(display);
    const auto held = codesOf(mods);
    // The pointer must be in place before the button goes down, or the drag would take hold of
    // whatever lay under its old position.
    org_kde_kwin_fake_input_pointer_motion_absolute(g.fakeInput, wl_fixed_from_double(x), wl_fixed_from_double(y));
    wl_display_roundtrip(display);
    for (uint32_t m : held) key(m, true);
    wl_display_roundtrip(display);
    // 272 is the evdev code of the left button.
    org_kde_kwin_fake_input_button(g.fakeInput, 272, 1);
    wl_display_roundtrip(display);
    const auto start = std::chrono::steady_clock::now();
    const auto step = std::chrono::duration<double>(1.0 / hz);
    for (int i = 1; i <= n; ++i) {
        // Each move is due at a time counted from the start, not from the previous move, so delays
        // don't add up. At 100 moves a second, move 5 is due at 50 ms; after a late one, the next
        // follow without sleeping until they have caught up.
        std::this_thread::sleep_until(start +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(step * i));
        // Computed from the starting point, so rounding to wl_fixed_t doesn't accumulate: from X
        // 100 with DX 2, move 3 goes to 106.
        org_kde_kwin_fake_input_pointer_motion_absolute(g.fakeInput, wl_fixed_from_double(x + dx * i),
                                                        wl_fixed_from_double(y));
        // Only flushes, so that KWin's speed doesn't set the pace of the moves.
        wl_display_flush(display);
        wl_display_dispatch_pending(display);
    }
    // Waits until KWin has taken the last move, so the printed time includes any backlog. 200
    // moves at 100 a second take at least 2000 ms; what goes beyond that is delay.
    wl_display_roundtrip(display);
    std::cout << msSince(start) << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The button comes up before the modifiers, so they are held for the whole drag.
    org_kde_kwin_fake_input_button(g.fakeInput, 272, 0);
    for (auto m = held.rbegin(); m != held.rend(); ++m) key(*m, false);
    wl_display_roundtrip(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments the command is empty, matches nothing and leads to the usage text. argc
    // counts the program and the command too, so "window" with its three required arguments makes
    // 5.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "window" && (argc == 5 || argc == 6))
        return window(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? argv[5] : "");
    if (command == "panel" && argc == 4) return panel(argv[2], std::atoi(argv[3]));
    if (command == "input" && argc == 2) return input();
    if (command == "find" && argc == 4) return find(argv[2], std::atof(argv[3]));
    if (command == "snap" && argc == 7)
        return snap(argv[2], std::atoi(argv[3]), argv[4], uint32_t(std::atoi(argv[5])), uint32_t(std::atoi(argv[6])));
    if (command == "drag" && argc == 8)
        return drag(std::atoi(argv[2]), std::atof(argv[3]), argv[4], std::atof(argv[5]), std::atof(argv[6]),
                    std::atof(argv[7]));
    std::cerr << "usage: kwin_tool window TITLE W H [maximized|minimum|fixed|fullscreen] | panel EDGE SIZE | input | "
                 "find TITLE SECONDS | "
                 "snap TITLE N MODS KEY1 KEY2 | drag N HZ MODS X Y DX\n";
    return 2;
}
