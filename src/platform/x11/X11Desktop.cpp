#include "platform/x11/X11Desktop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinerama.h>
#include <xcb/xinput.h>
// xkb.h names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "platform/Menu.h"
#include "platform/x11/X11Keys.h"

#if __has_include("platform/x11/TrayStatusItem.h")
#include "platform/x11/TrayStatusItem.h"
#define TARNO_HAVE_TRAY_STATUS_ITEM 1
#endif

namespace tarno {

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t nowMs() {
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
constexpr std::int64_t DefaultDoubleClickMs = 400;
constexpr int DoubleClickDistance = 4;
constexpr std::int64_t WatchdogLimitMs = 1000;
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

// Start-up takes its no-button path with this one: there is nowhere to show an icon.
class ButtonlessStatusItem : public StatusItem {
public:
    StatusButton* button() override { return nullptr; }
    void setMenu(Menu* menu) override { menu_ = menu; }
    Menu* menu() const override { return menu_; }

private:
    Menu* menu_ = nullptr;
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

}  // namespace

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
    int keyboardGroup = 0;  // the layout in use, as XKB numbers it
    std::uint32_t keysymOf(xcb_keycode_t keycode) const;
    xcb_key_symbols_t* keysyms = nullptr;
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
    std::unique_ptr<StatusItem> statusItem;

    // --- Connection -------------------------------------------------------------------------
    void open();
    xcb_atom_t intern(const char* name) const;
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

    ~Impl();
};

// ------------------------------------------------------------------------------------------------
// Connection

void X11Desktop::Impl::open() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (wayland && *wayland)
            connectionError =
                "tarno: this Wayland session offers no X11 display (DISPLAY is not set); "
                "TARNO needs an X11 desktop";
        else
            connectionError = "tarno: no X display: DISPLAY is not set";
        return;
    }
    displayName = display;
    conn = xcb_connect(display, &screenNumber);
    if (!conn || xcb_connection_has_error(conn)) {
        connectionError = "tarno: cannot open the X display \"" + displayName + "\"";
        if (conn) xcb_disconnect(conn);
        conn = nullptr;
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(conn);
    auto it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        connectionError = "tarno: the X display \"" + displayName + "\" has no screen " + std::to_string(screenNumber);
        xcb_disconnect(conn);
        conn = nullptr;
        return;
    }
    root = it.data->root;

    atoms.netActiveWindow = intern("_NET_ACTIVE_WINDOW");
    atoms.netWmPid = intern("_NET_WM_PID");
    atoms.netFrameExtents = intern("_NET_FRAME_EXTENTS");
    atoms.netMoveResizeWindow = intern("_NET_MOVERESIZE_WINDOW");
    atoms.netWmState = intern("_NET_WM_STATE");
    atoms.netWmStateHidden = intern("_NET_WM_STATE_HIDDEN");
    atoms.netWmStateMaximizedVert = intern("_NET_WM_STATE_MAXIMIZED_VERT");
    atoms.netWmStateMaximizedHorz = intern("_NET_WM_STATE_MAXIMIZED_HORZ");
    atoms.netWmStateFullscreen = intern("_NET_WM_STATE_FULLSCREEN");
    atoms.netSupported = intern("_NET_SUPPORTED");
    atoms.netSupportingWmCheck = intern("_NET_SUPPORTING_WM_CHECK");
    atoms.netClientListStacking = intern("_NET_CLIENT_LIST_STACKING");
    atoms.netClientList = intern("_NET_CLIENT_LIST");
    atoms.wmChangeState = intern("WM_CHANGE_STATE");
    atoms.wmState = intern("WM_STATE");
    atoms.wmClientLeader = intern("WM_CLIENT_LEADER");
    atoms.wmHints = XCB_ATOM_WM_HINTS;
    atoms.xsettingsSelection = intern(("_XSETTINGS_S" + std::to_string(screenNumber)).c_str());
    atoms.xsettingsSettings = intern("_XSETTINGS_SETTINGS");
    atoms.instanceSelection = intern(("_TARNO_INSTANCE_S" + std::to_string(screenNumber)).c_str());

    // XInput 2.2: the version this process speaks decides how raw events and grabs meet.
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_input_id); ext && ext->present) {
        xiOpcode = ext->major_opcode;
        Reply<xcb_input_xi_query_version_reply_t> version(
            xcb_input_xi_query_version_reply(conn, xcb_input_xi_query_version(conn, 2, 2), nullptr));
        if (version) {
            xiMajor = version->major_version;
            xiMinor = version->minor_version;
        }
    }
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_randr_id); ext && ext->present) {
        Reply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(conn, xcb_randr_query_version(conn, 1, 5), nullptr));
        haveRandr = version != nullptr;
        randr15 = version && (version->major_version > 1 || version->minor_version >= 5);
        randrEventBase = ext->first_event;
    }
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_xinerama_id); ext && ext->present) haveXinerama = true;
    keysyms = xcb_key_symbols_alloc(conn);
}

