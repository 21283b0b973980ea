// The window actions: drag, snap, maximize and center, minimize and reopen.
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "accessibility/AccessibilityElement.h"
#include "actions/WindowHistory.h"
#include "platform/Geometry.h"

namespace tarno {

class ScreenManager;

// Carries out every window action on the focused window of the frontmost application: drag,
// snap to a position, maximize and center, minimize and reopen.
class SwipeManager : public QObject {
    Q_OBJECT
public:
    SwipeManager();
    ~SwipeManager() override;

    virtual ScreenManager* screenManager() const { return screenManager_.get(); }
    virtual void setScreenManager(std::unique_ptr<ScreenManager> manager);
    virtual double currentMouseX() const { return currentMouseX_; }
    virtual void setCurrentMouseX(double x) { currentMouseX_ = x; }
    virtual double currentMouseY() const { return currentMouseY_; }
    virtual void setCurrentMouseY(double y) { currentMouseY_ = y; }
    virtual Point mouseDifference() const { return mouseDifference_; }
    virtual void setMouseDifference(Point difference) { mouseDifference_ = difference; }
    virtual void invalidatePreviousMousePosition();
    virtual void setMouseClickedPoint(std::optional<Point> point) { mouseClickedPoint_ = point; }
    virtual std::optional<Point> mouseClickedPoint() const { return mouseClickedPoint_; }
    virtual const std::vector<pid_type>& windowsMaximized() const { return windowsMaximized_; }
    virtual void setWindowsMaximized(std::vector<pid_type> pids) { windowsMaximized_ = std::move(pids); }
    virtual const std::vector<pid_type>& windowsCentered() const { return windowsCentered_; }
    virtual void setWindowsCentered(std::vector<pid_type> pids) { windowsCentered_ = std::move(pids); }
    virtual void manageDoubleClick();
    virtual void moveTo(const std::string& position);
    virtual const std::optional<AccessibilityElement>& previouslyMinimizedWindow() const {
        return previouslyMinimizedWindow_;
    }
    virtual void setPreviouslyMinimizedWindow(std::optional<AccessibilityElement> element) {
        previouslyMinimizedWindow_ = std::move(element);
    }
    virtual void minimizeWindow();
    virtual void deminimizeLastWindow();
    virtual void maximizeWindow();
    virtual void centerWindow();
    virtual void dragWindow();
    virtual void setCurrentMouseLocation(double x, double y);

    // Puts the focused window back to the frame it had before TARNO's last change to it (a
    // minimize undone opens the window again); redo gives the change back.
    virtual void undoLastChange();
    virtual void redoLastChange();
    // Sends the focused window to the next screen (`step` 1) or the previous one (-1).
    virtual void moveToNextScreen(int step);
    // Grows (`direction` 1) or shrinks (-1) the focused window by a tenth of its free area.
    virtual void resizeByWheel(int direction);
    virtual const WindowHistory& history() const { return history_; }

    // Whether the frontmost application is in the list "Maximized" or "Centered".
    bool isFocusedWindowListed(const std::string& listName);

private:
    // Maximize and center share their steps; only the frame and the write order differ.
    void applyCycleFrame(bool maximize);
    // A new change to the window: its undo step, and the end of any drag or wheel run before it.
    void remember(const AccessibilityElement& window, const HistoryStep& before);
    // Gives the window the state a step holds; gives back the step that returns to the present one.
    std::optional<HistoryStep> applyStep(AccessibilityElement& window, const HistoryStep& step, bool undoing);

    std::unique_ptr<ScreenManager> screenManager_;
    double currentMouseX_ = 0;
    double currentMouseY_ = 0;
    Point mouseDifference_;
    std::optional<Point> mouseClickedPoint_;
    std::vector<pid_type> windowsMaximized_;
    std::vector<pid_type> windowsCentered_;
    std::optional<AccessibilityElement> previouslyMinimizedWindow_;
    WindowHistory history_;
    // The drag that is already one undo step, and the window whose run of wheel steps is.
    bool dragRecorded_ = false;
    std::optional<std::string> wheelRecordedFor_;
};

}  // namespace tarno
