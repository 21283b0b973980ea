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
    OtherMouseDown = 25,
    // Notices a tap receives when the desktop switched it off.
    TapDisabledByTimeout = 0xFFFFFFFEu,
    TapDisabledByUserInput = 0xFFFFFFFFu,
};

using EventMask = std::uint64_t;

constexpr EventMask maskBit(EventType type) { return EventMask{1} << static_cast<std::uint32_t>(type); }
constexpr bool maskAdmits(EventMask mask, EventType type) {
    return static_cast<std::uint32_t>(type) < 64 && (mask & maskBit(type)) != 0;
}

// Integer fields of an event that the dispatcher reads.
enum class EventField : int { MouseEventClickState = 1, KeyboardEventKeycode = 9 };

// Modifier flag bits of an event.
namespace ModifierFlag {
constexpr std::uint64_t NonCoalesced = 256;
constexpr std::uint64_t CapsLock = 1u << 16;
constexpr std::uint64_t Shift = 1u << 17;
constexpr std::uint64_t Control = 1u << 18;
constexpr std::uint64_t Option = 1u << 19;
constexpr std::uint64_t Command = 1u << 20;
}  // namespace ModifierFlag

// One input event, as the tap and the monitors see it.
struct Event {
    EventType type = EventType::Null;
    std::int64_t clickState = 0;       // field 1
    std::int64_t keyCode = 0;          // field 9 (and the key code of a modifier change)
    std::uint64_t modifierFlags = ModifierFlag::NonCoalesced;
    bool isRepeat = false;             // an automatic key repeat
    Point location;                    // pointer, screen coordinates, when the event happened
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

// Global monitors receive copies of events meant for other applications.
using MonitorHandle = std::uint64_t;
using MonitorHandler = std::function<void(const Event&)>;

}  // namespace tarno