xcb_atom_t X11Desktop::Impl::intern(const char* name) const {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

void X11Desktop::Impl::setUpInput() {
    if (xiOpcode && (xiMajor > 2 || (xiMajor == 2 && xiMinor >= 2))) {
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } mask{};
        mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
        mask.head.mask_len = 1;
        mask.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                    XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
        xcb_input_xi_select_events(conn, root, 1, &mask.head);
    }
    // Held keys repeat as presses alone while the keyboard is grabbed.
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_xkb_id); ext && ext->present) {
        Reply<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
            conn, xcb_xkb_use_extension(conn, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
        if (use && use->supported) {
            const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
            std::free(xcb_xkb_per_client_flags_reply(
                conn, xcb_xkb_per_client_flags(conn, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
            // The layout in use (its group) decides which symbol a key gives.
            xkbEventBase = ext->first_event;
            // A client of XKB hears of a new key map through XKB, not through the core notice.
            const std::uint16_t events = XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY;
            xcb_xkb_select_events(conn, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0xff, 0xff, nullptr);
            Reply<xcb_xkb_get_state_reply_t> current(
                xcb_xkb_get_state_reply(conn, xcb_xkb_get_state(conn, XCB_XKB_ID_USE_CORE_KBD), nullptr));
            if (current) keyboardGroup = current->group;
        }
    }
    // Root properties tell when the window manager changes (what it supports is kept meanwhile).
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &rootEvents);
    if (haveRandr)
        xcb_randr_select_input(conn, root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    xcb_flush(conn);
}

X11Desktop::Impl::~Impl() {
    {
        std::lock_guard lock(watchdogMutex);
        watchdogStop = true;
    }
    watchdogWake.notify_all();
    if (watchdog.joinable()) watchdog.join();
    // The Qt objects may outlive the application object at exit; they are left to the process end.
    (void)notifier.release();
    (void)heartbeatTimer.release();
    if (keysyms) xcb_key_symbols_free(keysyms);
    if (conn) xcb_disconnect(conn);
}

// ------------------------------------------------------------------------------------------------
// Properties

std::optional<std::vector<std::uint32_t>> X11Desktop::Impl::cardinals(xcb_window_t window, xcb_atom_t property,
                                                                      xcb_atom_t type) const {
    return takeCardinals(askProperty(window, property, type));
}

std::optional<std::vector<std::uint32_t>> X11Desktop::Impl::takeCardinals(xcb_get_property_cookie_t cookie) const {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn, cookie, &error));
    std::free(error);
    if (!reply || reply->format != 32 || reply->type == XCB_NONE) return std::nullopt;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(data, data + count);
}

std::optional<xcb_window_t> X11Desktop::Impl::windowProperty(xcb_window_t window, xcb_atom_t property) const {
    auto values = cardinals(window, property, XCB_ATOM_WINDOW);
    if (!values || values->empty() || (*values)[0] == XCB_NONE) return std::nullopt;
    return (*values)[0];
}

bool X11Desktop::Impl::wmSupports(xcb_atom_t atom) const {
    auto supported = started ? supportedCache : std::nullopt;
    if (!supported) {
        supported = cardinals(root, atoms.netSupported, XCB_ATOM_ATOM);
        if (!supported) return false;
        if (started) supportedCache = supported;
    }
    for (auto a : *supported)
        if (a == atom) return true;
    return false;
}

std::optional<xcb_window_t> X11Desktop::Impl::supportingWmWindow() const {
    auto check = windowProperty(root, atoms.netSupportingWmCheck);
    if (!check) return std::nullopt;
    auto self = windowProperty(*check, atoms.netSupportingWmCheck);
    if (!self || *self != *check) return std::nullopt;  // a stale property left by a window manager gone
    return check;
}

// ------------------------------------------------------------------------------------------------
// Screens

std::vector<RootRect> X11Desktop::Impl::monitorRects() const {
    std::vector<RootRect> rects;
    int primaryIndex = 0;
    std::optional<xcb_randr_get_monitors_cookie_t> monitorsCookie;
    if (randr15) monitorsCookie = xcb_randr_get_monitors(conn, root, 1);
    std::optional<xcb_xinerama_is_active_cookie_t> xineramaCookie;
    if (haveXinerama) xineramaCookie = xcb_xinerama_is_active(conn);
    if (monitorsCookie) {
        Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(conn, *monitorsCookie, nullptr));
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                if (it.data->width == 0 || it.data->height == 0) continue;
                if (it.data->primary) primaryIndex = int(rects.size());
                rects.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
            }
        }
    }
    if (xineramaCookie && rects.size() > 1) xcb_discard_reply(conn, xineramaCookie->sequence);
    if (xineramaCookie && rects.size() <= 1) {
        // Servers that lay several heads out without RandR (Xephyr, nested servers) tell them through
        // Xinerama; the first head counts as the primary one.
        Reply<xcb_xinerama_is_active_reply_t> active(xcb_xinerama_is_active_reply(conn, *xineramaCookie, nullptr));
        if (active && active->state) {
            Reply<xcb_xinerama_query_screens_reply_t> heads(
                xcb_xinerama_query_screens_reply(conn, xcb_xinerama_query_screens(conn), nullptr));
            if (heads && xcb_xinerama_query_screens_screen_info_length(heads.get()) > 1) {
                rects.clear();
                primaryIndex = 0;
                for (auto it = xcb_xinerama_query_screens_screen_info_iterator(heads.get()); it.rem;
                     xcb_xinerama_screen_info_next(&it))
                    rects.push_back({it.data->x_org, it.data->y_org, it.data->width, it.data->height});
            }
        }
    }
    if (rects.empty()) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, root), &error));
        std::free(error);
        if (geometry) rects.push_back({0, 0, geometry->width, geometry->height});
    }
    if (primaryIndex > 0 && primaryIndex < int(rects.size())) {
        RootRect primary = rects[std::size_t(primaryIndex)];
        rects.erase(rects.begin() + primaryIndex);
        rects.insert(rects.begin(), primary);
    }
    return rects;
}

RootRect X11Desktop::Impl::primaryRect() const {
    auto rects = monitorRects();
    return rects.empty() ? RootRect{} : rects.front();
}

// The primary monitor for turning coordinates, read again after the monitors change.
RootRect X11Desktop::Impl::cachedPrimary() {
    if (!started || !primaryCacheValid) {
        primaryCache = primaryRect();
        primaryCacheValid = started;
    }
    return primaryCache;
}

// ------------------------------------------------------------------------------------------------
// Windows

