// The X11 desktop's private state, shared by the files that each serve one concern of it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include "platform/qt/TrayStatusItem.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XkbKeyboard.h"

namespace tarno {

namespace x11 {

using Clock = std::chrono::steady_clock;

inline std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// A rectangle in X root coordinates (origin top-left of the whole root window, y down).
struct RootRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const RootRect&, const RootRect&) = default;
};

// Process identifiers the desktop makes up for windows that do not give theirs: above every real
// one (the kernel stays below 2^22), one per client leader, so all windows of a client share it.
constexpr pid_type SyntheticPidBase = 0x40000000;

constexpr std::uint32_t IconicState = 3;
constexpr std::int64_t PendingMoveLifetimeMs = 300;

class X11Element : public AXElement {
public:
    enum class Kind { Application, Window };
    X11Element(Kind kind, pid_type pid, xcb_window_t window) : kind_(kind), pid_(pid), window_(window) {}
    std::string description() const override {
        char text[64];
        if (kind_ == Kind::Application)
            std::snprintf(text, sizeof text, "<application %d>", pid_);
        else
            std::snprintf(text, sizeof text, "<window 0x%x>", window_);
        return text;
    }
    Kind kind() const { return kind_; }
    pid_type pid() const { return pid_; }
    xcb_window_t window() const { return window_; }

private:
    Kind kind_;
    pid_type pid_;
    xcb_window_t window_;
};

class X11EventTap : public EventTap {
public:
    EventMask mask = 0;
    EventTapCallBack callback = nullptr;
    void* userInfo = nullptr;
    bool enabled = false;
    bool inRunLoop = false;
};

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// Grabs in effect, as ranges of request sequence numbers: a raw event generated inside one was
// also delivered to us as a core event of the grab, and must not be handled twice.
class GrabSpans {
public:
    void open(std::uint32_t sequence) {
        spans_.push_back({sequence, UINT32_MAX});
        if (spans_.size() > 16) spans_.erase(spans_.begin());
    }
    void close(std::uint32_t sequence) {
        if (!spans_.empty() && spans_.back().second == UINT32_MAX) spans_.back().second = sequence;
    }
    bool covers(std::uint32_t sequence) const {
        for (const auto& [begin, end] : spans_)
            if (sequence >= begin && sequence < end) return true;
        return false;
    }

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_;
};

}  // namespace x11

using namespace x11;

struct X11Desktop::Impl {
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = XCB_NONE;
    int screenNumber = 0;
    std::string connectionError;
    std::string displayName;

    struct Atoms {
        xcb_atom_t netActiveWindow, netWmPid, netFrameExtents, netMoveResizeWindow, netWmState, netWmStateHidden,
            netWmStateMaximizedVert, netWmStateMaximizedHorz, netWmStateFullscreen, netSupported, netSupportingWmCheck,
            netClientListStacking, netClientList, wmChangeState, wmState, wmClientLeader, wmHints, xsettingsSelection,
            xsettingsSettings, instanceSelection;
    } atoms{};

    std::uint8_t xiOpcode = 0;
    int xiMajor = 0;
    int xiMinor = 0;
    bool randr15 = false;
    std::uint8_t randrEventBase = 0;
    bool haveRandr = false;
    bool haveXinerama = false;
    std::optional<std::uint8_t> xkbEventBase;
    XkbKeyboard keyboard;  // the key map and the layout in use
    xcb_window_t ownWindow = XCB_NONE;

    QPointer<QObject> delegate;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> heartbeatTimer;
    bool dispatching = false;

    std::shared_ptr<X11EventTap> tap;
    struct Monitor {
        MonitorHandle handle;
        EventMask mask;
        std::shared_ptr<MonitorHandler> handler;
    };
    std::vector<Monitor> monitors;
    MonitorHandle nextMonitorHandle = 1;

    // Input as this process sees it.
    std::set<xcb_keycode_t> heldKeys;
    std::map<xcb_keycode_t, std::uint64_t> heldModifiers;
    bool leftButtonHeld = false;
    int lastClickButton = 0;
    std::int64_t lastClickTime = 0;
    int lastClickX = 0;
    int lastClickY = 0;
    std::int64_t clickCount = 0;
    RootRect primaryCache;
    bool primaryCacheValid = false;

    // The grab, shared with the watchdog thread.
    std::mutex grabMutex;
    bool captured = false;  // the system is armed (main thread)
    std::atomic<bool> keyboardGrabbed{false};
    std::atomic<bool> pointerGrabbed{false};
    std::atomic<bool> watchdogTripped{false};
    std::atomic<bool> timeoutNoticePending{false};
    std::atomic<std::int64_t> heartbeat{0};
    GrabSpans keyboardSpans;  // under grabMutex
    GrabSpans pointerSpans;   // under grabMutex
    bool grabRefusalReported = false;
    std::thread watchdog;
    std::mutex watchdogMutex;
    std::condition_variable watchdogWake;
    bool watchdogStop = false;

