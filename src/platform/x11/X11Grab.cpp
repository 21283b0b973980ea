// The grab of the keyboard and the pointer while the system is armed, and what lets go of every
// grab TARNO holds (its own, and Qt's for an open menu) when TARNO stops answering: the watchdog
// thread for a stuck main loop, the keeper process for a stopped TARNO.
// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include "platform/Log.h"
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace {

constexpr std::int64_t WatchdogLimitMs = 1000;
constexpr int WatchdogTickMs = 100;
constexpr int GrabRetries = 10;
constexpr int GrabRetryMs = 5;
// How long the keeper lets a stopped TARNO hold the devices.
constexpr std::int64_t KeeperLimitMs = 1500;

// The page is shared with another process: its futex is not a private one.
void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, expected, nullptr, nullptr, 0);
}
void futexWake(std::atomic<std::uint32_t>& word) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

// A line on standard error as the log writes it, with nothing but write(): the keeper is forked
// from a process whose other threads may hold any lock.
void keeperSays(const char* text) {
    const std::string line = std::string("tarno: ") + text + "\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

// Whether the process is stopped (by a signal or a debugger), from its /proc entry.
bool processStopped(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char line[1024];
    const ssize_t length = ::read(fd, line, sizeof line - 1);
    ::close(fd);
    if (length <= 0) return false;
    line[length] = '\0';
    const char* close = std::strrchr(line, ')');  // the command name may hold spaces and parentheses
    if (!close || close + 2 >= line + length) return false;
    return close[2] == 'T' || close[2] == 't';
}

// The keeper: a small process of its own that outlives a stopped TARNO. Stopped, TARNO's threads
// all stand still, its watchdog too, and its grabs would keep the keyboard and the mouse from
// everyone. The keeper then closes TARNO's connections to the display (its own and Qt's, which
// holds an open menu's grab), which ends every grab. It sleeps while nothing is held.
[[noreturn]] void keeperLoop(KeeperPage* page, pid_t parent, const std::string& display) {
    // It goes with TARNO, and a stop meant for TARNO's terminal group (Ctrl+Z) does not stop it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    prctl(PR_SET_NAME, "tarno-keeper");
    if (getppid() != parent) _exit(0);
    setpgid(0, 0);
    for (;;) {
        while (page->grabbed.load() == 0) futexWait(page->grabbed, 0);
        usleep(WatchdogTickMs * 1000);
        if (getppid() != parent) _exit(0);
        const bool held = page->grabbed.load() != 0;
        if (!held || nowMs() - page->alive.load() < KeeperLimitMs || !processStopped(parent)) continue;
        int screen = 0;
        xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
        if (c && !xcb_connection_has_error(c)) {
            xcb_kill_client(c, page->resource.load());
            if (const std::uint32_t qt = page->qtResource.load()) xcb_kill_client(c, qt);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            keeperSays(
                "stopped while holding the keyboard and the mouse: its connections to the X display are "
                "closed so that they are free again");
        }
        if (c) xcb_disconnect(c);
        _exit(0);
    }
}

// The wait status of a process that ended, in words.
std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

}  // namespace

// Open menus hold a grab on Qt's connection: while one shows, TARNO holds the devices as surely as
// with its own grab.
class PopupWatch : public QObject {
public:
    explicit PopupWatch(X11Desktop::Impl* d) : d_(d) {}
    bool eventFilter(QObject* object, QEvent* event) override {
        const auto type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && object->isWidgetType() &&
            static_cast<QWidget*>(object)->windowType() == Qt::Popup) {
            // A popup that hides is still listed while its Hide is sent.
            const QWidget* top = QApplication::activePopupWidget();
            d_->setPopupOpen(type == QEvent::Show || (top && top != object));
        }
        return false;
    }

private:
    X11Desktop::Impl* d_;
};

void X11Desktop::Impl::startWatch() {
    // Beats only while something is held, to show the watchdog the main loop still answers.
    heartbeatTimer = std::make_unique<QTimer>();
    heartbeatTimer->setInterval(WatchdogTickMs);
    QObject::connect(heartbeatTimer.get(), &QTimer::timeout, [this] {
        processEvents();
        if (!holding()) heartbeatTimer->stop();
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>()) qtConn = x11->connection();
        // Left to the process end, like the notifier.
        gui->installEventFilter(new PopupWatch(this));
    }
    // Started once qtConn is known: the watchdog reads it.
    watchdog = std::thread([this] { watchdogLoop(); });
    if (qtConn && keeper) {
        // A resource of Qt's connection, for the keeper to name it by.
        const xcb_pixmap_t resource = xcb_generate_id(qtConn);
        xcb_create_pixmap(qtConn, 1, resource, root, 1, 1);
        xcb_flush(qtConn);
        keeper->qtResource = resource;
    }
    watchKeeper();
}

void X11Desktop::Impl::setPopupOpen(bool open) {
    if (open == popupOpen) return;
    popupOpen = open;
    if (open) heldChanged();
    if (keeper) keeper->grabbed = holding();
}