std::optional<xcb_window_t> X11Desktop::Impl::activeWindow() const {
    if (caching && cache.active) return *cache.active;
    auto active = windowProperty(root, atoms.netActiveWindow);
    if (caching) cache.active = active;
    return active;
}

std::optional<pid_type> X11Desktop::Impl::pidOfWindow(xcb_window_t window) const {
    if (caching)
        if (auto known = cache.pids.find(window); known != cache.pids.end()) return known->second;
    auto pidCookie = askProperty(window, atoms.netWmPid, XCB_ATOM_CARDINAL);
    auto leaderCookie = askProperty(window, atoms.wmClientLeader, XCB_ATOM_WINDOW);
    auto hintsCookie = askProperty(window, atoms.wmHints, atoms.wmHints);
    auto geometryCookie = xcb_get_geometry(conn, window);
    auto pid = takeCardinals(pidCookie);
    auto leaderValue = takeCardinals(leaderCookie);
    auto hints = takeCardinals(hintsCookie);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, &error));
    std::free(error);
    std::optional<pid_type> result;
    if (!geometry) {
        result = std::nullopt;  // the window is gone
    } else if (pid && !pid->empty() && (*pid)[0] > 0) {
        result = pid_type((*pid)[0]);
    } else {
        // No process identifier: one per application all the same, from the client leader or the group.
        xcb_window_t leader = window;
        if (leaderValue && !leaderValue->empty() && (*leaderValue)[0] != XCB_NONE)
            leader = (*leaderValue)[0];
        else if (hints && hints->size() >= 9 && ((*hints)[0] & (1u << 6)) && (*hints)[8] != XCB_NONE)
            leader = (*hints)[8];
        result = pid_type(SyntheticPidBase | (leader & 0x3FFFFFFFu));
    }
    if (caching) cache.pids[window] = result;
    return result;
}

std::optional<RootRect> X11Desktop::Impl::frameOf(xcb_window_t window) const {
    if (caching)
        if (auto known = cache.frames.find(window); known != cache.frames.end()) return known->second;
    xcb_generic_error_t* error = nullptr;
    auto geometryCookie = xcb_get_geometry(conn, window);
    auto translateCookie = xcb_translate_coordinates(conn, window, root, 0, 0);
    auto extentsCookie = askProperty(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, &error));
    std::free(error);
    error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> translated(xcb_translate_coordinates_reply(conn, translateCookie, &error));
    std::free(error);
    auto extents = takeCardinals(extentsCookie);
    if (!geometry || !translated) return std::nullopt;
    if (caching) cache.alive.insert(window);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (extents && extents->size() >= 4) {
        left = int((*extents)[0]);
        right = int((*extents)[1]);
        top = int((*extents)[2]);
        bottom = int((*extents)[3]);
    }
    const int border = geometry->border_width;
    const RootRect frame{translated->dst_x - border - left, translated->dst_y - border - top,
                         geometry->width + 2 * border + left + right, geometry->height + 2 * border + top + bottom};
    if (caching) cache.frames[window] = frame;
    return frame;
}

std::optional<bool> X11Desktop::Impl::isMinimized(xcb_window_t window) const {
    if (auto states = cardinals(window, atoms.netWmState, XCB_ATOM_ATOM)) {
        for (auto s : *states)
            if (s == atoms.netWmStateHidden) return true;
    }
    if (auto state = cardinals(window, atoms.wmState, atoms.wmState); state && !state->empty())
        return (*state)[0] == IconicState;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), &error));
    std::free(error);
    if (!geometry) return std::nullopt;
    return false;
}

