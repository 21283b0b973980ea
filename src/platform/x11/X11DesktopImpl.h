// The X11 desktop's private state, shared by the files that each serve one concern of it.
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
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

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include "platform/qt/TrayStatusItem.h"
#include "platform/x11/InstanceRequests.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Refresh.h"
#include "platform/x11/XkbKeyboard.h"

namespace tarno {

namespace x11 {

using Clock = std::chrono::steady_clock;

inline std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Process identifiers the desktop makes up for windows that do not give theirs: above every real
// one (the kernel stays below 2^22), one per client leader, so all windows of a client share it.
constexpr pid_type SyntheticPidBase = 0x40000000;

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

// What TARNO and its keeper process share: whether TARNO holds a grab (the keeper sleeps on it
// while not), when its watchdog last ran, and a resource of each of its connections.
struct KeeperPage {
    std::atomic<std::int64_t> alive{0};
    std::atomic<std::uint32_t> grabbed{0};
    std::atomic<std::uint32_t> resource{0};
    std::atomic<std::uint32_t> qtResource{0};
};

}  // namespace x11

using namespace x11;

struct X11Desktop::Impl {
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = XCB_NONE;
    int screenNumber = 0;
    std::string connectionError;
    std::string displayName;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;

    // Atoms beyond EWMH's (those live in `ewmh`).
    struct Atoms {
        xcb_atom_t wmChangeState, wmState, wmClientLeader, gtkFrameExtents, xsettingsSelection, xsettingsSettings,
            instanceSelection, manager;
    } atoms{};
    // _GTK_WORKAREAS_D<n> by desktop number, interned when first needed.
    std::map<std::uint32_t, xcb_atom_t> gtkWorkAreaAtoms;
    xcb_atom_t gtkWorkAreasAtom(std::uint32_t desktop);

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
    std::map<xcb_keycode_t, KeyMeaning> heldKeys;  // with the meaning each had when pressed
    std::map<xcb_keycode_t, std::uint64_t> heldModifiers;
    bool heldKeysStale = false;  // a key map came, or a grab was taken: ask the server what is held
    void syncHeldKeys();
    // The master pointer and keyboard the core grab takes (0: any).
    std::uint16_t corePointer = 0;
    std::uint16_t coreKeyboard = 0;
    void readCoreDevices();
    bool leftButtonHeld = false;
    ClickCounter clicks;
    // The first motion after a left press is never merged away: the drag's first step records it.
    bool firstMotionAfterPress = false;
    // Where the event being handled happened (root coordinates), when it says.
    std::optional<std::pair<int, int>> eventPosition;
    std::int64_t lastRawMotionDelivery = 0;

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
    KeeperPage* keeper = nullptr;  // shared with the keeper process
    pid_t keeperPid = -1;
    std::unique_ptr<QSocketNotifier> keeperNotifier;  // its process descriptor: readable once it ended
    void startKeeper();
    void watchKeeper();
    void keeperEnded();
    // Qt's own connection, whose grabs (an open menu's) are TARNO's too.
    xcb_connection_t* qtConn = nullptr;
    std::atomic<bool> popupOpen{false};
    void setPopupOpen(bool open);
    bool holding() const { return keyboardGrabbed || pointerGrabbed || popupOpen; }
    void heldChanged();  // main thread: wakes the heartbeat, the watchdog and the keeper
    void startWatch();   // once Qt runs
    std::mutex watchdogMutex;
    std::condition_variable watchdogWake;
    bool watchdogStop = false;

    std::unique_ptr<JsonFileUserDefaults> defaults;
    std::unique_ptr<TrayStatusItem> statusItem;

    // --- Connection -------------------------------------------------------------------------
    void open();
    void internAtoms();
    void setUpInput();
    bool started = false;
    // The one place X errors go: those of windows that vanished are expected and stay silent;
    // any other is said once per request and error code.
    void reportError(const xcb_generic_error_t* error) const;
    void takeError(xcb_generic_error_t* error) const;  // frees it
    mutable std::set<std::pair<int, int>> reportedErrors;
    // TARNO_X11_TRACE=1: every window request and what was learnt from it, on standard error.
    bool tracing = false;
    // Waits (up to `timeoutMs`) for the connection to have something to read; false on timeout.
    bool waitReadable(int timeoutMs) const;

