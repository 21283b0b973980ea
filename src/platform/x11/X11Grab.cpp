// The grab of the keyboard and the pointer while the system is armed, and the watchdog that
// releases it when the main loop stops answering.
// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstring>
#include <fstream>

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace {

constexpr std::int64_t WatchdogLimitMs = 1000;
constexpr int GrabRetries = 10;
constexpr int GrabRetryMs = 5;
// How long the keeper lets a stopped TARNO hold the devices.
constexpr std::int64_t KeeperLimitMs = 1500;

// Whether the process is stopped (by a signal or a debugger), from its /proc entry.
bool processStopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');  // the command name may hold spaces and parentheses
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    return state == 'T' || state == 't';
}

// The keeper: a small process of its own that outlives a stopped TARNO. Stopped, TARNO's threads
// all stand still, its watchdog too, and its grab would keep the keyboard and the mouse from
// everyone. The keeper then closes TARNO's connection to the display, which ends the grab.
[[noreturn]] void keeperLoop(KeeperPage* page, pid_t parent, const std::string& display) {
    // It goes with TARNO, and a stop meant for TARNO's terminal group (Ctrl+Z) does not stop it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    prctl(PR_SET_NAME, "tarno-keeper");
    if (getppid() != parent) _exit(0);
    setpgid(0, 0);
    for (;;) {
        usleep(100 * 1000);
        if (getppid() != parent) _exit(0);
        const bool held = page->grabbed.load() != 0;
        if (!held || nowMs() - page->alive.load() < KeeperLimitMs || !processStopped(parent)) continue;
        int screen = 0;
        xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
        if (c && !xcb_connection_has_error(c)) {
            xcb_kill_client(c, page->resource.load());
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            qCWarning(lcTarno,
                      "stopped while holding the keyboard and the mouse: its connection to the X display "
                      "is closed so that they are free again");
        }
        if (c) xcb_disconnect(c);
        _exit(0);
    }
}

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
    if (keeper) keeper->grabbed = keyboardGrabbed || pointerGrabbed;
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
    if (keeper) keeper->grabbed = 0;
    xcb_flush(conn);
}

void X11Desktop::Impl::watchdogLoop() {
    std::unique_lock lock(watchdogMutex);
    while (!watchdogStop) {
        watchdogWake.wait_for(lock, std::chrono::milliseconds(100));
        if (watchdogStop) break;
        if (keeper) keeper->alive = nowMs();  // the process runs (its main loop may not)
        if ((keyboardGrabbed || pointerGrabbed) && nowMs() - heartbeat > WatchdogLimitMs) {
            // The main loop does not answer: nobody may keep the user's keyboard and mouse.
            watchdogTripped = true;
            releaseGrab();
            timeoutNoticePending = true;
            qCWarning(lcTarno, "not answering for a second; the keyboard and the mouse are released");
        }
    }
}

void X11Desktop::Impl::startKeeper() {
    // A resource of this connection for the keeper to name it by.
    const xcb_pixmap_t resource = xcb_generate_id(conn);
    xcb_create_pixmap(conn, 1, resource, root, 1, 1);
    xcb_flush(conn);
    void* shared = mmap(nullptr, sizeof(KeeperPage), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    keeper = new (shared) KeeperPage;
    keeper->alive = nowMs();
    keeper->resource = resource;
    const pid_t parent = getpid();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The child leaves the display's connection to its parent.
        close(xcb_get_file_descriptor(conn));
        keeperLoop(keeper, parent, displayName);
    }
    if (child < 0)
        qCWarning(lcTarno, "no keeper process (%s): a stopped TARNO would keep the keyboard", std::strerror(errno));
}

}  // namespace tarno
