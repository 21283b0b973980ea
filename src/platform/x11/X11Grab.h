// The grab of the keyboard and the pointer while the system is armed, its watchdog thread and the
// keeper process: whatever happens to TARNO, nobody keeps the user's keyboard and mouse.
// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "platform/x11/X11Connection.h"

class QSocketNotifier;
class QTimer;

namespace tarno::x11 {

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

class Grab {
public:
    // What the grab needs of the rest of the desktop.
    struct Calls {
        std::function<void()> serveEvents;    // read and handle what the server sent
        std::function<void()> keyboardTaken;  // the keyboard was just grabbed
        std::function<void()> grabChanged;    // either device was grabbed or let go
    };
    Grab(X11Connection& connection, Calls calls);
    ~Grab();
    Grab(const Grab&) = delete;
    Grab& operator=(const Grab&) = delete;

    // The keeper process, started with the connection; the watchdog, once Qt runs.
    void startKeeper();
    void startWatch();

    // Whether the system is armed: armed, both devices are grabbed (tried again a few times, and at
    // every input while one is missing); disarmed, let go.
    void setCaptured(bool captured);
    bool captured() const { return captured_; }
    void retryIfIncomplete();
    // Lets go of both devices now.
    void release();
    // The tap was switched on again after the watchdog let go: the grab comes back.
    void untrip();

    bool keyboardGrabbed() const { return keyboardGrabbed_; }
    bool pointerGrabbed() const { return pointerGrabbed_; }
    // Whether the raw event of this sequence came while the grab held its device.
    bool covers(bool keyboard, std::uint32_t sequence);

    // The main loop answers: the watchdog sees it alive.
    void beat() { heartbeat_ = nowMs(); }
    // Whether the watchdog let go since last asked (the tap hears of it once).
    bool takeTimeoutNotice() { return timeoutNoticePending_.exchange(false); }

    // An open menu holds a grab on Qt's connection.
    void setPopupOpen(bool open);

private:
    bool holding() const { return keyboardGrabbed_ || pointerGrabbed_ || popupOpen_; }
    void update();
    void heldChanged();  // main thread: wakes the heartbeat, the watchdog and the keeper
    void tryGrab();      // one attempt now, more from the event loop while retries are left
    void grabOnce();     // under grabMutex_
    void releaseGrab();  // takes grabMutex_
    void watchdogLoop();
    void watchKeeper();
    void keeperEnded();

    X11Connection& x_;
    Calls calls_;
    std::mutex grabMutex_;
    bool captured_ = false;  // main thread
    std::atomic<bool> keyboardGrabbed_{false};
    std::atomic<bool> pointerGrabbed_{false};
    std::atomic<bool> watchdogTripped_{false};
    std::atomic<bool> timeoutNoticePending_{false};
    std::atomic<std::int64_t> heartbeat_{0};
    GrabSpans keyboardSpans_;  // under grabMutex_
    GrabSpans pointerSpans_;   // under grabMutex_
    int grabRetriesLeft_ = 0;
    bool grabRefusalReported_ = false;
    std::unique_ptr<QTimer> heartbeatTimer_;
    std::thread watchdog_;
    std::mutex watchdogMutex_;
    std::condition_variable watchdogWake_;
    bool watchdogStop_ = false;
    KeeperPage* keeper_ = nullptr;  // shared with the keeper process
    pid_t keeperPid_ = -1;
    std::unique_ptr<QSocketNotifier> keeperNotifier_;  // its process descriptor: readable once it ended
    // Qt's own connection, whose grabs (an open menu's) are TARNO's too.
    xcb_connection_t* qtConn_ = nullptr;
    std::atomic<bool> popupOpen_{false};
};

}  // namespace tarno::x11
