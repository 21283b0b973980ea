// The window actions on the focused window: drag, snap, maximize and center, minimize and reopen.
// SPDX-License-Identifier: MIT
#include "actions/SwipeManager.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalState.h"
#include "geometry/ScreenManager.h"
#include "platform/Desktop.h"
#include "platform/Log.h"

namespace tarno {

namespace {

// Log text for a value that may be absent; T needs a matching describe overload.
template <typename T>
std::string describeOptional(const std::optional<T>& value) {
    return value ? "Optional(" + describe(*value) + ")" : std::string("nil");
}

// The focused-window step every action starts with.
std::optional<AccessibilityElement> focusedWindow() {
    const auto reference = AccessibilityElement::frontmostFocusedWindow();
    if (!reference) return std::nullopt;
    return AccessibilityElement(*reference);
}

// Takes out one entry at most: removing 7 from {7, 9, 7} leaves {9, 7}, and an unlisted pid
// changes nothing.
void removeFirst(std::vector<pid_type>& list, pid_type pid) {
    const auto it = std::find(list.begin(), list.end(), pid);
    if (it != list.end()) list.erase(it);
}

bool contains(const std::vector<pid_type>& list, pid_type pid) {
    return std::find(list.begin(), list.end(), pid) != list.end();
}

// Half of a screen length in whole points, as integer division gives it; absent for a length no
// integer holds (NaN, infinite, beyond 2^53), where the cast to an integer would be undefined.
std::optional<double> wholeHalf(double length) {
    if (!std::isfinite(length) || std::fabs(length) > 9007199254740992.0) return std::nullopt;
    // The cast drops the fraction before the division drops the half: 1441.9 becomes 1441, then
    // 720.
    return static_cast<double>(static_cast<long long>(length) / 2);
}

}  // namespace

SwipeManager::SwipeManager() {
    // This position lives outside the object, so a new manager must clear what an earlier one
    // left.
    previousMousePosition.reset();
    if (const auto main = desktop().mainScreen()) {
        const auto halfWidth = wholeHalf(main->frame.width);
        const auto halfHeight = wholeHalf(main->frame.height);
        // The point is set from both halves or not at all: a 1440 by 900 screen gives {720, 450},
        // and without a usable main screen it stays absent.
        if (halfWidth && halfHeight) mouseClickedPoint_ = Point{*halfWidth, *halfHeight};
    }
}

SwipeManager::~SwipeManager() = default;

void SwipeManager::setScreenManager(std::unique_ptr<ScreenManager> manager) {
    // The manager owned until now is destroyed here, so a pointer taken earlier from
    // screenManager() must not be used afterwards.
    screenManager_ = std::move(manager);
}

void SwipeManager::invalidatePreviousMousePosition() {
    // The next dragWindow then starts a new drag with a zero difference, instead of jumping by the
    // distance from the last one.
    previousMousePosition.reset();
}

void SwipeManager::setCurrentMouseLocation(double x, double y) {
    setCurrentMouseX(x);
    setCurrentMouseY(y);
}

void SwipeManager::dragWindow() {
    auto window = focusedWindow();
    if (!window) return;
    window->makeMain();
    if (previousMousePosition) {
        // Previous minus current. From {100, 200} to {110, 190} the difference is {-10, 10}, which
        // takes a window at {50, 50} to {60, 60}: x is subtracted and y added below because the
        // two y axes run in opposite directions.
        setMouseDifference({previousMousePosition->x - currentMouseX(), previousMousePosition->y - currentMouseY()});
    } else {
        setMouseDifference({0, 0});
    }
    if (const auto position = window->position()) {
        const Point difference = mouseDifference();
        window->setPosition(Point{position->x - difference.x, position->y + difference.y});
    }
    // Stored even if the window's position could not be read, so the next step measures only the
    // movement since this one.
    previousMousePosition = Point{currentMouseX(), currentMouseY()};
}

void SwipeManager::moveTo(const std::string& position) {
    auto window = focusedWindow();
    if (!window) return;
    debugLine(describeOptional(window->position()));
    // Each snap replaces the screen manager, and organizeScreens runs before any frame is asked of
    // it.
    setScreenManager(std::make_unique<ScreenManager>());
    screenManager()->organizeScreens();

    const auto origin = window->position();
    const auto size = window->size();
    // The target is worked out from a full frame, so a window that reports only one of the two is
    // left as it is.
    if (!origin || !size) return;
    const Rect frame{origin->x, origin->y, size->width, size->height};
    const Rect target = screenManager()->frameForAlignment(frame, position);
    const double bottom = screenManager()->getCurrentScreenSize(frame).minY();
    debugLine(describe(bottom));

    // The size goes before and after the move, so a window that refuses one order still fits.
    window->setSize(target.size());
    window->setPosition(target.origin());
    window->setSize(target.size());
}

// With one setting on, each double click repeats that action and leaves the lists alone. With both
// on, the lists decide whose turn it is. They hold process ids, so all windows of one application
// share a turn.
void SwipeManager::manageDoubleClick() {
    auto window = focusedWindow();
    if (!window) return;
    const auto pid = window->pid();
    if (!pid) return;

    if (!maximizingEnabled && !centeringEnabled) return;
    if (!maximizingEnabled) {
        centerWindow();
        return;
    }
    if (!centeringEnabled) {
        maximizeWindow();
        return;
    }
    // For pid 42 in neither list, the first double click maximizes and lists it under "Maximized",
    // the second centers it and moves it to "Centered", the third maximizes again. A pid in both
    // lists is centered, as this test comes first.
    if (isFocusedWindowListed("Maximized")) {
        centerWindow();
        removeFirst(windowsMaximized_, *pid);
        windowsCentered_.push_back(*pid);
    } else if (isFocusedWindowListed("Centered")) {
        maximizeWindow();
        removeFirst(windowsCentered_, *pid);
        windowsMaximized_.push_back(*pid);
    } else {
        maximizeWindow();
        windowsMaximized_.push_back(*pid);
    }
}

// Looks up the focused window afresh. No window, no pid or any other list name, which must match
// in case, gives false.
bool SwipeManager::isFocusedWindowListed(const std::string& listName) {
    auto window = focusedWindow();
    if (!window) return false;
    const auto pid = window->pid();
    if (!pid) return false;
    if (listName == "Maximized") return contains(windowsMaximized(), *pid);
    if (listName == "Centered") return contains(windowsCentered(), *pid);
    return false;
}

void SwipeManager::maximizeWindow() {
    applyCycleFrame(true);
}

void SwipeManager::centerWindow() {
    applyCycleFrame(false);
}

void SwipeManager::applyCycleFrame(bool maximize) {
    auto window = focusedWindow();
    if (!window) return;
    setScreenManager(std::make_unique<ScreenManager>());
    const auto origin = window->position();
    const auto size = window->size();
    if (!origin || !size) return;
    const Rect frame{origin->x, origin->y, size->width, size->height};
    const Rect target =
        maximize ? screenManager()->frameForMaximizing(frame, "Left") : screenManager()->frameForCentering(frame);

    debugLine("oldFrame : " + describe(frame) + " \n");
    debugLine("newFrame : " + describeOptional(std::optional<Rect>(target)) + " \n");

    // Position first here, unlike moveTo. Centering ends with a second position write, so the
    // origin has the last word even if resizing shifted the window.
    window->setPosition(target.origin());
    window->setSize(target.size());
    window->setSize(target.size());
    if (!maximize) window->setPosition(target.origin());
}

void SwipeManager::minimizeWindow() {
    auto window = focusedWindow();
    if (!window) return;
    // The window is minimized, then gives up front and main and is minimized again.
    window->minimize();
    window->resignAndMinimize();
    // Kept because a minimized window may no longer be the focused one when it is to be reopened.
    // There is one slot: a later minimize replaces it.
    setPreviouslyMinimizedWindow(std::move(window));
}

void SwipeManager::deminimizeLastWindow() {
    auto& remembered = previouslyMinimizedWindow_;
    // Acts on the remembered element, whatever has the focus now. The slot is not emptied, so a
    // second call addresses the same window again.
    if (!remembered) return;
    remembered->deminimize();
    remembered->makeMain();
    debugLine("Optional(" + remembered->description() + ")");
}

}  // namespace tarno
