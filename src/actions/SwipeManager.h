// The window actions: drag, snap, maximize and center, minimize and reopen.
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "accessibility/AccessibilityElement.h"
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

    // Whether the frontmost application is in the list "Maximized" or "Centered".
    bool isFocusedWindowListed(const std::string& listName);

private:
    // Maximize and center share their steps; only the frame and the write order differ.
    void applyCycleFrame(bool maximize);

    std::unique_ptr<ScreenManager> screenManager_;
    double currentMouseX_ = 0;
    double currentMouseY_ = 0;
    Point mouseDifference_;
    std::optional<Point> mouseClickedPoint_;
    std::vector<pid_type> windowsMaximized_;
    std::vector<pid_type> windowsCentered_;
    std::optional<AccessibilityElement> previouslyMinimizedWindow_;
};

}  // namespace tarno
