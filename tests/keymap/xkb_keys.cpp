// Real key presses by physical key for the layout tests, leaving the active layout alone (xdotool
// switches to the first layout for each key it sends).
//
//   xkb_keys group N          makes layout N (1, 2, ...) the active one and prints "group N" once the
//                             server reports it
//   xkb_keys [--device NAME] down|up|key CODE...
//                             presses, releases, or presses and releases each X key code in turn; on
//                             the keyboard device of that name (such as the XTEST keyboard of a second
//                             master, "second XTEST keyboard"), else on the core keyboard
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>
// xkb.h names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace {

xcb_connection_t* conn = nullptr;

void sync() {
    std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

int lockedGroup() {
    auto* state = xcb_xkb_get_state_reply(conn, xcb_xkb_get_state(conn, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    const int group = state ? state->lockedGroup : -1;
    std::free(state);
    return group;
}

bool parseNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (!*text || *end || number < low || number > high) return false;
    value = int(number);
    return true;
}

// The id of the input device of that name; 0 when there is none.
std::uint8_t deviceNamed(const std::string& name) {
    auto* reply = xcb_input_xi_query_device_reply(conn, xcb_input_xi_query_device(conn, XCB_INPUT_DEVICE_ALL), nullptr);
    std::uint8_t id = 0;
    if (reply)
        for (auto it = xcb_input_xi_query_device_infos_iterator(reply); it.rem; xcb_input_xi_device_info_next(&it))
            if (std::string(xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data)) ==
                name)
                id = std::uint8_t(it.data->deviceid);
    std::free(reply);
    return id;
}

}  // namespace

int main(int argc, char** argv) {
    std::string device;
    if (argc > 2 && std::string(argv[1]) == "--device") {
        device = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: xkb_keys group N | [--device NAME] down|up|key CODE...\n");
        return 2;
    }
    conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "xkb_keys: no X display\n");
        return 1;
    }
    auto* use = xcb_xkb_use_extension_reply(conn, xcb_xkb_use_extension(conn, 1, 0), nullptr);
    const bool haveXkb = use && use->supported;
    std::free(use);
    if (!haveXkb) {
        std::fprintf(stderr, "xkb_keys: the display has no XKB\n");
        return 1;
    }
    const std::string command = argv[1];
    if (command == "group") {
        int group = 0;
        if (!parseNumber(argv[2], 1, 4, group)) {
            std::fprintf(stderr, "xkb_keys: \"%s\" is no layout number (1 to 4)\n", argv[2]);
            return 2;
        }
        xcb_xkb_latch_lock_state(conn, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, std::uint8_t(group - 1), 0, 0, 0);
        sync();
        if (lockedGroup() != group - 1) {
            std::fprintf(stderr, "xkb_keys: layout %d did not become the active one\n", group);
            return 1;
        }
        std::printf("group %d\n", group);
        return 0;
    }
    const bool press = command == "down" || command == "key";
    const bool release = command == "up" || command == "key";
    if (!press && !release) {
        std::fprintf(stderr, "xkb_keys: unknown command \"%s\"\n", argv[1]);
        return 2;
    }
    // A device's own events go as the input extension's key events, with its id.
    std::uint8_t pressType = XCB_KEY_PRESS;
    std::uint8_t releaseType = XCB_KEY_RELEASE;
    std::uint8_t deviceId = 0;
    if (!device.empty()) {
        const auto* input = xcb_get_extension_data(conn, &xcb_input_id);
        auto* version = xcb_input_xi_query_version_reply(conn, xcb_input_xi_query_version(conn, 2, 2), nullptr);
        std::free(version);
        deviceId = deviceNamed(device);
        if (!input || !input->present || !deviceId) {
            std::fprintf(stderr, "xkb_keys: no input device \"%s\"\n", device.c_str());
            return 1;
        }
        pressType = std::uint8_t(input->first_event + XCB_INPUT_DEVICE_KEY_PRESS);
        releaseType = std::uint8_t(input->first_event + XCB_INPUT_DEVICE_KEY_RELEASE);
    }
    for (int i = 2; i < argc; ++i) {
        int code = 0;
        if (!parseNumber(argv[i], 8, 255, code)) {
            std::fprintf(stderr, "xkb_keys: \"%s\" is no X key code\n", argv[i]);
            return 2;
        }
        if (press) xcb_test_fake_input(conn, pressType, std::uint8_t(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, deviceId);
        if (release)
            xcb_test_fake_input(conn, releaseType, std::uint8_t(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, deviceId);
        sync();
    }
    xcb_disconnect(conn);
    return 0;
}
