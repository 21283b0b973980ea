// The end-to-end tests' own X client and probe.
//
//   window TITLE LOG [X Y W H] [--no-pid]   opens a window and writes to LOG what it receives:
//                                            "window 0x..", "key CODE", "button N", "grab", "ungrab"
//   frame WINDOW                             the frame (decorations included) in root coordinates
//   wait-frame WINDOW X Y W H SECONDS [TOL]  waits until the frame is that one (exit 1 on timeout)
//   active                                   the active window
//   wait-active WINDOW SECONDS               waits until WINDOW is the active window
//   wm SECONDS                               waits until an EWMH window manager runs
//   wm-ready SECONDS                         waits until the window manager manages new windows
//   hidden WINDOW                            prints 1 when the window is minimized, else 0
//   wait-hidden WINDOW 0|1 SECONDS           waits until the window is (not) minimized
//   maximize WINDOW                          asks the window manager to maximize the window
//   grabbed                                  exit 0 when another client holds the keyboard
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

namespace {

xcb_connection_t* conn = nullptr;
xcb_window_t root = 0;

xcb_atom_t atom(const char* name) {
    auto* reply =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return a;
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

struct Frame {
    int x, y, w, h;
};

std::optional<Frame> frame(xcb_window_t window) {
    auto* geometry = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr);
    auto* translated =
        xcb_translate_coordinates_reply(conn, xcb_translate_coordinates(conn, window, root, 0, 0), nullptr);
    std::optional<Frame> result;
    if (geometry && translated) {
        auto extents = property32(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        int l = 0, r = 0, t = 0, b = 0;
        if (extents.size() >= 4) {
            l = int(extents[0]);
            r = int(extents[1]);
            t = int(extents[2]);
            b = int(extents[3]);
        }
        const int bw = geometry->border_width;
        result = Frame{translated->dst_x - bw - l, translated->dst_y - bw - t, geometry->width + 2 * bw + l + r,
                       geometry->height + 2 * bw + t + b};
    }
    std::free(geometry);
    std::free(translated);
    return result;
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
    std::vector<std::string> rest(argv + 4, argv + argc);
    std::vector<int> numbers;
    for (const auto& r : rest) {
        if (r == "--no-pid")
            pid = false;
        else
            numbers.push_back(std::atoi(r.c_str()));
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
    // Position as asked, so the test knows where the window starts.
    const std::uint32_t hints[18] = {1u | 2u | 4u | 8u, std::uint32_t(x), std::uint32_t(y), std::uint32_t(w),
                                     std::uint32_t(h)};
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
                if (reinterpret_cast<xcb_focus_out_event_t*>(event)->mode == XCB_NOTIFY_MODE_GRAB)
                    std::fprintf(log, "grab\n");
                break;
            case XCB_FOCUS_IN:
                if (reinterpret_cast<xcb_focus_in_event_t*>(event)->mode == XCB_NOTIFY_MODE_UNGRAB)
                    std::fprintf(log, "ungrab\n");
                break;
            default:
                break;
        }
        std::fflush(log);
        std::free(event);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s window|frame|wait-frame|active|wait-active|wm|hidden|wait-hidden|maximize|"
                     "grabbed ...\n",
                     argv[0]);
        return 2;
    }
    conn = xcb_connect(nullptr, nullptr);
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
        std::printf("%d %d %d %d\n", f->x, f->y, f->w, f->h);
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
            const int got[4] = {last->x, last->y, last->w, last->h};
            for (int i = 0; i < 4; ++i)
                if (std::abs(got[i] - want[i]) > tolerance) return false;
            return true;
        });
        if (!ok) {
            if (last)
                std::fprintf(stderr, "frame is %d %d %d %d, wanted %d %d %d %d\n", last->x, last->y, last->w, last->h,
                             want[0], want[1], want[2], want[3]);
            else
                std::fprintf(stderr, "no such window\n");
        }
        return ok ? 0 : 1;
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
        xcb_flush(conn);
        return 0;
    }
    if (command == "grabbed") {
        auto* reply = xcb_grab_keyboard_reply(
            conn, xcb_grab_keyboard(conn, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        std::free(reply);
        xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
        xcb_flush(conn);
        return held ? 0 : 1;
    }
    std::fprintf(stderr, "e2e tool: unknown command or missing arguments: %s\n", command.c_str());
    return 2;
}