void X11Desktop::Impl::sendRootMessage(xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < 5; ++i) message.data.data32[i] = data[i];
    xcb_send_event(conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

bool X11Desktop::Impl::heldMaximized(xcb_window_t window) const {
    auto states = cardinals(window, atoms.netWmState, XCB_ATOM_ATOM);
    if (!states) return false;
    return std::any_of(states->begin(), states->end(), [&](xcb_atom_t s) {
        return s == atoms.netWmStateMaximizedVert || s == atoms.netWmStateMaximizedHorz ||
               s == atoms.netWmStateFullscreen;
    });
}

bool X11Desktop::Impl::releaseMaximizedState(xcb_window_t window,
                                             const std::optional<std::vector<std::uint32_t>>& states) {
    if (!states) return false;
    bool vert = false, horz = false, full = false;
    for (auto s : *states) {
        vert = vert || s == atoms.netWmStateMaximizedVert;
        horz = horz || s == atoms.netWmStateMaximizedHorz;
        full = full || s == atoms.netWmStateFullscreen;
    }
    constexpr std::uint32_t remove = 0, sourceUser = 2;
    if (full) sendRootMessage(window, atoms.netWmState, {remove, atoms.netWmStateFullscreen, 0, sourceUser, 0});
    if (vert || horz)
        sendRootMessage(window, atoms.netWmState,
                        {remove, atoms.netWmStateMaximizedVert, atoms.netWmStateMaximizedHorz, sourceUser, 0});
    if (!vert && !horz && !full) return false;
    xcb_flush(conn);
    // The frame of a maximized window differs (no side borders): wait, briefly, until the window
    // manager has let go, so the new frame is computed from the frame the window will have.
    const std::int64_t deadline = nowMs() + 250;
    while (heldMaximized(window) && nowMs() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Its frame extents follow the state; a moment more for them to change, where they do.
    const auto before = cardinals(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    const std::int64_t extentsDeadline = nowMs() + 60;
    while (nowMs() < extentsDeadline && cardinals(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL) == before)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

void X11Desktop::Impl::requestFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                                    std::optional<std::pair<int, int>> size) {
    for (auto* pending : {&pendingMoves, &pendingSizes})
        std::erase_if(*pending, [](const auto& entry) { return nowMs() - entry.second.time > PendingMoveLifetimeMs; });
    auto stateCookie = askProperty(window, atoms.netWmState, XCB_ATOM_ATOM);
    auto extentsCookie = askProperty(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    const auto states = takeCardinals(stateCookie);
    auto extents = takeCardinals(extentsCookie);
    if (releaseMaximizedState(window, states)) extents = cardinals(window, atoms.netFrameExtents, XCB_ATOM_CARDINAL);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (extents && extents->size() >= 4) {
        left = int((*extents)[0]);
        right = int((*extents)[1]);
        top = int((*extents)[2]);
        bottom = int((*extents)[3]);
    }
    int clientWidth = 1, clientHeight = 1;
    if (size) {
        clientWidth = std::max(1, size->first - left - right);
        clientHeight = std::max(1, size->second - top - bottom);
        pendingSizes[window] = {clientWidth, clientHeight, nowMs()};
    } else if (auto pending = pendingSizes.find(window);
               pending != pendingSizes.end() && nowMs() - pending->second.time <= PendingMoveLifetimeMs) {
        clientWidth = pending->second.x;
        clientHeight = pending->second.y;
    } else {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), &error));
        std::free(error);
        if (!geometry) return;
        clientWidth = geometry->width;
        clientHeight = geometry->height;
    }
    if (wmSupports(atoms.netMoveResizeWindow)) {
        // North-west gravity: the position is where the frame's top-left corner goes.
        std::uint32_t flags = 1u | (2u << 12);
        if (position) flags |= (1u << 8) | (1u << 9);
        // A move carries the size as well: some window managers (fluxbox) take a missing size from
        // the frame and grow the window by its decorations.
        flags |= (1u << 10) | (1u << 11);
        sendRootMessage(
            window, atoms.netMoveResizeWindow,
            {flags, position ? std::uint32_t(position->first) : 0u, position ? std::uint32_t(position->second) : 0u,
             std::uint32_t(clientWidth), std::uint32_t(clientHeight)});
    } else {
        std::uint16_t mask = 0;
        std::vector<std::uint32_t> values;
        if (position) {
            mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
            values.push_back(std::uint32_t(position->first));
            values.push_back(std::uint32_t(position->second));
        }
        if (size) {
            mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
            values.push_back(std::uint32_t(clientWidth));
            values.push_back(std::uint32_t(clientHeight));
        }
        xcb_configure_window(conn, window, mask, values.data());
    }
    xcb_flush(conn);
}

void X11Desktop::Impl::queueFrame(xcb_window_t window, std::optional<std::pair<int, int>> position,
                                  std::optional<std::pair<int, int>> size) {
    cache.frames.erase(window);
    QueuedFrame& queued = queuedFrames[window];
    if (position) queued.position = position;
    if (size) queued.size = size;
    if (!dispatching) flushFrames();
}

void X11Desktop::Impl::flushFrames() {
    if (queuedFrames.empty()) return;
    auto queued = std::move(queuedFrames);
    queuedFrames.clear();
    for (const auto& [window, frame] : queued) requestFrame(window, frame.position, frame.size);
}

void X11Desktop::Impl::activate(xcb_window_t window) {
    constexpr std::uint32_t sourceUser = 2;
    sendRootMessage(window, atoms.netActiveWindow, {sourceUser, XCB_CURRENT_TIME, activeWindow().value_or(0), 0, 0});
    cache.frames.erase(window);
    cache.active.reset();
    xcb_flush(conn);
}

std::optional<xcb_window_t> X11Desktop::Impl::focusedWindowOf(pid_type pid) const {
    if (auto active = activeWindow(); active && pidOfWindow(*active) == pid) return active;
    auto stacking = cardinals(root, atoms.netClientListStacking, XCB_ATOM_WINDOW);
    if (!stacking) stacking = cardinals(root, atoms.netClientList, XCB_ATOM_WINDOW);
    if (!stacking) return std::nullopt;
    for (auto it = stacking->rbegin(); it != stacking->rend(); ++it) {
        if (pidOfWindow(*it) == pid && isMinimized(*it) == false) return *it;
    }
    return std::nullopt;
}

// ------------------------------------------------------------------------------------------------
// Input

Point X11Desktop::Impl::pointerRoot(bool* ok) const {
    Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(conn, xcb_query_pointer(conn, root), nullptr));
    if (ok) *ok = pointer != nullptr;
    if (!pointer) return {};
    return {double(pointer->root_x), double(pointer->root_y)};
}

std::int64_t X11Desktop::Impl::doubleClickTime() const {
    // The desktop's own setting, when a settings manager publishes one.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, atoms.xsettingsSelection), &error));
    std::free(error);
    if (!owner || owner->owner == XCB_NONE) return DefaultDoubleClickMs;
    error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, owner->owner, atoms.xsettingsSettings, atoms.xsettingsSettings, 0, 65536),
        &error));
    std::free(error);
    if (!reply || reply->format != 8) return DefaultDoubleClickMs;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const std::size_t length = std::size_t(xcb_get_property_value_length(reply.get()));
    if (length < 12) return DefaultDoubleClickMs;
    const bool bigEndian = data[0] == 1;
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (data[at] << 8) | data[at + 1] : data[at] | (data[at + 1] << 8);
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3]
                         : data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (std::uint32_t(data[at + 3]) << 24);
    };
    auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    const std::uint32_t count = u32(8);
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < count && at + 8 <= length; ++i) {
        const std::uint8_t type = data[at];
        const std::size_t nameLength = u16(at + 2);
        const std::size_t nameAt = at + 4;
        at = nameAt + padded(nameLength) + 4;  // the name, then the serial of its last change
        if (at > length) break;
        const std::string name(reinterpret_cast<const char*>(data + nameAt), std::min(nameLength, length - nameAt));
        if (type == 0) {  // integer
            if (at + 4 > length) break;
            const std::int32_t value = std::int32_t(u32(at));
            if (name == "Net/DoubleClickTime" && value > 0) return value;
            at += 4;
        } else if (type == 1) {  // string
            if (at + 4 > length) break;
            at += 4 + padded(u32(at));
        } else if (type == 2) {  // colour
            at += 8;
        } else {
            break;
        }
    }
    return DefaultDoubleClickMs;
}

