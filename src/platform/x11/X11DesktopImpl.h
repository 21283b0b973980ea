// The X11 desktop's private state: its parts (connection, window cache, screen cache, tray watcher)
// and the input, grab and instance state not yet split into parts of their own.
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

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include "platform/qt/TrayStatusItem.h"
#include "platform/x11/InstanceRequests.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11Events.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11TrayHost.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/XkbKeyboard.h"

namespace tarno {

namespace x11 {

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

struct X11Desktop::Impl : EventPart {
    // The parts, made once the display is open.
    X11Connection x;
    EventDispatcher events{x};
    std::unique_ptr<ScreenCache> screens;
    std::unique_ptr<WindowCache> windows;
    std::unique_ptr<TrayWatcher> tray;
    void open();
    // The input events, as this desktop's input decoder.
    void handle(const xcb_generic_event_t* event) override;

    // The connection's, for the input, grab and instance code that is not a part of its own yet.
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = XCB_NONE;
    std::string displayName;
    xcb_ewmh_connection_t& ewmh = x.ewmh();
    const Atoms& atoms = x.atoms();
    void takeError(xcb_generic_error_t* error) const {  // frees it
        x.report(error);
        std::free(error);
    }

    std::optional<std::uint8_t> xkbEventBase;
    XkbKeyboard keyboard;  // the key map and the layout in use
    xcb_window_t ownWindow = XCB_NONE;

    QPointer<QObject> delegate;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> heartbeatTimer;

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

    void setUpInput();
    bool started() const { return events.listening(); }
    bool waitedForWindowManager = false;
    RootRect primaryRect() { return screens->primary(); }

    // --- Input ------------------------------------------------------------------------------
    // From the socket, or only what waits in the queue already (replies read elsewhere leave
    // events there without waking the socket).
    enum class Reading { Socket, QueuedOnly };
    void processEvents(Reading reading = Reading::Socket);
    std::vector<xcb_generic_event_t*> eventBatch;  // processEvents' own, kept for its room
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
    void handleXSettingsEvent(const xcb_generic_event_t* event);
    EventHandlerPart settingsPart{[this](const xcb_generic_event_t* event) { handleXSettingsEvent(event); }};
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

    // --- The instance (X11Instance.cpp) -----------------------------------------------------
    std::function<InstanceAnswer(InstanceRequest, bool)> instanceRequestHandler;
    RequestGate instanceRequests;
    std::vector<std::int64_t> selectionLosses;  // when the instance selection was taken from us
    xcb_window_t instanceOwner() const;
    std::optional<pid_type> processOfClient(xcb_window_t window) const;
    std::string describeClient(xcb_window_t window) const;  // "window 0x..., process N"
    void handleInstanceEvent(const xcb_generic_event_t* event);
    EventHandlerPart instancePart{[this](const xcb_generic_event_t* event) { handleInstanceEvent(event); }};

    ~Impl();
};

}  // namespace tarno
