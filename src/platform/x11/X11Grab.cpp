// The grab of the keyboard and the pointer while the system is armed, and what lets go of every
// grab TARNO holds (its own, and Qt's for an open menu) when TARNO stops answering: the watchdog
// thread for a stuck main loop, the keeper process for a stopped TARNO.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Grab.h"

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
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "platform/Log.h"

namespace tarno::x11 {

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

// Open menus hold a grab on Qt's connection: while one shows, TARNO holds the devices as surely as
// with its own grab.
class PopupWatch : public QObject {
public:
    explicit PopupWatch(Grab* grab) : grab_(grab) {}
    bool eventFilter(QObject* object, QEvent* event) override {
        const auto type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && object->isWidgetType() &&
            static_cast<QWidget*>(object)->windowType() == Qt::Popup) {
            // A popup that hides is still listed while its Hide is sent.
            const QWidget* top = QApplication::activePopupWidget();
            grab_->setPopupOpen(type == QEvent::Show || (top && top != object));
        }
        return false;
    }

private:
    Grab* grab_;
};

}  // namespace

Grab::Grab(X11Connection& connection, Calls calls) : x_(connection), calls_(std::move(calls)) {}

Grab::~Grab() {
    {
        std::lock_guard lock(watchdogMutex_);
        watchdogStop_ = true;
    }
    watchdogWake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    // The Qt objects may outlive the application object at exit; they are left to the process end.
    (void)heartbeatTimer_.release();
}

void Grab::setCaptured(bool captured) {
    if (captured != captured_) grabRefusalReported_ = false;
    captured_ = captured;
    update();
}

void Grab::retryIfIncomplete() {
    // An armed system whose grab could not be taken yet tries again at every input.
    if (captured_ && !watchdogTripped_ && (!keyboardGrabbed_ || !pointerGrabbed_)) tryGrab();
}

void Grab::release() {
    releaseGrab();
}

void Grab::untrip() {
    if (!watchdogTripped_) return;
    watchdogTripped_ = false;
    update();
}

bool Grab::covers(bool keyboard, std::uint32_t sequence) {
    std::lock_guard lock(grabMutex_);
    return (keyboard ? keyboardSpans_ : pointerSpans_).covers(sequence);
}

void Grab::startWatch() {
    // Beats only while something is held, to show the watchdog the main loop still answers.
    heartbeatTimer_ = std::make_unique<QTimer>();
    heartbeatTimer_->setInterval(WatchdogTickMs);
    QObject::connect(heartbeatTimer_.get(), &QTimer::timeout, [this] {
        calls_.serveEvents();
        if (!holding()) heartbeatTimer_->stop();
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>()) qtConn_ = x11->connection();
        // Left to the process end, like the notifier.
        gui->installEventFilter(new PopupWatch(this));
    }
    // Started once qtConn is known: the watchdog reads it.
    watchdog_ = std::thread([this] { watchdogLoop(); });
    if (qtConn_ && keeper_) {
        // A resource of Qt's connection, for the keeper to name it by.
        const xcb_pixmap_t resource = xcb_generate_id(qtConn_);
        xcb_create_pixmap(qtConn_, 1, resource, x_.root(), 1, 1);
        xcb_flush(qtConn_);
        keeper_->qtResource = resource;
    }
    watchKeeper();
}

void Grab::setPopupOpen(bool open) {
    if (open == popupOpen_) return;
    popupOpen_ = open;
    if (open) heldChanged();
    if (keeper_) keeper_->grabbed = holding();
}

void Grab::heldChanged() {
    // Main thread, when something came to be held: the watchdog and the keeper wake to watch.
    if (!holding()) return;
    if (keeper_) {
        keeper_->alive = nowMs();
        keeper_->grabbed = 1;
        futexWake(keeper_->grabbed);
    }
    heartbeat_ = nowMs();
    if (heartbeatTimer_ && !heartbeatTimer_->isActive()) heartbeatTimer_->start();
    { std::lock_guard lock(watchdogMutex_); }
    watchdogWake_.notify_all();
}

void Grab::update() {
    if (captured_ && !watchdogTripped_) {
        grabRetriesLeft_ = GrabRetries;
        tryGrab();
    } else {
        grabRetriesLeft_ = 0;
        releaseGrab();
    }
}

void Grab::tryGrab() {
    const bool hadKeyboard = keyboardGrabbed_;
    {
        std::lock_guard lock(grabMutex_);
        grabOnce();
    }
    // Outside grabMutex: the watchdog takes it under its own.
    heldChanged();
    if (keyboardGrabbed_ && !hadKeyboard) {
        // Armed by keys the grabbed keyboard may not hold (typed elsewhere, released unseen): what
        // it holds decides, and a grab no held chord explains is let go at once.
        calls_.keyboardTaken();
    }
    calls_.grabChanged();
    if (keyboardGrabbed_ && pointerGrabbed_) return;
    // Another client may hold the devices for a moment (a key binding, a menu): try again soon,
    // from the event loop, which goes on serving meanwhile.
    if (grabRetriesLeft_ > 0) {
        --grabRetriesLeft_;
        QTimer::singleShot(GrabRetryMs, [this] {
            if (captured_ && !watchdogTripped_ && (!keyboardGrabbed_ || !pointerGrabbed_)) tryGrab();
        });
        return;
    }
    if (grabRefusalReported_) return;
    grabRefusalReported_ = true;
    qCWarning(lcTarno, "another program holds the %s; what is typed or clicked now also reaches it",
              !keyboardGrabbed_ && !pointerGrabbed_ ? "keyboard and the mouse"
              : !keyboardGrabbed_                   ? "keyboard"
                                                    : "mouse");
}

