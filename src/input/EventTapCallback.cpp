// The event tap's dispatcher: what each key and click does while armed.
// SPDX-License-Identifier: MIT
#include "input/EventTapCallback.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QMetaObject>

#include "actions/SwipeManager.h"
#include "core/GlobalState.h"
#include "input/KeyInputController.h"
#include "platform/Desktop.h"
#include "platform/Log.h"

namespace tarno {

namespace {

// handleKey puts no code into pressedKeys that is not listed here, so a new direction key needs a
// case here as well as a rule in positionForPressedKeys.
bool isDirectionKey(std::int64_t code) {
    switch (code) {
        case KeyCode::A:
        case KeyCode::S:
        case KeyCode::D:
        case KeyCode::W:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::DownArrow:
        case KeyCode::UpArrow:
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

// The size test comes first, so front() is never called on an empty list. Copies count too: a list
// holding the same key twice does not match.
bool onlyOne(const std::vector<std::int64_t>& keys, std::int64_t a, std::int64_t b) {
    return keys.size() == 1 && (keys.front() == a || keys.front() == b);
}

void printPressedKeys() {
    // Every key and click passes here: nothing is built when the lines go nowhere.
    if (!debugLinesWritten()) return;
    std::string line = "[";
    for (std::size_t i = 0; i < pressedKeys.size(); ++i) {
        if (i) line += ", ";
        line += std::to_string(pressedKeys[i]);
    }
    debugLine(line + "]");
}

// The direct connection runs quitApplication in this thread before the call returns. Without a
// delegate nothing happens.
void quit() {
    if (QObject* delegate = desktop().applicationDelegate())
        QMetaObject::invokeMethod(delegate, "quitApplication", Qt::DirectConnection);
}

// Reads the modifiers that flagsChanged keeps in keysDown, not the flags of the key event being
// handled.
bool shiftHeld() {
    return std::any_of(keysDown.begin(), keysDown.end(),
                       [](std::uint16_t code) { return code == KeyCode::Shift || code == KeyCode::RightShift; });
}

void handleKey(EventType type, std::int64_t code, bool isRepeat) {
    SwipeManager* swipe = sharedSwipeManager;
    if (code == KeyCode::T) {
        quit();
        return;
    }
    // Z undoes, Shift+Z redoes, N sends to the next screen and Shift+N to the previous one; a
    // held key does it once.
    if (code == KeyCode::Z || code == KeyCode::N) {
        if (type != EventType::KeyDown || isRepeat || !swipe) return;
        if (code == KeyCode::Z) shiftHeld() ? swipe->redoLastChange() : swipe->undoLastChange();
        if (code == KeyCode::N) swipe->moveToNextScreen(shiftHeld() ? -1 : 1);
        return;
    }
    // Tested before the direction keys, so a direction letter chosen as this button stops snapping
    // windows and never enters pressedKeys.
    if (code == deminimizeButton) {
        if (swipe) swipe->deminimizeLastWindow();
        return;
    }
    if (!isDirectionKey(code)) return;
    if (type == EventType::KeyUp) {
        // Removes every copy that repeats have added. A release moves nothing by itself: letting
        // go of Up after a corner leaves Left in the list and the window where it is.
        std::erase(pressedKeys, code);
        return;
    }
    // The key is added before the lookup so that it counts: Left gives "Left", then Up makes the
    // list Left, Up and gives "TopLeft". A repeat adds another copy, so Left, Left matches no half
    // and a held arrow snaps once, while a corner still matches and is asked for again.
    pressedKeys.push_back(code);
    if (const auto position = positionForPressedKeys(pressedKeys); position && swipe) swipe->moveTo(*position);
}

}  // namespace

std::optional<const char*> positionForPressedKeys(const std::vector<std::int64_t>& keys) {
    using namespace KeyCode;
    // Corners come before halves and tolerate extra keys: Left, Up, Down gives "TopLeft" because
    // that pair is tested first. Both keys must come from the same set, so A with the up arrow
    // gives no position.
    if (holdsBoth(keys, LeftArrow, UpArrow) || holdsBoth(keys, A, W)) return "TopLeft";
    if (holdsBoth(keys, RightArrow, UpArrow) || holdsBoth(keys, W, D)) return "TopRight";
    if (holdsBoth(keys, LeftArrow, DownArrow) || holdsBoth(keys, A, S)) return "BottomLeft";
    if (holdsBoth(keys, RightArrow, DownArrow) || holdsBoth(keys, S, D)) return "BottomRight";
    if (onlyOne(keys, LeftArrow, A)) return "Left";
    if (onlyOne(keys, UpArrow, W)) return "Top";
    if (onlyOne(keys, RightArrow, D)) return "Right";
    if (onlyOne(keys, DownArrow, S)) return "Bottom";
    return std::nullopt;
}

Event* eventTapCallback(EventTapProxy*, EventType type, Event* event, void*) {
    // Logged before dispatch, so the line shows the keys held before this event changes them.
    printPressedKeys();
    return dispatchTapEvent(type, event);
}

Event* dispatchTapEvent(EventType type, Event* event) {
    SwipeManager* swipe = sharedSwipeManager;

    // Has to run before isArmed is asked, since it may change `activated` when the focus has moved
    // to or from an application left alone.
    followFocusWhileChordHeld();
    // The press is recorded even when disarmed, ahead of the early return below.
    if (type == EventType::LeftMouseDown && swipe) swipe->setMouseClickedPoint(desktop().mouseLocation());

    if (!isArmed()) {
        // People let go of the chord a moment before the arrow: a direction key that comes up is no
        // longer held, armed or not, or it would spoil every snap after it.
        if (type == EventType::KeyUp)
            std::erase(pressedKeys, eventGetIntegerValueField(event, EventField::KeyboardEventKeycode));
        // Forgets the last drag position while disarmed, so that a later drag does not measure its
        // travel from an old point.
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
                // A new press starts a new drag, so the position left by the previous one is
                // dropped first.
                swipe->invalidatePreviousMousePosition();
                swipe->setMouseClickedPoint(desktop().mouseLocation());
                // Only a click count of exactly 2 acts; a third quick click counted as 3 does not.
                if (eventGetIntegerValueField(event, EventField::MouseEventClickState) == 2) swipe->manageDoubleClick();
            }
            return nullptr;
        case EventType::KeyDown:
        case EventType::KeyUp:
            handleKey(type, eventGetIntegerValueField(event, EventField::KeyboardEventKeycode),
                      event && event->isRepeat);
            return nullptr;
        case EventType::ScrollWheel:
            // Only the sign of the delta matters: 1 and 5 both give one step of 1, and -3 gives
            // one of -1. A zero delta resizes nothing but is still swallowed.
            if (const auto delta = eventGetIntegerValueField(event, EventField::ScrollWheelEventDeltaAxis1);
                delta != 0 && swipe)
                swipe->resizeByWheel(delta > 0 ? 1 : -1);
            return nullptr;
        case EventType::LeftMouseDragged:
            // Only swallowed here; the window is moved by KeyInputController::mouseDraggedHandler,
            // which gets drags through its own global monitor.
            return nullptr;
        case EventType::RightMouseDown:
            if (swipe) {
                // The pointer is handed over before minimizeWindow, so that the manager holds the
                // place of this click and not of an earlier drag.
                const Point location = desktop().mouseLocation();
                swipe->setCurrentMouseLocation(location.x, location.y);
                swipe->minimizeWindow();
            }
            return nullptr;
        default:
            // Event types not handled above go on to their receiver even while armed, and they end
            // the current drag step.
            previousMousePosition.reset();
            return event;
    }
}

}  // namespace tarno