void X11Desktop::Impl::processEvents() {
    if (dispatching || !conn) return;
    dispatching = true;
    heartbeat = nowMs();
    if (timeoutNoticePending.exchange(false)) deliverTimeoutNotice();
    std::vector<xcb_generic_event_t*> batch;
    for (;;) {
        batch.clear();
        while (auto* event = xcb_poll_for_event(conn)) batch.push_back(event);
        if (batch.empty()) break;
        auto isMotion = [this](const xcb_generic_event_t* e) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_MOTION_NOTIFY) return true;
            if (type == XCB_GE_GENERIC) {
                const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
                return ge->extension == xiOpcode && ge->event_type == XCB_INPUT_RAW_MOTION;
            }
            return false;
        };
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Only the newest of consecutive pointer moves is delivered.
            const bool superseded = i + 1 < batch.size() && isMotion(batch[i]) && isMotion(batch[i + 1]) &&
                                    (batch[i]->response_type & 0x7f) == (batch[i + 1]->response_type & 0x7f);
            if (!superseded) {
                // Answering events is being alive, also through a long stream of them.
                heartbeat = nowMs();
                if (timeoutNoticePending.exchange(false)) deliverTimeoutNotice();
                cache = {};
                caching = true;
                handle(batch[i]);
                flushFrames();
                caching = false;
                cache = {};
            }
            std::free(batch[i]);
        }
    }
    dispatching = false;
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "tarno: the X display \"%s\" closed the connection\n", displayName.c_str());
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

void X11Desktop::Impl::handle(xcb_generic_event_t* event) {
    const int type = event->response_type & 0x7f;
    switch (type) {
        case 0:  // an error of a request on a window that vanished meanwhile: nothing to report
            return;
        case XCB_PROPERTY_NOTIFY: {
            auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->atom == atoms.netSupported || property->atom == atoms.netSupportingWmCheck)
                supportedCache.reset();
            return;
        }
        case XCB_MAPPING_NOTIFY:
            xcb_refresh_keyboard_mapping(keysyms, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
            return;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            handleKey(key->detail, type == XCB_KEY_PRESS, false);
            return;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
            handleButton(button->detail, type == XCB_BUTTON_PRESS, button->time, button->root_x, button->root_y);
            return;
        }
        case XCB_MOTION_NOTIFY: {
            auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
            handleMotion(motion->root_x, motion->root_y, (motion->state & XCB_BUTTON_MASK_1) != 0);
            return;
        }
        case XCB_GE_GENERIC: {
            auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(event);
            if (ge->extension != xiOpcode) return;
            auto* raw = reinterpret_cast<xcb_input_raw_key_press_event_t*>(event);
            const bool keyEvent =
                ge->event_type == XCB_INPUT_RAW_KEY_PRESS || ge->event_type == XCB_INPUT_RAW_KEY_RELEASE;
            {
                std::lock_guard lock(grabMutex);
                // While our grab held the device, the same input came to us as core events.
                if ((keyEvent ? keyboardSpans : pointerSpans).covers(raw->full_sequence)) return;
            }
            switch (ge->event_type) {
                case XCB_INPUT_RAW_KEY_PRESS:
                case XCB_INPUT_RAW_KEY_RELEASE:
                    handleKey(xcb_keycode_t(raw->detail), ge->event_type == XCB_INPUT_RAW_KEY_PRESS,
                              (raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0);
                    return;
                case XCB_INPUT_RAW_BUTTON_PRESS:
                case XCB_INPUT_RAW_BUTTON_RELEASE: {
                    const Point at = pointerRoot();
                    handleButton(int(raw->detail), ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS, raw->time, int(at.x),
                                 int(at.y));
                    return;
                }
                case XCB_INPUT_RAW_MOTION: {
                    const Point at = pointerRoot();
                    handleMotion(int(at.x), int(at.y), leftButtonHeld);
                    return;
                }
                default:
                    return;
            }
        }
        default:
            if (xkbEventBase && type == *xkbEventBase) {
                auto* xkb = reinterpret_cast<xcb_xkb_state_notify_event_t*>(event);
                if (xkb->xkbType == XCB_XKB_STATE_NOTIFY) {
                    keyboardGroup = xkb->group;
                } else if (xkb->xkbType == XCB_XKB_MAP_NOTIFY || xkb->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
                    xcb_key_symbols_free(keysyms);
                    keysyms = xcb_key_symbols_alloc(conn);
                }
                return;
            }
            if (haveRandr &&
                (type == randrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrEventBase + XCB_RANDR_NOTIFY))
                primaryCacheValid = false;
            return;
    }
}

// The symbol of the current layout; the first layout's where the current one leaves the key empty.
std::uint32_t X11Desktop::Impl::keysymOf(xcb_keycode_t keycode) const {
    if (keyboardGroup > 0)
        if (const std::uint32_t keysym = xcb_key_symbols_get_keysym(keysyms, keycode, 2 * keyboardGroup)) return keysym;
    return xcb_key_symbols_get_keysym(keysyms, keycode, 0);
}

