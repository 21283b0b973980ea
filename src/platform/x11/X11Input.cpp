// Input: XInput 2 raw events and the grab's core events turned into the system's events (keys,
// buttons with their click counts, motion), and their delivery to the tap and the monitors.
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

constexpr int DoubleClickDistance = 4;

}  // namespace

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
            // The key map and the layout in use decide what a key is; XKB tells of their changes
            // (a client of XKB hears of a new key map through XKB, not through the core notice).
            xkbEventBase = ext->first_event;
            const std::uint16_t events = XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY;
            xcb_xkb_select_events(conn, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0xff, 0xff, nullptr);
        }
    }
    if (std::string error; !keyboard.open(conn, error)) qCWarning(lcTarno, "%s", error.c_str());
    // Root properties tell when the window manager changes (what it supports is kept meanwhile);
    // its structure notices carry a new tray host's MANAGER message.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &rootEvents);
    if (haveRandr)
        xcb_randr_select_input(conn, root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    xcb_flush(conn);
}

Point X11Desktop::Impl::pointerRoot(bool* ok) const {
    Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(conn, xcb_query_pointer(conn, root), nullptr));
    if (ok) *ok = pointer != nullptr;
    if (!pointer) return {};
    return {double(pointer->root_x), double(pointer->root_y)};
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
    if (handleInstanceEvent(event) || handleTrayHostEvent(event)) return;
    switch (type) {
        case 0:  // an error of a request on a window that vanished meanwhile: nothing to report
            return;
        case XCB_PROPERTY_NOTIFY: {
            auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->atom == atoms.netSupported || property->atom == atoms.netSupportingWmCheck)
                supportedCache.reset();
            return;
        }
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
                keyboard.handleEvent(event);
                return;
            }
            if (haveRandr &&
                (type == randrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrEventBase + XCB_RANDR_NOTIFY))
                primaryCacheValid = false;
            return;
    }
}

void X11Desktop::Impl::handleKey(xcb_keycode_t keycode, bool press, bool repeatFlag) {
    const x11::KeyMeaning key = keyboard.meaningOf(keycode);
    const std::int64_t code = key.code;
    const bool wasHeld = heldKeys.count(keycode) != 0;
    // A release of a key that is not down changes nothing (input injectors send such releases).
    if (!press && !wasHeld) return;
    if (press)
        heldKeys.insert(keycode);
    else
        heldKeys.erase(keycode);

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

}  // namespace tarno
