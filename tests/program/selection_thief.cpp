// A client that takes a selection from whoever holds it, as a hostile or confused client would: it
// prints its window and process ("0x... PID") and keeps the selection until it is stopped, taking it
// back up to TIMES times when it loses it.
//
//   selection_thief SELECTION [TIMES]
// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: selection_thief SELECTION [TIMES]\n");
        return 2;
    }
    int retakes = argc > 2 ? std::atoi(argv[2]) : 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "selection_thief: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(argv[1])), argv[1]), nullptr);
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                      nullptr);
    xcb_set_selection_owner(c, window, atom->atom, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::printf("0x%x %d\n", window, int(getpid()));
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_SELECTION_CLEAR && retakes-- > 0) {
            xcb_set_selection_owner(c, window, atom->atom, XCB_CURRENT_TIME);
            xcb_flush(c);
        }
        std::free(event);
    }
    return 0;
}