void X11Desktop::Impl::handleKey(xcb_keycode_t keycode, bool press, bool repeatFlag) {
    const std::uint32_t keysym = keysymOf(keycode);
    const std::int64_t code = x11::keyCodeForKeysym(keysym);
    const bool wasHeld = heldKeys.count(keycode) != 0;
    // A release of a key that is not down changes nothing (input injectors send such releases).
    if (!press && !wasHeld) return;
    if (press)
        heldKeys.insert(keycode);
    else
        heldKeys.erase(keycode);

    if (const std::uint64_t flag = x11::modifierFlagForKeysym(keysym)) {
        if (press && wasHeld) return;  // a held modifier repeats: nothing changed
        if (press)
            heldModifiers[keycode] = flag;
        else
            heldModifiers.erase(keycode);
        Event event;
        event.type = EventType::FlagsChanged;
        event.keyCode = code;
        for (const auto& [key, bit] : heldModifiers) event.modifierFlags |= bit;
        deliver(event);
        return;
    }
    Event event;
    event.type = press ? EventType::KeyDown : EventType::KeyUp;
    event.keyCode = code;
    event.isRepeat = press && (wasHeld || repeatFlag);
    for (const auto& [key, bit] : heldModifiers) event.modifierFlags |= bit;
    deliver(event);
}

void X11Desktop::Impl::handleButton(int button, bool press, std::int64_t time, int rootX, int rootY) {
    if (button >= 4 && button <= 7) return;  // the wheel
    if (button == 1) leftButtonHeld = press;
    Event event;
    if (button == 1)
        event.type = press ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    else if (button == 3)
        event.type = press ? EventType::RightMouseDown : EventType::RightMouseUp;
    else
        event.type = press ? EventType::OtherMouseDown : static_cast<EventType>(26);
    if (press) {
        const bool continues = button == lastClickButton && time - lastClickTime <= doubleClickTime() &&
                               time >= lastClickTime && std::abs(rootX - lastClickX) <= DoubleClickDistance &&
                               std::abs(rootY - lastClickY) <= DoubleClickDistance;
        clickCount = continues ? clickCount + 1 : 1;
        lastClickButton = button;
        lastClickTime = time;
        lastClickX = rootX;
        lastClickY = rootY;
    }
    event.clickState = button == lastClickButton ? clickCount : 1;
    for (const auto& [key, bit] : heldModifiers) event.modifierFlags |= bit;
    event.location = toScreen(rootX, rootY, cachedPrimary());
    deliver(event);
}

void X11Desktop::Impl::handleMotion(int rootX, int rootY, bool leftHeld) {
    Event event;
    event.type = leftHeld ? EventType::LeftMouseDragged : EventType::MouseMoved;
    for (const auto& [key, bit] : heldModifiers) event.modifierFlags |= bit;
    event.location = toScreen(rootX, rootY, cachedPrimary());
    deliver(event);
}

void X11Desktop::Impl::deliver(Event event) {
    // An armed system whose grab could not be taken yet tries again at every input.
    if (captured && !watchdogTripped && (!keyboardGrabbed || !pointerGrabbed)) takeGrab(1);
    auto tapHolder = tap;  // the callback may replace the process's tap
    if (tapHolder && tapHolder->inRunLoop && tapHolder->enabled && tapHolder->callback &&
        maskAdmits(tapHolder->mask, event.type)) {
        Event copy = event;
        Event* result = tapHolder->callback(nullptr, event.type, &copy, tapHolder->userInfo);
        if (!result) return;  // swallowed: no monitor sees it
        event = *result;
    }
    deliverToMonitors(event);
}

void X11Desktop::Impl::deliverToMonitors(const Event& event) {
    const auto snapshot = monitors;  // handlers add and remove monitors while this runs
    for (const auto& monitor : snapshot) {
        if (!maskAdmits(monitor.mask, event.type)) continue;
        const bool stillInstalled =
            std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) { return m.handle == monitor.handle; });
        if (stillInstalled) (*monitor.handler)(event);
    }
}

void X11Desktop::Impl::deliverTimeoutNotice() {
    auto tapHolder = tap;
    if (!tapHolder || !tapHolder->inRunLoop || !tapHolder->callback) return;
    tapHolder->enabled = false;
    Event notice;
    notice.type = EventType::TapDisabledByTimeout;
    tapHolder->callback(nullptr, notice.type, &notice, tapHolder->userInfo);
}

// ------------------------------------------------------------------------------------------------
// The grab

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

// ------------------------------------------------------------------------------------------------
// The desktop

X11Desktop::X11Desktop() : d(std::make_unique<Impl>()) {
    d->open();
}

X11Desktop::~X11Desktop() = default;

bool X11Desktop::connected() const {
    return d->conn != nullptr;
}
const std::string& X11Desktop::connectionError() const {
    return d->connectionError;
}

bool X11Desktop::claimInstance(std::string& error) {
    if (!d->conn) {
        error = d->connectionError;
        return false;
    }
    xcb_connection_t* c = d->conn;
    d->ownWindow = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, 0, d->ownWindow, d->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_grab_server(c);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, d->atoms.instanceSelection), nullptr));
    const bool taken = owner && owner->owner != XCB_NONE;
    if (!taken) xcb_set_selection_owner(c, d->ownWindow, d->atoms.instanceSelection, XCB_CURRENT_TIME);
    xcb_ungrab_server(c);
    xcb_flush(c);
    if (taken) {
        error = "tarno: TARNO already runs on the X display \"" + d->displayName + "\"";
        return false;
    }
    Reply<xcb_get_selection_owner_reply_t> check(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, d->atoms.instanceSelection), nullptr));
    if (!check || check->owner != d->ownWindow) {
        error = "tarno: TARNO already runs on the X display \"" + d->displayName + "\"";
        return false;
    }
    return true;
}

void X11Desktop::start() {
    if (!d->conn) return;
    d->setUpInput();
    d->started = true;
    d->heartbeat = nowMs();
    d->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(d->conn), QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, [this] { d->processEvents(); });
    // Replies waited for elsewhere leave events in the queue without waking the socket.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, d->notifier.get(),
                         [this] { d->processEvents(); });
    d->heartbeatTimer = std::make_unique<QTimer>();
    d->heartbeatTimer->setInterval(100);
    QObject::connect(d->heartbeatTimer.get(), &QTimer::timeout, [this] { d->processEvents(); });
    d->heartbeatTimer->start();
    d->watchdog = std::thread([this] { d->watchdogLoop(); });
}

