// Input events as the system sees them: types, masks, fields, key codes, modifier flags.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Geometry.h"

namespace tarno {

// Event types, numbered as the system's masks count them (bit n stands for type n).
enum class EventType : std::uint32_t {
    Null = 0,
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    // Notices a tap receives when the desktop switched it off.
    TapDisabledByTimeout = 0xFFFFFFFEu,
    TapDisabledByUserInput = 0xFFFFFFFFu,
};

using EventMask = std::uint64_t;

constexpr EventMask maskBit(EventType type) {
    return EventMask{1} << static_cast<std::uint32_t>(type);
}
constexpr bool maskAdmits(EventMask mask, EventType type) {
    return static_cast<std::uint32_t>(type) < 64 && (mask & maskBit(type)) != 0;
}

// The masks the system installs its tap and monitors with, from named bits.
namespace EventMasks {
// The tap: every mouse-button event of the left and right buttons, and keys.
constexpr EventMask Tap = maskBit(EventType::Null) | maskBit(EventType::LeftMouseDown) |
                          maskBit(EventType::LeftMouseUp) | maskBit(EventType::RightMouseDown) |
                          maskBit(EventType::RightMouseUp) | maskBit(EventType::KeyDown) | maskBit(EventType::KeyUp);
constexpr EventMask ModifierChange = maskBit(EventType::FlagsChanged);
// What keeps the tap alive: presses, moves, keys and modifier changes.
constexpr EventMask TapKeeper = maskBit(EventType::LeftMouseDown) | maskBit(EventType::RightMouseDown) |
                                maskBit(EventType::MouseMoved) | maskBit(EventType::KeyDown) |
                                maskBit(EventType::KeyUp) | maskBit(EventType::FlagsChanged);
constexpr EventMask Drag = maskBit(EventType::LeftMouseDragged);
// The tap with the wheel, which grows and shrinks the focused window while armed.
constexpr EventMask TapWithWheel = Tap | maskBit(EventType::ScrollWheel);
static_assert(Tap == 3103 && ModifierChange == 4096 && TapKeeper == 7210 && Drag == 64);
}  // namespace EventMasks

// The key codes the system acts on (the codes of a US keyboard's keys; the X11 desktop maps the
// keys of any layout onto them).
namespace KeyCode {
constexpr std::uint16_t A = 0;
constexpr std::uint16_t S = 1;
constexpr std::uint16_t D = 2;
constexpr std::uint16_t C = 8;
constexpr std::uint16_t Q = 12;
constexpr std::uint16_t W = 13;
constexpr std::uint16_t E = 14;
constexpr std::uint16_t Z = 6;
constexpr std::uint16_t N = 45;
constexpr std::uint16_t T = 17;
constexpr std::uint16_t RightCommand = 54;
constexpr std::uint16_t Command = 55;  // Super on Linux
constexpr std::uint16_t Shift = 56;
constexpr std::uint16_t CapsLock = 57;
constexpr std::uint16_t Option = 58;  // Alt on Linux
constexpr std::uint16_t Control = 59;
constexpr std::uint16_t RightShift = 60;
constexpr std::uint16_t RightOption = 61;
constexpr std::uint16_t RightControl = 62;
constexpr std::uint16_t Function = 63;
constexpr std::uint16_t LeftArrow = 123;
constexpr std::uint16_t RightArrow = 124;
constexpr std::uint16_t DownArrow = 125;
constexpr std::uint16_t UpArrow = 126;
}  // namespace KeyCode

// Integer fields of an event that the dispatcher reads.
enum class EventField : int { MouseEventClickState = 1, KeyboardEventKeycode = 9, ScrollWheelEventDeltaAxis1 = 11 };

// Modifier flag bits of an event.
namespace ModifierFlag {
constexpr std::uint64_t NonCoalesced = 256;
constexpr std::uint64_t CapsLock = 1u << 16;
constexpr std::uint64_t Shift = 1u << 17;
constexpr std::uint64_t Control = 1u << 18;
constexpr std::uint64_t Option = 1u << 19;
constexpr std::uint64_t Command = 1u << 20;
constexpr std::uint64_t Function = 1u << 23;
}  // namespace ModifierFlag

// One input event, as the tap and the monitors see it.
struct Event {
    EventType type = EventType::Null;
    std::int64_t clickState = 0;  // field 1
    std::int64_t keyCode = 0;     // field 9 (and the key code of a modifier change)
    std::uint64_t modifierFlags = ModifierFlag::NonCoalesced;
    bool isRepeat = false;         // an automatic key repeat
    Point location;                // pointer, screen coordinates, when the event happened
    std::int64_t scrollDelta = 0;  // field 11: wheel steps, positive away from the user (up)
};

std::int64_t eventGetIntegerValueField(const Event* event, EventField field);

// The event tap. The callback gives back the event to pass it on, or nullptr to swallow it.
struct EventTapProxy;
using EventTapCallBack = Event* (*)(EventTapProxy* proxy, EventType type, Event* event, void* userInfo);

enum class EventTapLocation : int { HID = 0, Session = 1, AnnotatedSession = 2 };
enum class EventTapPlacement : int { HeadInsert = 0, TailAppend = 1 };
enum class EventTapOptions : int { Default = 0, ListenOnly = 1 };

class EventTap {
public:
    virtual ~EventTap() = default;
};

// What a real desktop keeps of the one tap it serves.
class DesktopEventTap : public EventTap {
public:
    EventMask mask = 0;
    EventTapCallBack callback = nullptr;
    void* userInfo = nullptr;
    bool enabled = false;
    bool inRunLoop = false;
};

// Global monitors receive copies of events meant for other applications.
using MonitorHandle = std::uint64_t;
using MonitorHandler = std::function<void(const Event&)>;

}  // namespace tarno