    // --- Properties -------------------------------------------------------------------------
    xcb_get_property_cookie_t askProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
        return xcb_get_property(conn, 0, window, property, type, 0, 4096);
    }
    std::optional<std::vector<std::uint32_t>> takeCardinals(xcb_get_property_cookie_t cookie) const;
    std::optional<std::vector<std::uint32_t>> cardinals(xcb_window_t window, xcb_atom_t property,
                                                        xcb_atom_t type) const;
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property) const;
    // What the window manager is and supports, kept until the root says it changed.
    struct WindowManager {
        bool known = false;
        std::optional<xcb_window_t> check;  // its _NET_SUPPORTING_WM_CHECK window
        std::vector<xcb_atom_t> supported;
        std::vector<xcb_window_t> virtualRoots;
        bool listsFrameExtents = false;
        bool listsMoveResize = false;
    } wm;
    const WindowManager& windowManager();
    bool wmSupports(xcb_atom_t atom) {
        const auto& supported = windowManager().supported;
        return std::find(supported.begin(), supported.end(), atom) != supported.end();
    }
    std::optional<xcb_window_t> supportingWmWindow() { return windowManager().check; }
    // Waits for an EWMH window manager to come up (start-up at login); true once one runs.
    bool waitForWindowManager(int timeoutMs);
    bool waitedForWindowManager = false;

    // How this window manager takes requests, learnt from what it did with them.
    struct WriteHabits {
        bool moveResizeIgnored = false;   // _NET_MOVERESIZE_WINDOW does nothing here
        bool moveResizeHonoured = false;  // it was seen moving a window
        PositionConvention netConvention = PositionConvention::FrameOrigin;
        PositionConvention configureConvention = PositionConvention::FrameOrigin;
        bool netConventionKnown = false;
        bool configureConventionKnown = false;
        // Iconifying: seen done, or seen ignored (said once on standard error, until seen done).
        bool iconifies = false;
        bool iconifyIgnored = false;
    } habits;

    // --- Screens ----------------------------------------------------------------------------
    struct ScreenState {
        bool monitorsKnown = false;
        std::vector<RootRect> monitors;  // primary first
        bool freeKnown = false;
        std::vector<RootRect> free;  // per monitor, the part panels leave free
        int rootWidth = 0;
        int rootHeight = 0;
        // Clients whose struts are followed.
        bool clientsKnown = false;
        std::map<xcb_window_t, std::optional<Strut>> struts;
        // RandR's monitors as last read, and a question about them asked at arming, answered by the
        // time a snap reads the screens: the server announces no monitor added or deleted alone.
        std::vector<RootRect> randrMonitors;
        std::optional<xcb_randr_get_monitors_cookie_t> monitorsCheck;
    } screenState;
    void askMonitorsAgain();
    void takeMonitorsAnswer();
    // The free part of the monitor holding a target, read again where the target lies on none.
    RootRect freeAreaFor(const RootRect& target);
    // What each monitor shows and how often, for a drag's pace; read again after RandR's notices.
    std::vector<ScanOut> scanOuts;
    bool scanOutsKnown = false;
    void readScanOuts();
    std::int64_t dragMoveInterval(const RootRect& window);
    void ensureMonitors();
    void ensureFreeAreas();
    std::vector<RootRect> readMonitors();
    RootRect primaryRect() {
        ensureMonitors();
        return screenState.monitors.empty() ? RootRect{} : screenState.monitors.front();
    }
    Point toScreen(int rootX, int rootY, const RootRect& primary) const {
        return {double(rootX - primary.x), double(primary.y + primary.height - rootY)};
    }

    // --- Windows ----------------------------------------------------------------------------
    // What is known of a window TARNO touched or is about to touch, kept current by its events.
    struct QueuedFrame {
        std::optional<std::pair<int, int>> position;  // visible top-left
        std::optional<std::pair<int, int>> size;      // visible size
        // Where the window was taken to be when the position was first queued: a move held back
        // goes along with one the window manager makes meanwhile.
        std::optional<std::pair<int, int>> from;
    };
    struct PendingValue {
        int a = 0;
        int b = 0;
        std::int64_t time = 0;
    };
    struct WindowRecord {
        bool known = false;  // geometry and properties read; false: read them before use
        xcb_window_t parent = XCB_NONE;
        xcb_window_t frame = XCB_NONE;  // the ancestor just below the root (the window itself when not framed)
        RootRect frameRect;             // the frame's outer rectangle
        int frameBorder = 0;
        RootRect clientRect;  // the window's outer rectangle (border included)
        int border = 0;
        // Where the inside of each one's parent lies: a window's events give it relative to that.
        std::pair<int, int> frameParentOrigin;
        std::pair<int, int> clientParentOrigin;
        std::optional<Extents> netExtents;  // _NET_FRAME_EXTENTS, where set
        Extents shadow;                     // _GTK_FRAME_EXTENTS
        std::vector<xcb_atom_t> netState;
        std::optional<std::uint32_t> wmState;
        std::optional<pid_type> pid;
        // A desktop, dock, splash, notification, tooltip or menu: never moved, sized or iconified.
        bool fixedKind = false;
        SizeHints sizeHints;            // WM_NORMAL_HINTS
        std::int64_t iconifyAsked = 0;  // when a WM_CHANGE_STATE went out still unanswered
        bool propertiesStale = false;   // a property changed: read them again before use
        // Moves and sizes asked for and not yet seen done, so that a drag goes on from where it
        // asked the window to be, and a move sent after a resize carries the new size.
        std::optional<PendingValue> pendingPosition;  // visible top-left
        // Where the pending moves started and every place they asked for: a window seen anywhere
        // else was moved by someone else, and the pending move is forgotten.
        std::vector<std::pair<int, int>> ownPositions;
        std::optional<PendingValue> pendingClientSize;
        std::int64_t lastDragMove = 0;  // when the last move of a drag was sent
        // The last write, to check how it landed and to send again when the decorations change.
        struct Write {
            std::optional<std::pair<int, int>> position;  // visible top-left asked for
            std::optional<std::pair<int, int>> size;      // visible size asked for
            RootRect before;
            Extents decorations;
            bool viaMoveResize = false;
            PositionConvention convention = PositionConvention::FrameOrigin;
            std::int64_t time = 0;
            bool settled = false;
        };
        std::optional<Write> lastWrite;
        bool rewritePending = false;  // the decorations changed right after the last write
        // A write held back until the window manager lets go of the maximized state.
        std::optional<QueuedFrame> deferred;
        std::int64_t deferredSince = 0;
    };
    std::map<xcb_window_t, WindowRecord> windows;
    std::map<xcb_window_t, xcb_window_t> frameOwners;  // frame -> its client
    std::map<xcb_window_t, std::uint32_t> selectedMasks;
    void selectEvents(xcb_window_t window, std::uint32_t mask);  // adds to what is selected
    void setEvents(xcb_window_t window, std::uint32_t mask);     // exactly these
    // Reads what is not known yet of these windows, all requests first; drops the ones gone.
    void fetchWindows(const std::vector<xcb_window_t>& list);
    WindowRecord* record(xcb_window_t window);  // known, or nullptr when the window is gone
    Extents decorationsOf(const WindowRecord& r);
    RootRect visibleOf(const WindowRecord& r) { return visibleFrameOf(r.clientRect, decorationsOf(r), r.shadow); }
    void windowConfigured(const xcb_configure_notify_event_t* event);
    void askedPosition(xcb_window_t window, WindowRecord& r, int x, int y);  // before queueFrame
    void positionSeen(xcb_window_t window, WindowRecord& r);
    void windowPropertyChanged(xcb_window_t window, xcb_atom_t atom);
    void windowReparented(xcb_window_t window);
    void windowGone(xcb_window_t window);
    bool isRootLike(xcb_window_t window);  // the root or a virtual root
    void checkWrite(xcb_window_t window, WindowRecord& r, bool deadlinePassed);

    // The active window, kept from the root's property.
    bool activeKnown = false;
    std::optional<xcb_window_t> active;
    std::optional<xcb_window_t> activeWindow();
    std::optional<pid_type> pidOfWindow(xcb_window_t window);
    std::optional<RootRect> frameOf(xcb_window_t window);
    std::optional<bool> isMinimized(xcb_window_t window);
    bool isMinimized(const WindowRecord& r) const;
    bool isFixedKind(const std::vector<std::uint32_t>& types) const;  // of _NET_WM_WINDOW_TYPE's atoms
    bool heldMaximized(const WindowRecord& r) const;
    void requestFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                      std::optional<std::pair<int, int>> size);
    void sendFrame(xcb_window_t window, WindowRecord& r, std::optional<std::pair<int, int>> position,
                   std::optional<std::pair<int, int>> size, std::optional<Extents> decorations = std::nullopt);
    // Writes of one event's handling are sent together, as one move-and-resize per window: the
    // system sets size, position and size again, and three requests would make the window
    // manager (and the server) do the work three times.
    std::map<xcb_window_t, QueuedFrame> queuedFrames;
    void queueFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                    std::optional<std::pair<int, int>> size);
    // Paced: during a drag, a window's moves go out at most once a frame of its monitor, the newest
    // position each time; the ones held back wait in queuedFrames (where reads see them) for the
    // next event or for heldFramesTimer. Otherwise everything queued goes out now.
    enum class Pacing { Now, Paced };
    void flushFrames(Pacing pacing = Pacing::Now);
    std::vector<std::pair<xcb_window_t, QueuedFrame>> sendingFrames;  // kept for its room
    QTimer* heldFramesTimer = nullptr;  // single-shot; left to the process end like the notifier
    bool exists(xcb_window_t window) { return record(window) != nullptr; }
    void activate(xcb_window_t window);
    void minimize(xcb_window_t window);
    void checkIconified(WindowRecord& r, bool deadlinePassed);
    void checkIconifyingAt(std::int64_t delayMs);  // then, and on until no request waits
    std::optional<xcb_window_t> focusedWindowOf(pid_type pid);
    // Reads ahead, off the hot path, what the next action will need.
    void prefetch();

    // --- Input ------------------------------------------------------------------------------
    // From the socket, or only what waits in the queue already (replies read elsewhere leave
    // events there without waking the socket).
    enum class Reading { Socket, QueuedOnly };
    void processEvents(Reading reading = Reading::Socket);
    std::vector<xcb_generic_event_t*> eventBatch;  // processEvents' own, kept for its room
    void handle(xcb_generic_event_t* event);
    void handleKey(xcb_keycode_t keycode, bool press, bool repeatFlag);
    void handleButton(int button, bool press, std::int64_t time, int rootX, int rootY);
    void handleMotion(int rootX, int rootY, bool leftHeld);
    void handleRawMotion();
    void selectRawEvents(bool motion);
    void updateRawMotion();
    bool rawMotionSelected = false;
    void deliver(Event event);
    void deliverToMonitors(const Event& event);
    void deliverTimeoutNotice();
    // The desktop's double-click time, kept from its XSETTINGS manager, whose changes (a new
    // value, a new manager, none) are followed by their events.
    std::int64_t doubleClickMs = 0;
    xcb_window_t xsettingsOwner = XCB_NONE;
    void followXSettings();
    bool handleXSettingsEvent(const xcb_generic_event_t* event);
    std::int64_t doubleClickTime() const { return doubleClickMs; }
    std::pair<int, int> pointerRoot();
    bool monitorsWant(EventType type) const;

    // --- The grab ---------------------------------------------------------------------------
    void updateGrab();
    void tryGrab();  // one attempt now, more from the event loop while retries are left
    int grabRetriesLeft = 0;
    void grabOnce();     // under grabMutex
    void releaseGrab();  // takes grabMutex
    void watchdogLoop();

    // --- The instance and the tray host (X11Instance.cpp, X11TrayHost.cpp) -----------------
    xcb_atom_t requestAtom = XCB_NONE;
    std::function<InstanceAnswer(InstanceRequest, bool)> instanceRequestHandler;
    RequestGate instanceRequests;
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
