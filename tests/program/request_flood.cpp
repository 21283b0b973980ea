// A client that floods the running TARNO with requests over its instance window, as a hostile or
// broken client would: REQUEST (1 Preferences, 2 About) every 2 ms for SECONDS, then it waits a
// moment for the last answers and prints "sent N answered M". With "unknown", COUNT requests of
// codes TARNO does not know, each another (from 1000 on), as fast as they go; it prints "sent N".
//
//   request_flood REQUEST SECONDS
//   request_flood unknown COUNT
// SPDX-License-Identifier: MIT
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace {

// The atom is created when no client has interned the name yet, and each call waits for a round
// trip to the server. A failed reply gives XCB_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return a;
}

// A steady clock keeps the deadlines below right when the system time is changed.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: request_flood REQUEST SECONDS | request_flood unknown COUNT\n");
        return 2;
    }
    const bool unknown = std::strcmp(argv[1], "unknown") == 0;
    const std::uint32_t request = unknown ? 0 : std::uint32_t(std::atoi(argv[1]));
    const std::int64_t seconds = std::atoi(argv[2]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "request_flood: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t requestAtom = atom(c, "_TARNO_REQUEST");
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, "_TARNO_INSTANCE_S0")), nullptr);
    if (!owner || owner->owner == XCB_NONE) {
        std::fprintf(stderr, "request_flood: no TARNO holds the display\n");
        return 1;
    }
    const xcb_window_t answers = xcb_generate_id(c);
    xcb_create_window(c, 0, answers, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                      nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = owner->owner;
    message.type = requestAtom;
    message.data.data32[0] = request;
    message.data.data32[1] = answers;
    long sent = 0;
    long answered = 0;
    if (unknown) {
        const long count = std::atol(argv[2]);
        for (; sent < count; ++sent) {
            message.data.data32[0] = std::uint32_t(1000 + sent);
            xcb_send_event(c, 0, owner->owner, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        }
        // Waits until the server has taken every one.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        std::printf("sent %ld\n", sent);
        std::free(owner);
        xcb_disconnect(c);
        return 0;
    }
    const auto take = [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) ++answered;
            std::free(event);
        }
    };
    const std::int64_t end = nowMs() + seconds * 1000;
    while (nowMs() < end) {
        xcb_send_event(c, 0, owner->owner, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(c);
        ++sent;
        take();
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 2);
    }
    const std::int64_t settle = nowMs() + 3000;
    while (answered < sent && nowMs() < settle) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 50);
        take();
    }
    std::printf("sent %ld answered %ld\n", sent, answered);
    std::free(owner);
    xcb_disconnect(c);
    return 0;
}
