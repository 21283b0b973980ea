// The input decoder: XInput 2 raw events and the grab's core events turned into the system's
// events (keys, buttons with their click counts, motion), and their delivery to the tap and the
// monitors.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Input.h"

#include <algorithm>

#include <xcb/randr.h>
#include <xcb/xinput.h>
// xkb.h names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <xkbcommon/xkbcommon-x11.h>

#include "platform/Log.h"

namespace tarno::x11 {

namespace {

// How often a move outside a drag reaches the monitors.
constexpr std::int64_t RawMotionIntervalMs = 100;

}  // namespace

InputDecoder::InputDecoder(X11Connection& connection, EventDispatcher& events, Grab& grab, ScreenCache& screens,
                           std::function<void()> writesDone, std::function<std::int64_t()> doubleClickMs)
    : x_(connection),
      events_(events),
      grab_(grab),
      screens_(screens),
      writesDone_(std::move(writesDone)),
      doubleClickMs_(std::move(doubleClickMs)) {
    events_.want(*this, {XCB_KEY_PRESS, XCB_KEY_RELEASE, XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE, XCB_MOTION_NOTIFY,
                         XCB_GE_GENERIC});
}

void InputDecoder::setUp() {
    xcb_connection_t* c = x_.conn();
    selectRawEvents(false);
    if (x_.hasXInput22()) readCoreDevices();
    // Held keys repeat as presses alone while the keyboard is grabbed.
    std::uint8_t xkbFirstEvent = 0;
    if (xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbFirstEvent, nullptr)) {
        const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        x_.ask(xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0))
            .take(xcb_xkb_per_client_flags_reply);
        // The key map and the layout in use decide what a key is; XKB tells of their changes
        // (a client of XKB hears of a new key map through XKB, not through the core notice).
        xkbEventBase_ = xkbFirstEvent;
        events_.want(*this, {xkbFirstEvent});
        const std::uint16_t kinds =
            XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY;
        xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, kinds, 0, kinds, 0xff, 0xff, nullptr);
    }
    if (std::string error; !keyboard_.open(c, error)) qCWarning(lcTarno, "%s", error.c_str());
}

std::pair<int, int> InputDecoder::pointerRoot() {
    if (eventPosition_) return *eventPosition_;
    const auto pointer = x_.ask(xcb_query_pointer(x_.conn(), x_.root())).take(xcb_query_pointer_reply);
    if (!pointer) return {0, 0};
    return {pointer->root_x, pointer->root_y};
}

namespace {

bool isMotion(const xcb_generic_event_t* e, std::uint8_t xiOpcode) {
    const int type = e->response_type & 0x7f;
    if (type == XCB_MOTION_NOTIFY) return true;
    if (type == XCB_GE_GENERIC) {
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        return ge->extension == xiOpcode && ge->event_type == XCB_INPUT_RAW_MOTION;
    }
    return false;
}

// A key or a button: what ends or changes a drag, after which every move held back goes at once.
bool isKeyOrButton(const xcb_generic_event_t* e, std::uint8_t xiOpcode) {
    const int type = e->response_type & 0x7f;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE || type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE)
        return true;
    if (type == XCB_GE_GENERIC) {
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        return ge->extension == xiOpcode && ge->event_type != XCB_INPUT_RAW_MOTION;
    }
    return false;
}

}  // namespace

void InputDecoder::selectRawEvents(bool motion) {
    if (!x_.xiOpcode() || !x_.hasXInput22()) return;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } masks[2]{};
    masks[0].head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    masks[0].head.mask_len = 1;
    masks[0].mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    if (motion) masks[0].mask |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    // Master devices that come and go, or are paired anew.
    masks[1].head.deviceid = XCB_INPUT_DEVICE_ALL;
    masks[1].head.mask_len = 1;
    masks[1].mask = XCB_INPUT_XI_EVENT_MASK_HIERARCHY;
    xcb_input_xi_select_events(x_.conn(), x_.root(), 2, &masks[0].head);
    rawMotionSelected_ = motion;
}

// Moves outside the grab are heard only while someone needs them: the monitor that keeps the tap
// on, while the tap is off; a drag while another program held the pointer when the system armed.
// Otherwise the server sends none, and watching costs nothing.
void InputDecoder::updateRawMotion() {
    if (!events_.listening()) return;
    const auto tap = delivery_.tap();
    const bool tapOff = tap && tap->inRunLoop && !tap->enabled && delivery_.monitorsWant(EventType::MouseMoved);
    const bool dragOutsideGrab = !grab_.pointerGrabbed() && delivery_.monitorsWant(EventType::LeftMouseDragged);
    const bool wanted = tapOff || dragOutsideGrab;
    if (wanted == rawMotionSelected_) return;
    selectRawEvents(wanted);
    xcb_flush(x_.conn());
}

bool InputDecoder::supersedes(const xcb_generic_event_t* next, const xcb_generic_event_t* event) const {
    return !firstMotionAfterPress_ && isMotion(event, x_.xiOpcode()) && isMotion(next, x_.xiOpcode()) &&
           (event->response_type & 0x7f) == (next->response_type & 0x7f);
}

