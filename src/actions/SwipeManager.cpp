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

// Moves, resizes, minimizes and reopens windows of other applications, and undoes or redoes those
// changes. An action looks up the focused window anew, works out the new state, hands the old one
// to remember() for the history and only then moves, resizes or minimizes the window. Snapping,
// maximizing, centering, wheel steps and screen changes get their target frame from a fresh
// ScreenManager, while a drag follows the mouse position set beforehand. Undo and redo take a step
// from the history, let applyStep() carry it out and push the step it returns on the opposite
// side. Two marks keep a drag or a run of wheel steps to one undo step.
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

// Takes out one entry at most, so a pid listed twice stays listed once; a pid that is not there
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
    // The cast drops the fraction before the division does: 1081.9 becomes 1081 and then 540, not
    // 540.95.
    return static_cast<double>(static_cast<long long>(length) / 2);
}

// The window's frame from its position and size, read in that order; absent when either is.
std::optional<Rect> frameOf(const AccessibilityElement& window) {
    const auto origin = window.position();
    const auto size = window.size();
    if (!origin || !size) return std::nullopt;
    return Rect{origin->x, origin->y, size->width, size->height};
}

}  // namespace

// The clicked point starts at half the main screen's width and height, (960, 540) for 1920 by
// 1080. It stays absent when there is no main screen or when either length has no whole half.
SwipeManager::SwipeManager() {
    previousMousePosition.reset();
    if (const auto main = desktop().mainScreen()) {
        const auto halfWidth = wholeHalf(main->frame.width);
        const auto halfHeight = wholeHalf(main->frame.height);
        if (halfWidth && halfHeight) mouseClickedPoint_ = Point{*halfWidth, *halfHeight};
    }
}

// Defined here because the header only forward-declares ScreenManager, and the unique_ptr member
// needs the complete type to delete it.
SwipeManager::~SwipeManager() = default;

// Destroys the manager held before, so a pointer obtained earlier from screenManager() must not be
// used after this call.
void SwipeManager::setScreenManager(std::unique_ptr<ScreenManager> manager) {
    screenManager_ = std::move(manager);
}

// Ends the current drag: without a previous position the next dragWindow() moves the window by
// nothing, and with the mark cleared it records a new undo step.
void SwipeManager::invalidatePreviousMousePosition() {
    previousMousePosition.reset();
    dragRecorded_ = false;
    wheelRecordedFor_.reset();
}

void SwipeManager::setCurrentMouseLocation(double x, double y) {
    setCurrentMouseX(x);
    setCurrentMouseY(y);
}

// Each call moves the window by the mouse's travel since the last call, added to the position the
// window reports now. The caller sets the current mouse location first.
void SwipeManager::dragWindow() {
    auto window = focusedWindow();
    if (!window) return;
    window->makeMain();
    if (previousMousePosition) {
        setMouseDifference({previousMousePosition->x - currentMouseX(), previousMousePosition->y - currentMouseY()});
    } else {
        // The first step of a drag has nothing to measure from, so it only sets the starting point
        // for the next one.
        setMouseDifference({0, 0});
    }
    if (const auto position = window->position()) {
        // A whole drag is one undo step: the position it started from. Its later steps ask nothing
        // more (a press or the chord's release starts the next drag).
        if (!dragRecorded_) {
            // The mark is set after remember(), which clears it. In the other order every mouse
            // movement would record a step of its own and soon push older changes out of the
            // capped history.
            remember(*window, {HistoryStep::Kind::Position, {position->x, position->y, 0, 0}});
            dragRecorded_ = true;
        }
        const Point difference = mouseDifference();
        // The signs differ because the mouse's y grows upwards and the window's y downwards. With
        // the mouse going from (100, 500) to (110, 520) the difference is (-10, -20), and a window
        // at (300, 200) goes to (310, 180).
        window->setPosition(Point{position->x - difference.x, position->y + difference.y});
    }
    previousMousePosition = Point{currentMouseX(), currentMouseY()};
}

