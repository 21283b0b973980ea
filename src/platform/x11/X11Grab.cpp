// The grab of the keyboard and the pointer while the system is armed, and the watchdog that
// releases it when the main loop stops answering.
#include "platform/Log.h"
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace {

constexpr std::int64_t WatchdogLimitMs = 1000;
constexpr int GrabRetries = 10;
constexpr int GrabRetryMs = 5;

}  // namespace

void X11Desktop::Impl::updateGrab() {
    if (captured && !watchdogTripped) {
        grabRetriesLeft = GrabRetries;
        tryGrab();
    } else {
        grabRetriesLeft = 0;
        releaseGrab();
    }
}

void X11Desktop::Impl::tryGrab() {
    {
        std::lock_guard lock(grabMutex);
        grabOnce();
    }
    updateRawMotion();
    if (keyboardGrabbed && pointerGrabbed) return;
    // Another client may hold the devices for a moment (a key binding, a menu): try again soon,
    // from the event loop, which goes on serving meanwhile.
    if (grabRetriesLeft > 0) {
        --grabRetriesLeft;
        QTimer::singleShot(GrabRetryMs, [this] {
            if (captured && !watchdogTripped && (!keyboardGrabbed || !pointerGrabbed)) tryGrab();
        });
        return;
    }
    if (grabRefusalReported) return;
    grabRefusalReported = true;
    qCWarning(lcTarno, "another program holds the %s; what is typed or clicked now also reaches it",
              !keyboardGrabbed && !pointerGrabbed ? "keyboard and the mouse"
              : !keyboardGrabbed                  ? "keyboard"
                                                  : "mouse");
}

void X11Desktop::Impl::grabOnce() {
    // Both asked at once, answered in one round trip.
    std::optional<xcb_grab_keyboard_cookie_t> keyboardCookie;
    std::optional<xcb_grab_pointer_cookie_t> pointerCookie;
    if (!keyboardGrabbed)
        keyboardCookie = xcb_grab_keyboard(conn, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (!pointerGrabbed)
        pointerCookie = xcb_grab_pointer(
            conn, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    if (keyboardCookie) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(conn, *keyboardCookie, &error));
        takeError(error);
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            keyboardGrabbed = true;
            keyboardSpans.open(keyboardCookie->sequence);
        }
    }
    if (pointerCookie) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(conn, *pointerCookie, &error));
        takeError(error);
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            pointerGrabbed = true;
            pointerSpans.open(pointerCookie->sequence);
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
            qCWarning(lcTarno, "not answering for a second; the keyboard and the mouse are released");
        }
    }
}

}  // namespace tarno
