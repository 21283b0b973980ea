// Real key presses by physical key for the layout tests, leaving the active layout alone (xdotool
// switches to the first layout for each key it sends).
//
//   xkb_keys group N          makes layout N (1, 2, ...) the active one and prints "group N" once the
//                             server reports it
//   xkb_keys down|up|key CODE...
//                             presses, releases, or presses and releases each X key code in turn
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <xcb/xcb.h>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: xkb_keys group N | down|up|key CODE...\n");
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
    for (int i = 2; i < argc; ++i) {
        int code = 0;
        if (!parseNumber(argv[i], 8, 255, code)) {
            std::fprintf(stderr, "xkb_keys: \"%s\" is no X key code\n", argv[i]);
            return 2;
        }
        if (press) xcb_test_fake_input(conn, XCB_KEY_PRESS, std::uint8_t(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        if (release)
            xcb_test_fake_input(conn, XCB_KEY_RELEASE, std::uint8_t(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    xcb_disconnect(conn);
    return 0;
}