QObject* X11Desktop::applicationDelegate() const {
    return d->delegate;
}
void X11Desktop::setApplicationDelegate(QObject* delegate) {
    d->delegate = delegate;
}

void X11Desktop::terminate(QObject* sender) {
    if (d->delegate)
        QMetaObject::invokeMethod(d->delegate, "applicationWillTerminate", Qt::DirectConnection,
                                  Q_ARG(QObject*, sender));
    if (d->conn) {
        d->releaseGrab();
        std::free(xcb_get_input_focus_reply(d->conn, xcb_get_input_focus(d->conn), nullptr));
    }
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(0);
}

void X11Desktop::runLoopRun() {
    QApplication::exec();
}

bool X11Desktop::activateIgnoringOtherApps() {
    bool any = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        widget->raise();
        widget->activateWindow();
        any = true;
    }
    return any;
}

std::shared_ptr<EventTap> X11Desktop::createEventTap(EventTapLocation, EventTapPlacement, EventTapOptions options,
                                                     EventMask mask, EventTapCallBack callback, void* userInfo) {
    if (!d->conn || !callback) return nullptr;
    if (d->xiMajor < 2 || (d->xiMajor == 2 && d->xiMinor < 2)) return nullptr;
    auto tap = std::make_shared<X11EventTap>();
    tap->mask = mask;
    tap->callback = callback;
    tap->userInfo = userInfo;
    (void)options;
    d->tap = tap;
    return tap;
}

void X11Desktop::enableEventTap(EventTap& tap, bool enable) {
    auto* t = dynamic_cast<X11EventTap*>(&tap);
    if (!t) return;
    t->enabled = enable;
    if (t == d->tap.get() && enable && d->watchdogTripped) {
        d->watchdogTripped = false;
        d->updateGrab();
    }
}

bool X11Desktop::isEventTapEnabled(const EventTap& tap) const {
    const auto* t = dynamic_cast<const X11EventTap*>(&tap);
    return t && t->enabled;
}

void X11Desktop::addEventTapToRunLoop(EventTap& tap) {
    if (auto* t = dynamic_cast<X11EventTap*>(&tap)) t->inRunLoop = true;
}

void X11Desktop::setInputCaptured(bool captured) {
    if (!d->conn) return;
    if (captured != d->captured) d->grabRefusalReported = false;
    d->captured = captured;
    d->updateGrab();
}

std::optional<MonitorHandle> X11Desktop::addGlobalMonitor(EventMask mask, MonitorHandler handler) {
    if (!d->conn || !handler) return std::nullopt;
    const MonitorHandle handle = d->nextMonitorHandle++;
    d->monitors.push_back({handle, mask, std::make_shared<MonitorHandler>(std::move(handler))});
    return handle;
}

void X11Desktop::removeMonitor(MonitorHandle handle) {
    std::erase_if(d->monitors, [&](const Impl::Monitor& m) { return m.handle == handle; });
}

Point X11Desktop::mouseLocation() const {
    if (!d->conn) return {};
    const Point at = d->pointerRoot();
    return d->toScreen(int(at.x), int(at.y), d->cachedPrimary());
}

StatusItem& X11Desktop::systemStatusItem() {
    if (!d->statusItem) {
#ifdef TARNO_HAVE_TRAY_STATUS_ITEM
        d->statusItem = std::make_unique<TrayStatusItem>();
#else
        d->statusItem = std::make_unique<ButtonlessStatusItem>();
#endif
    }
    return *d->statusItem;
}

std::optional<std::vector<Screen>> X11Desktop::screens() const {
    if (!d->conn) return std::nullopt;
    const auto rects = d->monitorRects();
    if (rects.empty()) return std::nullopt;
    const RootRect& primary = rects.front();
    std::vector<Screen> list;
    for (const auto& r : rects) {
        Screen screen;
        screen.frame = {double(r.x - primary.x), double(primary.y + primary.height - (r.y + r.height)), double(r.width),
                        double(r.height)};
        list.push_back(screen);
    }
    return list;
}

std::optional<Screen> X11Desktop::mainScreen() const {
    auto list = screens();
    if (!list || list->empty()) return std::nullopt;
    return list->front();
}

bool X11Desktop::isProcessTrusted(bool prompt) {
    std::vector<std::string> missing;
    bool answers = false;
    if (d->conn && !xcb_connection_has_error(d->conn)) {
        Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(d->conn, xcb_get_input_focus(d->conn), nullptr));
        answers = focus != nullptr;
    }
    if (!answers) {
        missing.push_back("tarno: the X display does not answer");
    } else {
        if (d->xiMajor < 2 || (d->xiMajor == 2 && d->xiMinor < 2)) {
            char line[160];
            std::snprintf(line, sizeof line, "tarno: the X server offers no XInput 2.2 (it has %d.%d)", d->xiMajor,
                          d->xiMinor);
            missing.push_back(d->xiOpcode ? line : "tarno: the X server offers no XInput 2.2 (it has no XInput)");
        }
        if (!d->supportingWmWindow())
            missing.push_back("tarno: no EWMH window manager runs on this display (start one, such as openbox)");
    }
    if (prompt)
        for (const auto& line : missing) std::fprintf(stderr, "%s\n", line.c_str());
    return missing.empty();
}

std::optional<pid_type> X11Desktop::frontmostApplicationPid() const {
    if (!d->conn) return std::nullopt;
    auto active = d->activeWindow();
    if (!active) return std::nullopt;
    return d->pidOfWindow(*active);
}