void Grab::grabOnce() {
    // Both asked at once, answered in one round trip.
    X11Connection::Asked<xcb_grab_keyboard_cookie_t> keyboardAsked;
    X11Connection::Asked<xcb_grab_pointer_cookie_t> pointerAsked;
    if (!keyboardGrabbed_)
        keyboardAsked = x_.ask(
            xcb_grab_keyboard(x_.conn(), 0, x_.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (!pointerGrabbed_)
        pointerAsked = x_.ask(xcb_grab_pointer(
            x_.conn(), 0, x_.root(),
            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME));
    if (keyboardAsked) {
        const auto reply = keyboardAsked.take(xcb_grab_keyboard_reply);
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            keyboardGrabbed_ = true;
            keyboardSpans_.open(keyboardAsked.sequence());
        }
    }
    if (pointerAsked) {
        const auto reply = pointerAsked.take(xcb_grab_pointer_reply);
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
            pointerGrabbed_ = true;
            pointerSpans_.open(pointerAsked.sequence());
        }
    }
    if (keeper_) keeper_->grabbed = holding();
}

void Grab::releaseGrab() {
    std::lock_guard lock(grabMutex_);
    if (keyboardGrabbed_) {
        auto cookie = xcb_ungrab_keyboard(x_.conn(), XCB_CURRENT_TIME);
        keyboardSpans_.close(cookie.sequence);
        keyboardGrabbed_ = false;
    }
    if (pointerGrabbed_) {
        auto cookie = xcb_ungrab_pointer(x_.conn(), XCB_CURRENT_TIME);
        pointerSpans_.close(cookie.sequence);
        pointerGrabbed_ = false;
    }
    if (keeper_) keeper_->grabbed = holding();
    xcb_flush(x_.conn());
}

void Grab::watchdogLoop() {
    std::unique_lock lock(watchdogMutex_);
    while (!watchdogStop_) {
        // Nothing held, nothing to watch: asleep until something is.
        if (!holding()) {
            watchdogWake_.wait(lock, [this] { return watchdogStop_ || holding(); });
            continue;
        }
        watchdogWake_.wait_for(lock, std::chrono::milliseconds(WatchdogTickMs));
        if (watchdogStop_) break;
        if (keeper_) keeper_->alive = nowMs();  // the process runs (its main loop may not)
        if (nowMs() - heartbeat_ <= WatchdogLimitMs) continue;
        // The main loop does not answer: nobody may keep the user's keyboard and mouse.
        if (keyboardGrabbed_ || pointerGrabbed_) {
            watchdogTripped_ = true;
            releaseGrab();
            timeoutNoticePending_ = true;
            qCWarning(lcTarno, "not answering for a second; the keyboard and the mouse are released");
        }
        if (popupOpen_ && qtConn_) {
            // An open menu's grab, on Qt's connection; the menu stays open without it.
            xcb_ungrab_keyboard(qtConn_, XCB_CURRENT_TIME);
            xcb_ungrab_pointer(qtConn_, XCB_CURRENT_TIME);
            xcb_flush(qtConn_);
            popupOpen_ = false;
            if (keeper_) keeper_->grabbed = holding();
            qCWarning(lcTarno,
                      "not answering for a second with a menu open; the menu lets go of the keyboard and the mouse");
        }
    }
}

void Grab::startKeeper() {
    if (!keeper_) {
        // A resource of this connection for the keeper to name it by.
        const xcb_pixmap_t resource = xcb_generate_id(x_.conn());
        xcb_create_pixmap(x_.conn(), 1, resource, x_.root(), 1, 1);
        xcb_flush(x_.conn());
        void* shared = mmap(nullptr, sizeof(KeeperPage), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) return;
        keeper_ = new (shared) KeeperPage;
        keeper_->resource = resource;
    }
    keeper_->alive = nowMs();
    keeper_->grabbed = holding();
    const pid_t parent = getpid();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The child keeps standard error and nothing else: not the display's connections, which
        // stay its parent's.
        close_range(3, ~0U, 0);
        keeperLoop(keeper_, parent, x_.displayName());
    }
    if (child < 0) {
        qCWarning(lcTarno, "no keeper process (%s): a stopped TARNO would keep the keyboard", std::strerror(errno));
        return;
    }
    keeperPid_ = child;
}

// A keeper that ends (killed, or out of memory) is noticed at once through its process descriptor,
// reaped, and replaced.
void Grab::watchKeeper() {
    if (keeperPid_ <= 0) return;
    const int fd = int(syscall(SYS_pidfd_open, keeperPid_, 0));
    if (fd < 0) {
        qCWarning(lcTarno, "the keeper process cannot be watched (%s): if it ends, nobody replaces it",
                  std::strerror(errno));
        return;
    }
    keeperNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(keeperNotifier_.get(), &QSocketNotifier::activated, [this] { keeperEnded(); });
}

void Grab::keeperEnded() {
    const int fd = int(keeperNotifier_->socket());
    keeperNotifier_->setEnabled(false);
    keeperNotifier_.release()->deleteLater();
    ::close(fd);
    int status = 0;
    if (::waitpid(keeperPid_, &status, WNOHANG) != keeperPid_) status = 0;
    const pid_t ended = keeperPid_;
    keeperPid_ = -1;
    // A keeper ends of itself only once it closed TARNO's connections: that end is said there.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) calls_.serveEvents();
    startKeeper();
    watchKeeper();
    if (keeperPid_ > 0)
        qCWarning(lcTarno, "the keeper process %d ended (%s); a new one (%d) watches again", int(ended),
                  howItEnded(status).c_str(), int(keeperPid_));
    else
        qCWarning(lcTarno, "the keeper process %d ended (%s); no new one could start", int(ended),
                  howItEnded(status).c_str());
}

}  // namespace tarno::x11
