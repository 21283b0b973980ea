#include "input/EventTapCallback.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QMetaObject>

#include "actions/SwipeManager.h"
#include "core/GlobalState.h"
#include "input/KeyInputController.h"
#include "platform/Desktop.h"

namespace tarno {

namespace {

constexpr std::int64_t kQuitKey = 17;  // T

bool isDirectionKey(std::int64_t code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 13:
    case 123:
    case 124:
    case 125:
    case 126:
        return true;
    default:
        return false;
    }
}

bool holds(const std::vector<std::int64_t>& keys, std::int64_t code) {
    return std::find(keys.begin(), keys.end(), code) != keys.end();
}

bool holdsBoth(const std::vector<std::int64_t>& keys, std::int64_t a, std::int64_t b) {
    return holds(keys, a) && holds(keys, b);
}

bool onlyOne(const std::vector<std::int64_t>& keys, std::int64_t a, std::int64_t b) {
    return keys.size() == 1 && (keys.front() == a || keys.front() == b);
}

void printPressedKeys() {
    std::string line = "[";
    for (std::size_t i = 0; i < pressedKeys.size(); ++i) {
        if (i) line += ", ";
        line += std::to_string(pressedKeys[i]);
    }
    line += "]\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

void quit() {
    if (QObject* delegate = desktop().applicationDelegate())
        QMetaObject::invokeMethod(delegate, "quitApplication", Qt::DirectConnection);
}

void handleKey(EventType type, std::int64_t code) {
    SwipeManager* swipe = sharedSwipeManager;
    if (code == kQuitKey) {
        quit();
        return;
    }
    if (code == deminimizeButton) {
        if (swipe) swipe->deminimizeLastWindow();
        return;
    }
    if (!isDirectionKey(code)) return;
    if (type == EventType::KeyUp) {
        std::erase(pressedKeys, code);
        return;
    }
    pressedKeys.push_back(code);
    if (const auto position = positionForPressedKeys(pressedKeys); position && swipe) swipe->moveTo(*position);
}

}  // namespace

std::optional<const char*> positionForPressedKeys(const std::vector<std::int64_t>& keys) {
    if (holdsBoth(keys, 123, 126) || holdsBoth(keys, 0, 13)) return "TopLeft";
    if (holdsBoth(keys, 124, 126) || holdsBoth(keys, 13, 2)) return "TopRight";
    if (holdsBoth(keys, 123, 125) || holdsBoth(keys, 0, 1)) return "BottomLeft";
    if (holdsBoth(keys, 124, 125) || holdsBoth(keys, 1, 2)) return "BottomRight";
    if (onlyOne(keys, 123, 0)) return "Left";
    if (onlyOne(keys, 126, 13)) return "Top";
    if (onlyOne(keys, 124, 2)) return "Right";
    if (onlyOne(keys, 125, 1)) return "Bottom";
    return std::nullopt;
}

Event* eventTapCallback(EventTapProxy*, EventType type, Event* event, void*) {
    printPressedKeys();
    return dispatchTapEvent(type, event);
}

Event* dispatchTapEvent(EventType type, Event* event) {
    SwipeManager* swipe = sharedSwipeManager;

    if (type == EventType::LeftMouseDown && swipe) swipe->setMouseClickedPoint(desktop().mouseLocation());

    if (!isArmed()) {
        previousMousePosition.reset();
        return event;
    }

    switch (type) {
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp:
    case EventType::OtherMouseDown:
        return nullptr;
    case EventType::LeftMouseDown:
        if (swipe) {
            swipe->invalidatePreviousMousePosition();
            swipe->setMouseClickedPoint(desktop().mouseLocation());
            if (eventGetIntegerValueField(event, EventField::MouseEventClickState) == 2) swipe->manageDoubleClick();
        }
        return nullptr;
    case EventType::KeyDown:
    case EventType::KeyUp:
        handleKey(type, eventGetIntegerValueField(event, EventField::KeyboardEventKeycode));
        return nullptr;
    case EventType::LeftMouseDragged:
        return nullptr;
    case EventType::RightMouseDown:
        if (swipe) {
            const Point location = desktop().mouseLocation();
            swipe->setCurrentMouseLocation(location.x, location.y);
            swipe->minimizeWindow();
        }
        return nullptr;
    default:
        previousMousePosition.reset();
        return event;
    }
}

}  // namespace tarno