    // Moves asked of the window manager and not yet seen done, so that a drag that reads the
    // position right after writing it goes on from where it asked the window to be.
    struct PendingMove {
        int x;
        int y;
        std::int64_t time;
    };
    std::map<xcb_window_t, PendingMove> pendingMoves;
    // Client sizes asked for, so that a move sent right after a resize carries the new size.
    std::map<xcb_window_t, PendingMove> pendingSizes;

    std::unique_ptr<JsonFileUserDefaults> defaults;
    std::unique_ptr<TrayStatusItem> statusItem;

    // --- Connection -------------------------------------------------------------------------
    void open();
    void internAtoms();
    void setUpInput();

    // --- Properties -------------------------------------------------------------------------
    xcb_get_property_cookie_t askProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
        return xcb_get_property(conn, 0, window, property, type, 0, 4096);
    }
    std::optional<std::vector<std::uint32_t>> takeCardinals(xcb_get_property_cookie_t cookie) const;
    std::optional<std::vector<std::uint32_t>> cardinals(xcb_window_t window, xcb_atom_t property,
                                                        xcb_atom_t type) const;
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property) const;
    bool wmSupports(xcb_atom_t atom) const;
    // What the window manager supports, kept until it changes (while the event loop sees changes).
    mutable std::optional<std::vector<std::uint32_t>> supportedCache;
    bool started = false;
    RootRect cachedPrimary();
    std::optional<xcb_window_t> supportingWmWindow() const;

    // --- Screens ----------------------------------------------------------------------------
    std::vector<RootRect> monitorRects() const;  // primary first
    RootRect primaryRect() const;
    Point toScreen(int rootX, int rootY, const RootRect& primary) const {
        return {double(rootX - primary.x), double(primary.y + primary.height - rootY)};
    }

    // What one event's handling has read already: the desktop does not change under it, and every
    // round trip to the server delays the window's move.
    struct EventCache {
        std::optional<std::optional<xcb_window_t>> active;
        std::map<xcb_window_t, std::optional<pid_type>> pids;
        std::set<xcb_window_t> alive;
        std::map<xcb_window_t, RootRect> frames;  // until this process asks for a change
    };
    mutable EventCache cache;
    bool caching = false;

    // --- Windows ----------------------------------------------------------------------------
    std::optional<xcb_window_t> activeWindow() const;
    std::optional<pid_type> pidOfWindow(xcb_window_t window) const;
    std::optional<RootRect> frameOf(xcb_window_t window) const;
    std::optional<bool> isMinimized(xcb_window_t window) const;
    bool releaseMaximizedState(xcb_window_t window, const std::optional<std::vector<std::uint32_t>>& states);
    bool heldMaximized(xcb_window_t window) const;
    void requestFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                      std::optional<std::pair<int, int>> size);
    // Writes of one event's handling are sent together, as one move-and-resize per window: the
    // system sets size, position and size again, and three requests would make the window
    // manager (and the server) do the work three times.
    struct QueuedFrame {
        std::optional<std::pair<int, int>> position;
        std::optional<std::pair<int, int>> size;
    };
    std::map<xcb_window_t, QueuedFrame> queuedFrames;
    void queueFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                    std::optional<std::pair<int, int>> size);
    void flushFrames();
    bool exists(xcb_window_t window) const { return (caching && cache.alive.count(window)) || frameOf(window); }
    void sendRootMessage(xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data);
    void activate(xcb_window_t window);
    std::optional<xcb_window_t> focusedWindowOf(pid_type pid) const;

    // --- Input ------------------------------------------------------------------------------
    void processEvents();
    void handle(xcb_generic_event_t* event);
    void handleKey(xcb_keycode_t keycode, bool press, bool repeatFlag);
    void handleButton(int button, bool press, std::int64_t time, int rootX, int rootY);
    void handleMotion(int rootX, int rootY, bool leftHeld);
    void deliver(Event event);
    void deliverToMonitors(const Event& event);
    void deliverTimeoutNotice();
    std::int64_t doubleClickTime() const;
    Point pointerRoot(bool* ok = nullptr) const;

    // --- The grab ---------------------------------------------------------------------------
    void updateGrab();
    void takeGrab(int attempts);
    void grabOnce();     // under grabMutex
    void releaseGrab();  // takes grabMutex
    void watchdogLoop();

    // --- The instance and the tray host (X11Instance.cpp, X11TrayHost.cpp) -----------------
    xcb_atom_t requestAtom = XCB_NONE;
    std::function<void(InstanceRequest)> instanceRequestHandler;
    std::vector<std::int64_t> selectionLosses;  // when the instance selection was taken from us
    xcb_window_t instanceOwner() const;
    std::optional<pid_type> processOfClient(xcb_window_t window) const;
    std::string describeClient(xcb_window_t window) const;  // "window 0x..., process N"
    bool handleInstanceEvent(xcb_generic_event_t* event);
    xcb_atom_t traySelection = XCB_NONE;
    xcb_atom_t managerAtom = XCB_NONE;
    xcb_window_t trayOwner = XCB_NONE;
    std::function<void()> trayHostChanged;
    void watchTrayHost(std::function<void()> changed);
    void followTrayOwner();
    bool handleTrayHostEvent(xcb_generic_event_t* event);

    ~Impl();
};

}  // namespace tarno
