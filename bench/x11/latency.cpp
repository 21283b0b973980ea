// Latency of a window move on a real X server: from an injected input to the X server reporting
// the window's new geometry, for three ways of making the same move (halves of the screen):
//
//   tarno    Super+Control held, the Left and Right arrows pressed in turn (TARNO snaps)
//   openbox  F9 and F10, bound in openbox's configuration to the same two frames
//   wmctrl   `wmctrl -r :ACTIVE: -e ...` started as a process for each move
//
// Runs on the display of DISPLAY, where the driver (run-latency.sh) has started the window
// manager and TARNO. Opens its own window, makes every move N times and prints the median and the
// 95th percentile of each, and their ratios to openbox's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t* conn;
xcb_window_t root;
xcb_window_t window;
xcb_atom_t frameExtentsAtom;

xcb_atom_t atom(const char* name) {
    auto* reply =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return a;
}

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Frame&) const = default;
};

std::optional<Frame> frame() {
    auto* geometry = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr);
    auto* translated =
        xcb_translate_coordinates_reply(conn, xcb_translate_coordinates(conn, window, root, 0, 0), nullptr);
    auto* extents = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, window, frameExtentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<Frame> result;
    if (geometry && translated) {
        int e[4] = {0, 0, 0, 0};
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents) == 16) {
            auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(extents));
            for (int i = 0; i < 4; ++i) e[i] = int(v[i]);
        }
        result = Frame{translated->dst_x - e[0], translated->dst_y - e[2], geometry->width + e[0] + e[1],
                       geometry->height + e[2] + e[3]};
    }
    std::free(geometry);
    std::free(translated);
    std::free(extents);
    return result;
}

xcb_keycode_t keycodeFor(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(conn);
    auto* mapping = xcb_get_keyboard_mapping_reply(
        conn,
        xcb_get_keyboard_mapping(conn, setup->min_keycode, std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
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
    return found;
}

void fakeKey(xcb_keycode_t code, bool press) {
    xcb_test_fake_input(conn, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(conn);
}

// Waits until the window's frame is `want`: every event the server sends about it is a chance.
bool waitForFrame(const Frame& want, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (frame() == want) return true;
        if (Clock::now() > deadline) return false;
        // Block until the server reports something, at most a few milliseconds.
        xcb_generic_event_t* event = xcb_poll_for_event(conn);
        if (!event) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(xcb_get_file_descriptor(conn), &fds);
            timeval timeout{0, 2000};
            select(xcb_get_file_descriptor(conn) + 1, &fds, nullptr, nullptr, &timeout);
            continue;
        }
        std::free(event);
        while ((event = xcb_poll_for_event(conn))) std::free(event);
    }
}

// Waits, briefly, until the frame stops changing, and gives it.
Frame settle() {
    Frame last = frame().value_or(Frame{});
    for (int stable = 0; stable < 10;) {
        usleep(20000);
        const Frame now = frame().value_or(Frame{});
        stable = now == last ? stable + 1 : 0;
        last = now;
    }
    return last;
}

struct Result {
    std::string name;
    std::vector<double> ms;
    int failures = 0;
    double percentile(double p) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t index = std::min(sorted.size() - 1, std::size_t(p * double(sorted.size() - 1) + 0.5));
        return sorted[index];
    }
};

// move(i) makes the move to target i % 2; after(i) undoes what it held (a key), untimed.
Result measure(const std::string& name, int presses, const std::function<void(int)>& move,
               const std::function<void(int)>& after) {
    Result result{name, {}, 0};
    Frame targets[2];
    for (int i = 0; i < 2; ++i) {
        move(i);
        targets[i] = settle();
        after(i);
    }
    if (targets[0] == targets[1]) {
        std::fprintf(stderr, "%s: both moves give the same frame; nothing to measure\n", name.c_str());
        result.failures = presses;
        return result;
    }
    for (int i = 0; i < presses; ++i) {
        const int t = i % 2;
        const auto start = Clock::now();
        move(t);
        const bool ok = waitForFrame(targets[t], 2.0);
        const auto end = Clock::now();
        after(t);
        if (ok)
            result.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        else
            ++result.failures;
    }
    return result;
}

void run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "bench: no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    root = screen->root;
    frameExtentsAtom = atom("_NET_FRAME_EXTENTS");
    window = xcb_generate_id(conn);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, root, 200, 200, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char* title = "latency";
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(std::strlen(title)), title);
    const std::uint32_t pid = std::uint32_t(getpid());
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    const std::uint32_t hints[9] = {1, 1};
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_map_window(conn, window);
    xcb_flush(conn);
    settle();

    const xcb_keycode_t super = keycodeFor(0xffeb), control = keycodeFor(0xffe3);
    const xcb_keycode_t left = keycodeFor(0xff51), right = keycodeFor(0xff53);
    const xcb_keycode_t f9 = keycodeFor(0xffc6), f10 = keycodeFor(0xffc7);
    if (!super || !control || !left || !right || !f9 || !f10) {
        std::fprintf(stderr, "bench: the keyboard map lacks a key it needs\n");
        return 1;
    }
    auto keyMove = [](xcb_keycode_t a, xcb_keycode_t b) {
        return std::pair{[=](int t) { fakeKey(t ? b : a, true); }, [=](int t) { fakeKey(t ? b : a, false); }};
    };

    std::vector<Result> results;
    // TARNO, armed for the whole run.
    fakeKey(super, true);
    fakeKey(control, true);
    settle();
    {
        auto [move, after] = keyMove(left, right);
        results.push_back(measure("tarno (Super+Control+Left/Right)", presses, move, after));
    }
    fakeKey(control, false);
    fakeKey(super, false);
    settle();
    {
        auto [move, after] = keyMove(f9, f10);
        results.push_back(measure("openbox key binding (F9/F10)", presses, move, after));
    }
    const int halfWidth = screen->width_in_pixels / 2, height = screen->height_in_pixels;
    results.push_back(measure(
        "wmctrl -r :ACTIVE: -e (a process each)", presses,
        [&](int t) {
            run({"wmctrl", "-r", ":ACTIVE:", "-e",
                 "0," + std::to_string(t ? halfWidth : 0) + ",0," + std::to_string(halfWidth - 2) + "," +
                     std::to_string(height - 25)});
        },
        [](int) {}));

    std::printf("%-40s %10s %10s %8s %8s\n", "move made by", "median ms", "p95 ms", "moves", "missed");
    for (const auto& r : results)
        std::printf("%-40s %10.2f %10.2f %8zu %8d\n", r.name.c_str(), r.percentile(0.5), r.percentile(0.95),
                    r.ms.size(), r.failures);
    const double base = results[1].percentile(0.5);
    if (base > 0) {
        std::printf("median ratio to openbox's binding: tarno %.2f, wmctrl %.2f\n", results[0].percentile(0.5) / base,
                    results[2].percentile(0.5) / base);
        std::printf("p95 ratio to openbox's binding:    tarno %.2f, wmctrl %.2f\n",
                    results[0].percentile(0.95) / results[1].percentile(0.95),
                    results[2].percentile(0.95) / results[1].percentile(0.95));
    }
    return 0;
}