void SwipeManager::moveTo(const std::string& position) {
    auto window = focusedWindow();
    if (!window) return;
    debugLine(describeOptional(window->position()));
    setScreenManager(std::make_unique<ScreenManager>());
    screenManager()->organizeScreens();

    const auto origin = window->position();
    const auto size = window->size();
    if (!origin || !size) return;
    const Rect frame{origin->x, origin->y, size->width, size->height};
    Rect target = screenManager()->frameForAlignment(frame, position);
    const double bottom = screenManager()->getCurrentScreenSize(frame).minY();
    debugLine(describe(bottom));
    // On a usable width of 1920, a window that takes the sizes it is given goes 960, 1280, 640
    // with repeated "Left", then back to 960, since 640 matches neither test and the target stays
    // the half. Other positions, such as the corners, do not cycle.
    if (cyclesSizes && (position == "Left" || position == "Right" || position == "Top" || position == "Bottom")) {
        // The same arrow on a window that fills that half: 2/3, then 1/3, then the half again.
        const Rect twoThirds = screenManager()->frameForAlignment(frame, position, 2.0 / 3.0);
        if (framesMatch(frame, target))
            target = twoThirds;
        else if (framesMatch(frame, twoThirds))
            target = screenManager()->frameForAlignment(frame, position, 1.0 / 3.0);
    }
    remember(*window, {HistoryStep::Kind::Frame, frame});

    // The size goes before and after the move, so a window that refuses one order still fits.
    window->setSize(target.size());
    window->setPosition(target.origin());
    window->setSize(target.size());
}

// With both settings on, the double click alternates: an application in neither list is maximized,
// then centered, then maximized again. The lists hold process ids, so the windows of one
// application share one place in this cycle. With only one setting on, that action runs each time
// and the lists stay as they are.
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
    if (isFocusedWindowListed("Maximized")) {
        centerWindow();
        // Moving the pid from one list to the other keeps it out of both at once; "Maximized" is
        // tested first and would otherwise win on the next double click.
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

// Looks up the focused window itself rather than taking one from the caller. No window, no pid or
// an unknown list name all give false.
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

    remember(*window, {HistoryStep::Kind::Frame, frame});
    debugLine("oldFrame : " + describe(frame) + " \n");
    debugLine("newFrame : " + describeOptional(std::optional<Rect>(target)) + " \n");

    window->setPosition(target.origin());
    window->setSize(target.size());
    window->setSize(target.size());
    // Centering ends with the origin, written again once the size has been set, so the last word
    // is on where the window sits.
    if (!maximize) window->setPosition(target.origin());
}

void SwipeManager::minimizeWindow() {
    auto window = focusedWindow();
    if (!window) return;
    // The frame stays empty because applyStep() never reads it for a minimize; the kind alone says
    // what to do.
    remember(*window, {HistoryStep::Kind::Minimized, {}});
    window->minimize();
    window->resignAndMinimize();
    // Remembered here because a minimized window can no longer be found through the focus;
    // deminimizeLastWindow() works from this element. The local is moved from and must not be used
    // afterwards.
    setPreviouslyMinimizedWindow(std::move(window));
}

void SwipeManager::deminimizeLastWindow() {
    auto& remembered = previouslyMinimizedWindow_;
    if (!remembered) return;
    // Reopened by the letter, the window's minimize is no longer there to undo.
    const std::string key = remembered->description();
    // Only a minimize on top is dropped. If another change to this window was recorded later, its
    // step stays for undo.
    if (const auto top = history_.topUndo(key); top && top->kind == HistoryStep::Kind::Minimized)
        history_.takeUndo(key);
    remembered->deminimize();
    remembered->makeMain();
    debugLine("Optional(" + remembered->description() + ")");
}

// Call this before writing to the window, as `before` is the state undo gives back. Clearing both
// marks means that a snap in the middle of a drag makes the next drag step record its position
// anew. A caller that starts a run sets its mark after this call.
void SwipeManager::remember(const AccessibilityElement& window, const HistoryStep& before) {
    dragRecorded_ = false;
    wheelRecordedFor_.reset();
    history_.record(window.elementRef(), before);
}