bool InputDecoder::isKeyOrButton(const xcb_generic_event_t* event) const {
    return x11::isKeyOrButton(event, x_.xiOpcode());
}

void InputDecoder::handle(const xcb_generic_event_t* event) {
    const int type = event->response_type & 0x7f;
    switch (type) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            eventPosition_ = std::pair<int, int>{key->root_x, key->root_y};
            handleKey(key->detail, type == XCB_KEY_PRESS, false);
            return;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
            eventPosition_ = std::pair<int, int>{button->root_x, button->root_y};
            handleButton(button->detail, type == XCB_BUTTON_PRESS, button->time, button->root_x, button->root_y);
            return;
        }
        case XCB_MOTION_NOTIFY: {
            const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
            eventPosition_ = std::pair<int, int>{motion->root_x, motion->root_y};
            handleMotion(motion->root_x, motion->root_y, (motion->state & XCB_BUTTON_MASK_1) != 0);
            return;
        }
        case XCB_GE_GENERIC: {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (ge->extension != x_.xiOpcode()) return;
            const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
            const bool keyEvent =
                ge->event_type == XCB_INPUT_RAW_KEY_PRESS || ge->event_type == XCB_INPUT_RAW_KEY_RELEASE;
            if (ge->event_type == XCB_INPUT_HIERARCHY) {
                readCoreDevices();
                return;
            }
            // Only the devices the grab takes count.
            if (const auto core = keyEvent ? coreKeyboard_ : corePointer_; core && raw->deviceid != core) return;
            // While our grab held the device, the same input came to us as core events.
            if (grab_.covers(keyEvent, raw->full_sequence)) return;
            switch (ge->event_type) {
                case XCB_INPUT_RAW_KEY_PRESS:
                case XCB_INPUT_RAW_KEY_RELEASE:
                    handleKey(xcb_keycode_t(raw->detail), ge->event_type == XCB_INPUT_RAW_KEY_PRESS,
                              (raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0);
                    return;
                case XCB_INPUT_RAW_BUTTON_PRESS:
                case XCB_INPUT_RAW_BUTTON_RELEASE: {
                    // A raw event says no position; a click needs one (its count, the clicked point).
                    const auto at = pointerRoot();
                    eventPosition_ = at;
                    handleButton(int(raw->detail), ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS, raw->time, at.first,
                                 at.second);
                    return;
                }
                case XCB_INPUT_RAW_MOTION:
                    handleRawMotion();
                    return;
                default:
                    return;
            }
        }
        default:
            if (xkbEventBase_ && type == *xkbEventBase_ && keyboard_.handleEvent(event)) heldKeysStale_ = true;
            return;
    }
}

void InputDecoder::handleKey(xcb_keycode_t keycode, bool press, bool repeatFlag) {
    const auto held = heldKeys_.find(keycode);
    const bool wasHeld = held != heldKeys_.end();
    // A release of a key that is not down changes nothing (input injectors send such releases).
    if (!press && !wasHeld) return;
    // A held key keeps the meaning it was pressed with until it comes up, as the server's own
    // state does, whatever key map or layout came meanwhile.
    const x11::KeyMeaning key = wasHeld ? held->second : keyboard_.meaningOf(keycode);
    const std::int64_t code = key.code;
    if (press)
        heldKeys_[keycode] = key;
    else
        heldKeys_.erase(held);

    if (const std::uint64_t flag = key.modifierFlag) {
        if (press && wasHeld) return;  // a held modifier repeats: nothing changed
        if (press)
            heldModifiers_[keycode] = flag;
        else
            heldModifiers_.erase(keycode);
        Event event;
        event.type = EventType::FlagsChanged;
        event.keyCode = code;
        for (const auto& [key, bit] : heldModifiers_) event.modifierFlags |= bit;
        deliver(event);
        return;
    }
    Event event;
    event.type = press ? EventType::KeyDown : EventType::KeyUp;
    event.keyCode = code;
    event.isRepeat = press && (wasHeld || repeatFlag);
    for (const auto& [key, bit] : heldModifiers_) event.modifierFlags |= bit;
    deliver(event);
}

// What counts as held comes from the server: keys counted as held that the core keyboard has up
// (released unseen, on a key map that came meanwhile, or before a grab took the keyboard) are let
// go as their releases would.
void InputDecoder::syncHeldKeys() {
    heldKeysStale_ = false;
    if (heldKeys_.empty()) return;
    const auto keymap = x_.ask(xcb_query_keymap(x_.conn())).take(xcb_query_keymap_reply);
    if (!keymap) return;
    std::vector<xcb_keycode_t> up;
    for (const auto& [keycode, meaning] : heldKeys_)
        if (!(keymap->keys[keycode / 8] & (1u << (keycode % 8)))) up.push_back(keycode);
    for (const xcb_keycode_t keycode : up) {
        handleKey(keycode, false, false);
        writesDone_();
    }
}

