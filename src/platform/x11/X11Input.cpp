// Input: XInput 2 raw events and the grab's core events turned into the system's events (keys,
// buttons with their click counts, motion), and their delivery to the tap and the monitors.
// SPDX-License-Identifier: MIT
#include <algorithm>

#include <xcb/randr.h>
#include <xcb/xinput.h>
// xkb.h names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "platform/Log.h"
#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace {

// How often a move outside a drag reaches the monitors.
constexpr std::int64_t RawMotionIntervalMs = 100;

}  // namespace

void X11Desktop::Impl::setUpInput() {
    selectRawEvents(false);
    if (x.hasXInput22()) readCoreDevices();
    // Held keys repeat as presses alone while the keyboard is grabbed.
    if (const auto* ext = xcb_get_extension_data(conn, &xcb_xkb_id); ext && ext->present) {
        Reply<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
            conn, xcb_xkb_use_extension(conn, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
        if (use && use->supported) {
            const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
            std::free(xcb_xkb_per_client_flags_reply(
                conn, xcb_xkb_per_client_flags(conn, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
            // The key map and the layout in use decide what a key is; XKB tells of their changes
            // (a client of XKB hears of a new key map through XKB, not through the core notice).
            xkbEventBase = ext->first_event;
            events.want(*this, {*xkbEventBase});
            const std::uint16_t events = XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY;
            xcb_xkb_select_events(conn, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0xff, 0xff, nullptr);
        }
    }
    if (std::string error; !keyboard.open(conn, error)) qCWarning(lcTarno, "%s", error.c_str());
    followXSettings();
    screens->readScanOuts();
    // Root properties tell when the window manager, the active window or the work areas change;
    // its structure notices carry a new tray host's MANAGER message.
    x.add(root, Interest::Root, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    if (x.hasRandr())
        xcb_randr_select_input(conn, root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    xcb_flush(conn);
}

std::pair<int, int> X11Desktop::Impl::pointerRoot() {
    if (eventPosition) return *eventPosition;
    Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(conn, xcb_query_pointer(conn, root), nullptr));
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

void X11Desktop::Impl::selectRawEvents(bool motion) {
    if (!x.xiOpcode() || !x.hasXInput22()) return;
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
    xcb_input_xi_select_events(conn, root, 2, &masks[0].head);
    rawMotionSelected = motion;
}

// Moves outside the grab are heard only while someone needs them: the monitor that keeps the tap
// on, while the tap is off; a drag while another program held the pointer when the system armed.
// Otherwise the server sends none, and watching costs nothing.
void X11Desktop::Impl::updateRawMotion() {
    if (!started()) return;
    const bool tapOff = tap && tap->inRunLoop && !tap->enabled && monitorsWant(EventType::MouseMoved);
    const bool dragOutsideGrab = !pointerGrabbed && monitorsWant(EventType::LeftMouseDragged);
    const bool wanted = tapOff || dragOutsideGrab;
    if (wanted == rawMotionSelected) return;
    selectRawEvents(wanted);
    xcb_flush(conn);
}

void X11Desktop::Impl::processEvents(Reading reading) {
    if (events.dispatching() || !conn) return;
    xcb_generic_event_t* first = nullptr;
    if (reading == Reading::QueuedOnly) {
        // Called before every sleep of the event loop: nothing waiting, nothing to do.
        first = xcb_poll_for_queued_event(conn);
        if (!first) return;
    }
    events.setDispatching(true);
    heartbeat = nowMs();
    if (timeoutNoticePending.exchange(false)) deliverTimeoutNotice();
    // One read of the socket per wake-up takes all that has come; what handling reads meanwhile
    // (with replies) waits in the queue. Another read would most often find nothing.
    if (reading == Reading::Socket) first = xcb_poll_for_event(conn);
    std::vector<xcb_generic_event_t*>& batch = eventBatch;
    const std::uint8_t xiOpcode = x.xiOpcode();
    for (;;) {
        batch.clear();
        if (first) batch.push_back(std::exchange(first, nullptr));
        while (auto* event = xcb_poll_for_queued_event(conn)) batch.push_back(event);
        if (batch.empty()) break;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Only the newest of consecutive pointer moves is delivered, except the first one after
            // a press: the drag's first step records where it starts.
            const bool superseded = i + 1 < batch.size() && !firstMotionAfterPress && isMotion(batch[i], xiOpcode) &&
                                    isMotion(batch[i + 1], xiOpcode) &&
                                    (batch[i]->response_type & 0x7f) == (batch[i + 1]->response_type & 0x7f);
            if (!superseded) {
                // Answering events is being alive, also through a long stream of them.
                heartbeat = nowMs();
                if (timeoutNoticePending.exchange(false)) deliverTimeoutNotice();
                events.dispatch(batch[i]);
                eventPosition.reset();
                windows->flushFrames(isKeyOrButton(batch[i], xiOpcode) ? WindowCache::Pacing::Now
                                                                       : WindowCache::Pacing::Paced);
            }
            std::free(batch[i]);
        }
    }
    if (heldKeysStale) syncHeldKeys();
    windows->prefetch();
    updateRawMotion();
    events.setDispatching(false);
    if (xcb_connection_has_error(conn)) {
        qCWarning(lcTarno, "the X display \"%s\" closed the connection", displayName.c_str());
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

void X11Desktop::Impl::handle(const xcb_generic_event_t* event) {
    const int type = event->response_type & 0x7f;
    switch (type) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            eventPosition = std::pair<int, int>{key->root_x, key->root_y};
            handleKey(key->detail, type == XCB_KEY_PRESS, false);
            return;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
            eventPosition = std::pair<int, int>{button->root_x, button->root_y};
            handleButton(button->detail, type == XCB_BUTTON_PRESS, button->time, button->root_x, button->root_y);
            return;
        }
        case XCB_MOTION_NOTIFY: {
            const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
            eventPosition = std::pair<int, int>{motion->root_x, motion->root_y};
            handleMotion(motion->root_x, motion->root_y, (motion->state & XCB_BUTTON_MASK_1) != 0);
            return;
        }
        case XCB_GE_GENERIC: {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (ge->extension != x.xiOpcode()) return;
            const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
            const bool keyEvent =
                ge->event_type == XCB_INPUT_RAW_KEY_PRESS || ge->event_type == XCB_INPUT_RAW_KEY_RELEASE;
            if (ge->event_type == XCB_INPUT_HIERARCHY) {
                readCoreDevices();
                return;
            }
            // Only the devices the grab takes count.
            if (const auto core = keyEvent ? coreKeyboard : corePointer; core && raw->deviceid != core) return;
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
                    // A raw event says no position; a click needs one (its count, the clicked point).
                    const auto at = pointerRoot();
                    eventPosition = at;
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
            if (xkbEventBase && type == *xkbEventBase && keyboard.handleEvent(event)) heldKeysStale = true;
            return;
    }
}

void X11Desktop::Impl::handleKey(xcb_keycode_t keycode, bool press, bool repeatFlag) {
    const auto held = heldKeys.find(keycode);
    const bool wasHeld = held != heldKeys.end();
    // A release of a key that is not down changes nothing (input injectors send such releases).
    if (!press && !wasHeld) return;
    // A held key keeps the meaning it was pressed with until it comes up, as the server's own
    // state does, whatever key map or layout came meanwhile.
    const x11::KeyMeaning key = wasHeld ? held->second : keyboard.meaningOf(keycode);
    const std::int64_t code = key.code;
    if (press)
        heldKeys[keycode] = key;
    else
        heldKeys.erase(held);

    if (const std::uint64_t flag = key.modifierFlag) {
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

// What counts as held comes from the server: keys counted as held that the core keyboard has up
// (released unseen, on a key map that came meanwhile, or before a grab took the keyboard) are let
// go as their releases would.
void X11Desktop::Impl::syncHeldKeys() {
    heldKeysStale = false;
    if (heldKeys.empty()) return;
    Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(conn, xcb_query_keymap(conn), nullptr));
    if (!keymap) return;
    std::vector<xcb_keycode_t> up;
    for (const auto& [keycode, meaning] : heldKeys)
        if (!(keymap->keys[keycode / 8] & (1u << (keycode % 8)))) up.push_back(keycode);
    for (const xcb_keycode_t keycode : up) {
        handleKey(keycode, false, false);
        windows->flushFrames();
    }
}

// The core grab takes the client's own pointer and the keyboard paired with it: input of other
// master devices (a second keyboard made with `xinput create-master`) neither arms nor counts.
void X11Desktop::Impl::readCoreDevices() {
    corePointer = coreKeyboard = 0;
    Reply<xcb_input_xi_get_client_pointer_reply_t> pointer(
        xcb_input_xi_get_client_pointer_reply(conn, xcb_input_xi_get_client_pointer(conn, XCB_NONE), nullptr));
    if (!pointer) return;
    Reply<xcb_input_xi_query_device_reply_t> device(
        xcb_input_xi_query_device_reply(conn, xcb_input_xi_query_device(conn, pointer->deviceid), nullptr));
    if (!device) return;
    const auto info = xcb_input_xi_query_device_infos_iterator(device.get());
    if (!info.rem || info.data->type != XCB_INPUT_DEVICE_TYPE_MASTER_POINTER) return;
    corePointer = pointer->deviceid;
    coreKeyboard = info.data->attachment;
}

void X11Desktop::Impl::handleButton(int button, bool press, std::int64_t time, int rootX, int rootY) {
    if (button >= 4 && button <= 7) return;  // the wheel
    if (button == 1) {
        leftButtonHeld = press;
        firstMotionAfterPress = press;
    }
    Event event;
    if (button == 1)
        event.type = press ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    else if (button == 3)
        event.type = press ? EventType::RightMouseDown : EventType::RightMouseUp;
    else
        event.type = press ? EventType::OtherMouseDown : EventType::OtherMouseUp;
    event.clickState = press ? clicks.press(button, time, rootX, rootY, doubleClickTime()) : clicks.countFor(button);
    for (const auto& [key, bit] : heldModifiers) event.modifierFlags |= bit;
    event.location = toScreen(rootX, rootY, primaryRect());
    deliver(event);
}

void X11Desktop::Impl::handleMotion(int rootX, int rootY, bool leftHeld) {
    firstMotionAfterPress = false;
    Event event;
    event.type = leftHeld ? EventType::LeftMouseDragged : EventType::MouseMoved;
    for (const auto& [key, bit] : heldModifiers) event.modifierFlags |= bit;
    event.location = toScreen(rootX, rootY, primaryRect());
    deliver(event);
}

bool X11Desktop::Impl::monitorsWant(EventType type) const {
    return std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) { return maskAdmits(m.mask, type); });
}

// Raw motion comes while nothing is grabbed, and only while it is needed (updateRawMotion). A drag
// outside the grab (another program held the pointer when the system armed) needs the position,
// and asks for it; otherwise a move only keeps the tap alive, which needs no position and no more
// than a few moves a second.
void X11Desktop::Impl::handleRawMotion() {
    if (leftButtonHeld && monitorsWant(EventType::LeftMouseDragged)) {
        const auto at = pointerRoot();
        eventPosition = at;
        handleMotion(at.first, at.second, true);
        return;
    }
    firstMotionAfterPress = false;
    const bool tapOff = tap && tap->inRunLoop && !tap->enabled;
    const std::int64_t now = nowMs();
    if (!tapOff && now - lastRawMotionDelivery < RawMotionIntervalMs) return;
    lastRawMotionDelivery = now;
    Event event;
    event.type = leftButtonHeld ? EventType::LeftMouseDragged : EventType::MouseMoved;
    for (const auto& [key, bit] : heldModifiers) event.modifierFlags |= bit;
    deliver(event);
}

void X11Desktop::Impl::deliver(Event event) {
    // An armed system whose grab could not be taken yet tries again at every input.
    if (captured && !watchdogTripped && (!keyboardGrabbed || !pointerGrabbed)) tryGrab();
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

}  // namespace tarno
