// The input decoder: XInput 2 raw events and the grab's core events turned into the system's
// events (keys, buttons with their click counts, motion), delivered to the tap and the monitors.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Desktop.h"
#include "platform/EventDelivery.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Grab.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/XkbKeyboard.h"

namespace tarno::x11 {

class InputDecoder : public EventPart {
public:
    // `writesDone` sends the writes an event's handling queued; `doubleClickMs` is the desktop's
    // double-click time.
    InputDecoder(X11Connection& connection, EventDispatcher& events, Grab& grab, ScreenCache& screens,
                 std::function<void()> writesDone, std::function<std::int64_t()> doubleClickMs);

    // Selects the raw events, reads the devices the grab takes and the key map.
    void setUp();

    // The process's tap and the monitors, which the one delivery keeps.
    std::shared_ptr<DesktopEventTap> createTap(EventMask mask, EventTapCallBack callback, void* userInfo) {
        return delivery_.createTap(mask, callback, userInfo);
    }
    DesktopEventTap* tap() const { return delivery_.tap().get(); }
    MonitorHandle addMonitor(EventMask mask, MonitorHandler handler);
    void removeMonitor(MonitorHandle handle);

    // Moves outside the grab are heard only while someone needs them.
    void updateRawMotion();
    // The keyboard was grabbed: what it holds decides what counts as held.
    void keyboardTaken();
    // At the end of a batch: keys counted as held that the server has up are let go.
    void syncIfStale() {
        if (heldKeysStale_) syncHeldKeys();
    }
    void deliverTimeoutNotice();

    // Whether this event is superseded by the next (consecutive pointer moves: only the newest
    // counts, except the first after a press); whether it ends or changes a drag.
    bool supersedes(const xcb_generic_event_t* next, const xcb_generic_event_t* event) const;
    bool isKeyOrButton(const xcb_generic_event_t* event) const;
    // The event is handled: where it happened no longer stands for where the pointer is.
    void eventDone() { eventPosition_.reset(); }
    bool leftButtonHeld() const { return leftButtonHeld_; }
    // The keys of the keyboard that stand for this system key code in the layout in use.
    std::vector<xcb_keycode_t> keycodesFor(std::int64_t code) const;
    // During an event, where that event happened; otherwise where the pointer is now.
    std::pair<int, int> pointerRoot();

    void handle(const xcb_generic_event_t* event) override;

private:
    void syncHeldKeys();
    void readCoreDevices();
    void handleKey(xcb_keycode_t keycode, bool press, bool repeatFlag);
    void handleButton(int button, bool press, std::int64_t time, int rootX, int rootY);
    void handleMotion(int rootX, int rootY, bool leftHeld);
    void handleRawMotion();
    void selectRawEvents(bool motion);
    void deliver(const Event& event);

    X11Connection& x_;
    EventDispatcher& events_;
    Grab& grab_;
    ScreenCache& screens_;
    std::function<void()> writesDone_;
    std::function<std::int64_t()> doubleClickMs_;

    EventDelivery delivery_;
    std::optional<std::uint8_t> xkbEventBase_;
    XkbKeyboard keyboard_;                          // the key map and the layout in use
    std::map<xcb_keycode_t, KeyMeaning> heldKeys_;  // with the meaning each had when pressed
    std::map<xcb_keycode_t, std::uint64_t> heldModifiers_;
    bool heldKeysStale_ = false;  // a key map came, or a grab was taken: ask the server what is held
    // The master pointer and keyboard the core grab takes (0: any).
    std::uint16_t corePointer_ = 0;
    std::uint16_t coreKeyboard_ = 0;
    bool leftButtonHeld_ = false;
    ClickCounter clicks_;
    // The first motion after a left press is never merged away: the drag's first step records it.
    bool firstMotionAfterPress_ = false;
    // Where the event being handled happened (root coordinates), when it says.
    std::optional<std::pair<int, int>> eventPosition_;
    std::int64_t lastRawMotionDelivery_ = 0;
    bool rawMotionSelected_ = false;
};

}  // namespace tarno::x11