// The core grab takes the client's own pointer and the keyboard paired with it: input of other
// master devices (a second keyboard made with `xinput create-master`) neither arms nor counts.
void InputDecoder::readCoreDevices() {
    corePointer_ = coreKeyboard_ = 0;
    const auto pointer =
        x_.ask(xcb_input_xi_get_client_pointer(x_.conn(), XCB_NONE)).take(xcb_input_xi_get_client_pointer_reply);
    if (!pointer) return;
    const auto device =
        x_.ask(xcb_input_xi_query_device(x_.conn(), pointer->deviceid)).take(xcb_input_xi_query_device_reply);
    if (!device) return;
    const auto info = xcb_input_xi_query_device_infos_iterator(device.get());
    if (!info.rem || info.data->type != XCB_INPUT_DEVICE_TYPE_MASTER_POINTER) return;
    corePointer_ = pointer->deviceid;
    coreKeyboard_ = info.data->attachment;
}

std::vector<xcb_keycode_t> InputDecoder::keycodesFor(std::int64_t code) const {
    std::vector<xcb_keycode_t> keycodes;
    if (!keyboard_.isOpen()) return keycodes;
    const xcb_setup_t* setup = xcb_get_setup(x_.conn());
    for (int keycode = setup->min_keycode; keycode <= setup->max_keycode; ++keycode)
        if (keyboard_.meaningOf(static_cast<xcb_keycode_t>(keycode)).code == code)
            keycodes.push_back(static_cast<xcb_keycode_t>(keycode));
    return keycodes;
}

void InputDecoder::handleButton(int button, bool press, std::int64_t time, int rootX, int rootY) {
    if (button >= 4 && button <= 7) {
        // The wheel, one step a press: 4 up, 5 down; 6 and 7 (sideways) mean nothing to the system.
        if (!press || button > 5) return;
        Event event;
        event.type = EventType::ScrollWheel;
        event.scrollDelta = button == 4 ? 1 : -1;
        for (const auto& [key, bit] : heldModifiers_) event.modifierFlags |= bit;
        event.location = toScreen(rootX, rootY, screens_.primary());
        deliver(event);
        return;
    }
    if (button == 1) {
        leftButtonHeld_ = press;
        firstMotionAfterPress_ = press;
    }
    Event event;
    if (button == 1)
        event.type = press ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    else if (button == 3)
        event.type = press ? EventType::RightMouseDown : EventType::RightMouseUp;
    else
        event.type = press ? EventType::OtherMouseDown : EventType::OtherMouseUp;
    event.clickState = press ? clicks_.press(button, time, rootX, rootY, doubleClickMs_()) : clicks_.countFor(button);
    for (const auto& [key, bit] : heldModifiers_) event.modifierFlags |= bit;
    event.location = toScreen(rootX, rootY, screens_.primary());
    deliver(event);
}

void InputDecoder::handleMotion(int rootX, int rootY, bool leftHeld) {
    firstMotionAfterPress_ = false;
    Event event;
    event.type = leftHeld ? EventType::LeftMouseDragged : EventType::MouseMoved;
    for (const auto& [key, bit] : heldModifiers_) event.modifierFlags |= bit;
    event.location = toScreen(rootX, rootY, screens_.primary());
    deliver(event);
}

MonitorHandle InputDecoder::addMonitor(EventMask mask, MonitorHandler handler) {
    const MonitorHandle handle = delivery_.addMonitor(mask, std::move(handler));
    updateRawMotion();
    return handle;
}

void InputDecoder::removeMonitor(MonitorHandle handle) {
    delivery_.removeMonitor(handle);
    updateRawMotion();
}

void InputDecoder::keyboardTaken() {
    // Armed by keys the grabbed keyboard may not hold (typed elsewhere, released unseen): what it
    // holds decides, and a grab no held chord explains is let go at once.
    heldKeysStale_ = true;
    if (events_.dispatching()) return;  // at the batch's end
    events_.setDispatching(true);
    syncHeldKeys();
    events_.setDispatching(false);
}

// Raw motion comes while nothing is grabbed, and only while it is needed (updateRawMotion). A drag
// outside the grab (another program held the pointer when the system armed) needs the position,
// and asks for it; otherwise a move only keeps the tap alive, which needs no position and no more
// than a few moves a second.
void InputDecoder::handleRawMotion() {
    if (leftButtonHeld_ && delivery_.monitorsWant(EventType::LeftMouseDragged)) {
        const auto at = pointerRoot();
        eventPosition_ = at;
        handleMotion(at.first, at.second, true);
        return;
    }
    firstMotionAfterPress_ = false;
    const auto tap = delivery_.tap();
    const bool tapOff = tap && tap->inRunLoop && !tap->enabled;
    const std::int64_t now = nowMs();
    if (!tapOff && now - lastRawMotionDelivery_ < RawMotionIntervalMs) return;
    lastRawMotionDelivery_ = now;
    Event event;
    event.type = leftButtonHeld_ ? EventType::LeftMouseDragged : EventType::MouseMoved;
    for (const auto& [key, bit] : heldModifiers_) event.modifierFlags |= bit;
    deliver(event);
}

void InputDecoder::deliver(const Event& event) {
    grab_.retryIfIncomplete();
    delivery_.deliver(event);
}

void InputDecoder::deliverTimeoutNotice() {
    delivery_.switchTapOff();
}

}  // namespace tarno::x11