std::optional<HistoryStep> SwipeManager::applyStep(AccessibilityElement& window, const HistoryStep& step,
                                                   bool undoing) {
    if (step.kind == HistoryStep::Kind::Minimized) {
        if (undoing) {
            window.deminimize();
            window.makeMain();
        } else {
            window.minimize();
            window.resignAndMinimize();
            setPreviouslyMinimizedWindow(window);
        }
        // The same step serves both directions, since `undoing` decides whether the window opens
        // or is minimized.
        return step;
    }
    const auto read = frameOf(window);
    if (!read) return std::nullopt;
    // Read before any write, so that the returned step leads back to where the window is now.
    const Rect present = *read;
    setScreenManager(std::make_unique<ScreenManager>());
    if (step.kind == HistoryStep::Kind::Position) {
        // A screen that went away since: the window comes back on the nearest one.
        const Rect target =
            screenManager()->frameKeptOnScreens({step.frame.x, step.frame.y, present.width, present.height});
        if (target.size() != present.size()) window.setSize(target.size());
        window.setPosition(target.origin());
        // The returned step has the same kind as the one applied, so a drag's redo restores an
        // origin and leaves the size out.
        return HistoryStep{HistoryStep::Kind::Position, {present.x, present.y, 0, 0}};
    }
    const Rect target = screenManager()->frameKeptOnScreens(step.frame);
    window.setSize(target.size());
    window.setPosition(target.origin());
    window.setSize(target.size());
    return HistoryStep{HistoryStep::Kind::Frame, present};
}

void SwipeManager::undoLastChange() {
    dragRecorded_ = false;
    wheelRecordedFor_.reset();
    history_.forgetClosedWindows();
    // A window minimized last has no focus to be found by: undoing that minimize opens it again.
    if (const auto last = history_.lastChanged()) {
        AccessibilityElement window(*last);
        const auto top = history_.topUndo(window.description());
        // topUndo() only looks, so when a condition fails the step is still there for the
        // focused-window path below. A window that does not say whether it is minimized counts as
        // not minimized.
        if (top && top->kind == HistoryStep::Kind::Minimized && window.minimized().value_or(false)) {
            history_.takeUndo(window.description());
            if (const auto back = applyStep(window, *top, true)) history_.pushRedo(window.elementRef(), *back);
            return;
        }
    }
    auto window = focusedWindow();
    if (!window) return;
    const auto step = history_.takeUndo(window->description());
    if (!step) return;
    // pushRedo() leaves the remaining redo steps alone; going through remember() would clear them
    // and allow only one redo.
    if (const auto back = applyStep(*window, *step, true)) history_.pushRedo(window->elementRef(), *back);
}

void SwipeManager::redoLastChange() {
    dragRecorded_ = false;
    wheelRecordedFor_.reset();
    history_.forgetClosedWindows();
    auto window = focusedWindow();
    if (!window) return;
    const auto step = history_.takeRedo(window->description());
    if (!step) return;
    if (const auto back = applyStep(*window, *step, false)) history_.pushUndo(window->elementRef(), *back);
}

void SwipeManager::moveToNextScreen(int step) {
    auto window = focusedWindow();
    if (!window) return;
    const auto frame = frameOf(*window);
    if (!frame) return;
    setScreenManager(std::make_unique<ScreenManager>());
    const auto target = screenManager()->frameOnNextScreen(*frame, step);
    // With no target nothing has been recorded or written yet, so undo gains no step without
    // effect.
    if (!target) return;
    remember(*window, {HistoryStep::Kind::Frame, *frame});
    window->setSize(target->size());
    window->setPosition(target->origin());
    window->setSize(target->size());
}

void SwipeManager::resizeByWheel(int direction) {
    auto window = focusedWindow();
    if (!window) return;
    const auto frame = frameOf(*window);
    if (!frame) return;
    setScreenManager(std::make_unique<ScreenManager>());
    const Rect target = screenManager()->frameForWheel(*frame, direction);
    // A frame that cannot change further ends here, before it could add an undo step.
    if (target == *frame) return;
    // A run of wheel steps on one window is one undo step, as a drag is.
    if (const std::string key = window->description(); wheelRecordedFor_ != key) {
        remember(*window, {HistoryStep::Kind::Frame, *frame});
        // Set after remember(), which clears it. An empty mark differs from any key, so the first
        // wheel step of a run records and later ones on the same window do not.
        wheelRecordedFor_ = key;
    }
    window->setSize(target.size());
    // The window keeps its own minimum: what it took is centred where the frame was.
    const Rect placed = screenManager()->frameAroundCentre(*frame, window->size().value_or(target.size()));
    window->setPosition(placed.origin());
}

}  // namespace tarno
