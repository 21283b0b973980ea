// The grab of the keyboard and the pointer while the system is armed, and the watchdog that
// releases it when the main loop stops answering.
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace {

constexpr std::int64_t WatchdogLimitMs = 1000;

}  // namespace

void X11Desktop::Impl::updateGrab() {
    if (captured && !watchdogTripped)
        takeGrab(10);
    else
        releaseGrab();
}

void X11Desktop::Impl::takeGrab(int attempts) {
    std::lock_guard lock(grabMutex);
    // Another client may hold the devices for a moment (a key binding, a menu): try again briefly.
    for (int attempt = 0; attempt < attempts && (!keyboardGrabbed || !pointerGrabbed); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        grabOnce();
    }
    if ((!keyboardGrabbed || !pointerGrabbed) && !grabRefusalReported) {
        grabRefusalReported = true;
        std::fprintf(stderr, "tarno: another program holds the %s; what is typed or clicked now also reaches it\n",
                     !keyboardGrabbed && !pointerGrabbed ? "keyboard and the mouse"
                     : !keyboardGrabbed                  ? "keyboard"
                                                         : "mouse");
    }
}

void X11Desktop::Impl::grabOnce() {
    if (!keyboardGrabbed) {
        auto cookie = xcb_grab_keyboard(conn, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        Reply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(conn, cookie, nullptr));
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            keyboardGrabbed = true;
            keyboardSpans.open(cookie.sequence);
        }
    }
    if (!pointerGrabbed) {
        auto cookie = xcb_grab_pointer(
            conn, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
        Reply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(conn, cookie, nullptr));
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            pointerGrabbed = true;
            pointerSpans.open(cookie.sequence);
        }
    }
}

void X11Desktop::Impl::releaseGrab() {
    std::lock_guard lock(grabMutex);
    if (keyboardGrabbed) {
        auto cookie = xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
        keyboardSpans.close(cookie.sequence);
        keyboardGrabbed = false;
    }
    if (pointerGrabbed) {
        auto cookie = xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
        pointerSpans.close(cookie.sequence);
        pointerGrabbed = false;
    }
    xcb_flush(conn);
}

void X11Desktop::Impl::watchdogLoop() {
    std::unique_lock lock(watchdogMutex);
    while (!watchdogStop) {
        watchdogWake.wait_for(lock, std::chrono::milliseconds(100));
        if (watchdogStop) break;
        if ((keyboardGrabbed || pointerGrabbed) && nowMs() - heartbeat > WatchdogLimitMs) {
            // The main loop does not answer: nobody may keep the user's keyboard and mouse.
            watchdogTripped = true;
            releaseGrab();
            timeoutNoticePending = true;
            std::fprintf(stderr, "tarno: not answering for a second; the keyboard and the mouse are released\n");
        }
    }
}

}  // namespace tarno