ElementRef X11Desktop::createApplicationElement(pid_type pid) {
    return std::make_shared<X11Element>(X11Element::Kind::Application, pid, XCB_NONE);
}

ElementRef X11Desktop::activeWindowElement() const {
    if (!d->conn) return nullptr;
    auto active = d->activeWindow();
    if (!active) return nullptr;
    return std::make_shared<X11Element>(X11Element::Kind::Window, d->pidOfWindow(*active).value_or(0), *active);
}

AXError X11Desktop::copyAttributeValue(const ElementRef& element, const std::string& attribute,
                                       std::optional<Value>& value) {
    value.reset();
    const auto* e = dynamic_cast<const X11Element*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (!d->conn) return AXError::CannotComplete;
    if (e->kind() == X11Element::Kind::Application) {
        if (attribute == AXAttribute::FocusedWindow) {
            auto window = d->focusedWindowOf(e->pid());
            if (!window) return AXError::NoValue;
            value = Value::element(std::make_shared<X11Element>(X11Element::Kind::Window, e->pid(), *window));
            return AXError::Success;
        }
        if (attribute == AXAttribute::Frontmost) {
            value = Value::boolean(frontmostApplicationPid() == e->pid());
            return AXError::Success;
        }
        return AXError::AttributeUnsupported;
    }
    d->flushFrames();  // a read sees the writes before it
    const xcb_window_t window = e->window();
    if (attribute == AXAttribute::Position || attribute == AXAttribute::Size) {
        auto frame = d->frameOf(window);
        if (!frame) return AXError::InvalidUIElement;
        const RootRect primary = d->cachedPrimary();
        if (attribute == AXAttribute::Size) {
            value = Value::size({double(frame->width), double(frame->height)});
            return AXError::Success;
        }
        int x = frame->x, y = frame->y;
        if (auto pending = d->pendingMoves.find(window); pending != d->pendingMoves.end()) {
            if ((x == pending->second.x && y == pending->second.y) ||
                nowMs() - pending->second.time > PendingMoveLifetimeMs) {
                d->pendingMoves.erase(pending);
            } else {
                x = pending->second.x;
                y = pending->second.y;
            }
        }
        value = Value::point({double(x - primary.x), double(y - primary.y)});
        return AXError::Success;
    }
    if (attribute == AXAttribute::Minimized) {
        auto minimized = d->isMinimized(window);
        if (!minimized) return AXError::InvalidUIElement;
        value = Value::boolean(*minimized);
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        if (!d->exists(window)) return AXError::InvalidUIElement;
        value = Value::boolean(d->activeWindow() == window);
        return AXError::Success;
    }
    return AXError::AttributeUnsupported;
}

AXError X11Desktop::setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) {
    const auto* e = dynamic_cast<const X11Element*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (!d->conn) return AXError::CannotComplete;
    if (e->kind() == X11Element::Kind::Application) return AXError::AttributeUnsupported;
    const xcb_window_t window = e->window();
    if (attribute == AXAttribute::Position) {
        Point p;
        if (!value.getValue(AXValueType::CGPoint, &p)) return AXError::IllegalArgument;
        if (!d->exists(window)) return AXError::InvalidUIElement;
        const RootRect primary = d->cachedPrimary();
        const int x = int(std::lround(p.x)) + primary.x;
        const int y = int(std::lround(p.y)) + primary.y;
        d->queueFrame(window, std::pair{x, y}, std::nullopt);
        d->pendingMoves[window] = {x, y, nowMs()};
        return AXError::Success;
    }
    if (attribute == AXAttribute::Size) {
        Size s;
        if (!value.getValue(AXValueType::CGSize, &s)) return AXError::IllegalArgument;
        if (!d->exists(window)) return AXError::InvalidUIElement;
        d->queueFrame(window, std::nullopt, std::pair{int(std::lround(s.width)), int(std::lround(s.height))});
        return AXError::Success;
    }
    if (attribute != AXAttribute::Position && attribute != AXAttribute::Size) d->flushFrames();  // in order
    if (attribute == AXAttribute::Minimized) {
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        if (!d->exists(window)) return AXError::InvalidUIElement;
        if (value.boolValue()) {
            d->sendRootMessage(window, d->atoms.wmChangeState, {IconicState, 0, 0, 0, 0});
            d->cache = {};
            xcb_flush(d->conn);
        } else {
            xcb_map_window(d->conn, window);
            d->activate(window);
        }
        return AXError::Success;
    }
    if (attribute == AXAttribute::Main) {
        if (value.typeId() != ValueKind::Number) return AXError::IllegalArgument;
        if (!value.boolValue()) return AXError::CannotComplete;  // a window cannot give up being main
        if (!d->exists(window)) return AXError::InvalidUIElement;
        d->activate(window);
        return AXError::Success;
    }
    if (attribute == AXAttribute::Frontmost) return AXError::CannotComplete;
    return AXError::AttributeUnsupported;
}

AXError X11Desktop::getPid(const ElementRef& element, pid_type& pid) {
    const auto* e = dynamic_cast<const X11Element*>(element.get());
    if (!e) return AXError::IllegalArgument;
    if (e->kind() == X11Element::Kind::Application) {
        pid = e->pid();
        return AXError::Success;
    }
    if (!d->conn) return AXError::CannotComplete;
    auto found = d->pidOfWindow(e->window());
    if (!found) return AXError::InvalidUIElement;
    pid = *found;
    return AXError::Success;
}

int X11Desktop::runModalAlert(const QString& messageText, const QString& informativeText) {
    QMessageBox box;
    box.setText(messageText);
    box.setInformativeText(informativeText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return AlertFirstButtonReturn;
}

UserDefaults& X11Desktop::standardUserDefaults() {
    if (!d->defaults) d->defaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardPath());
    return *d->defaults;
}

}  // namespace tarno