void X11Desktop::Impl::heldChanged() {
    // Main thread, when something came to be held: the watchdog and the keeper wake to watch.
    if (!holding()) return;
    if (keeper) {
        keeper->alive = nowMs();
        keeper->grabbed = 1;
        futexWake(keeper->grabbed);
    }
    heartbeat = nowMs();
    if (heartbeatTimer && !heartbeatTimer->isActive()) heartbeatTimer->start();
    { std::lock_guard lock(watchdogMutex); }
    watchdogWake.notify_all();
}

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
    const bool hadKeyboard = keyboardGrabbed;
    {
        std::lock_guard lock(grabMutex);
        grabOnce();
    }
    // Outside grabMutex: the watchdog takes it under its own.
    heldChanged();
    if (keyboardGrabbed && !hadKeyboard) {
        // Armed by keys the grabbed keyboard may not hold (typed elsewhere, released unseen): what
        // it holds decides, and a grab no held chord explains is let go at once.
        heldKeysStale = true;
        if (!events.dispatching()) {
            events.setDispatching(true);
            syncHeldKeys();
            events.setDispatching(false);
        }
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
    if (keeper) keeper->grabbed = holding();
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
    if (keeper) keeper->grabbed = holding();
    xcb_flush(conn);
}

void X11Desktop::Impl::watchdogLoop() {
    std::unique_lock lock(watchdogMutex);
    while (!watchdogStop) {
        // Nothing held, nothing to watch: asleep until something is.
        if (!holding()) {
            watchdogWake.wait(lock, [this] { return watchdogStop || holding(); });
            continue;
        }
        watchdogWake.wait_for(lock, std::chrono::milliseconds(WatchdogTickMs));
        if (watchdogStop) break;
        if (keeper) keeper->alive = nowMs();  // the process runs (its main loop may not)
        if (nowMs() - heartbeat <= WatchdogLimitMs) continue;
        // The main loop does not answer: nobody may keep the user's keyboard and mouse.
        if (keyboardGrabbed || pointerGrabbed) {
            watchdogTripped = true;
            releaseGrab();
            timeoutNoticePending = true;
            qCWarning(lcTarno, "not answering for a second; the keyboard and the mouse are released");
        }
        if (popupOpen && qtConn) {
            // An open menu's grab, on Qt's connection; the menu stays open without it.
            xcb_ungrab_keyboard(qtConn, XCB_CURRENT_TIME);
            xcb_ungrab_pointer(qtConn, XCB_CURRENT_TIME);
            xcb_flush(qtConn);
            popupOpen = false;
            if (keeper) keeper->grabbed = holding();
            qCWarning(lcTarno,
                      "not answering for a second with a menu open; the menu lets go of the keyboard and the mouse");
        }
    }
}

void X11Desktop::Impl::startKeeper() {
    if (!keeper) {
        // A resource of this connection for the keeper to name it by.
        const xcb_pixmap_t resource = xcb_generate_id(conn);
        xcb_create_pixmap(conn, 1, resource, root, 1, 1);
        xcb_flush(conn);
        void* shared = mmap(nullptr, sizeof(KeeperPage), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) return;
        keeper = new (shared) KeeperPage;
        keeper->resource = resource;
    }
    keeper->alive = nowMs();
    keeper->grabbed = holding();
    const pid_t parent = getpid();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The child keeps standard error and nothing else: not the display's connections, which
        // stay its parent's.
        close_range(3, ~0U, 0);
        keeperLoop(keeper, parent, displayName);
    }
    if (child < 0) {
        qCWarning(lcTarno, "no keeper process (%s): a stopped TARNO would keep the keyboard", std::strerror(errno));
        return;
    }
    keeperPid = child;
}

// A keeper that ends (killed, or out of memory) is noticed at once through its process descriptor,
// reaped, and replaced.
void X11Desktop::Impl::watchKeeper() {
    if (keeperPid <= 0) return;
    const int fd = int(syscall(SYS_pidfd_open, keeperPid, 0));
    if (fd < 0) {
        qCWarning(lcTarno, "the keeper process cannot be watched (%s): if it ends, nobody replaces it",
                  std::strerror(errno));
        return;
    }
    keeperNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(keeperNotifier.get(), &QSocketNotifier::activated, [this] { keeperEnded(); });
}

void X11Desktop::Impl::keeperEnded() {
    const int fd = int(keeperNotifier->socket());
    keeperNotifier->setEnabled(false);
    keeperNotifier.release()->deleteLater();
    ::close(fd);
    int status = 0;
    if (::waitpid(keeperPid, &status, WNOHANG) != keeperPid) status = 0;
    const pid_t ended = keeperPid;
    keeperPid = -1;
    // A keeper ends of itself only once it closed TARNO's connections: that end is said there.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) processEvents();
    startKeeper();
    watchKeeper();
    if (keeperPid > 0)
        qCWarning(lcTarno, "the keeper process %d ended (%s); a new one (%d) watches again", int(ended),
                  howItEnded(status).c_str(), int(keeperPid));
    else
        qCWarning(lcTarno, "the keeper process %d ended (%s); no new one could start", int(ended),
                  howItEnded(status).c_str());
}

}  // namespace tarno
