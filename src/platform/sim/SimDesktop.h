// The simulated desktop: screens, applications, windows and input in memory, every call recorded.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/Desktop.h"
#include "platform/EventDelivery.h"
#include "platform/Menu.h"
#include "platform/sim/SimLoginItems.h"

namespace tarno {

// An in-memory desktop: screens, applications with windows, the pointer, input delivery.
// A test drives it one event at a time and reads back every call the system made on it.
class SimDesktop : public Desktop {
public:
    struct Window {
        std::string id;
        pid_type pid = 0;
        Point position;
        Size size;
        bool minimized = false;
        bool main = false;
        bool closed = false;
        bool pidUnreadable = false;
        Size minimumSize;           // a size write below it gives this much
        std::string applicationId;  // empty: the application gives none
        std::set<std::string> refusedWrites;
        std::set<std::string> wrongTypeReads;
    };
    struct AccessibilityCall {
        std::string operation;  // "copy", "set", "pid", "application"
        std::string element;
        std::string attribute;
        std::string value;
        AXError result = AXError::Success;
    };
    struct Alert {
        QString messageText;
        QString informativeText;
    };

    explicit SimDesktop(QString settingsPath);
    ~SimDesktop() override;

    // --- Building the desktop -------------------------------------------------------------
    void addScreen(const Screen& screen) { screenList_.push_back(screen); }
    void setScreensAbsent(bool absent) { screensAbsent_ = absent; }
    // The screen added last goes away, as a monitor unplugged; its windows stay where they were.
    void removeLastScreen() {
        if (!screenList_.empty()) screenList_.pop_back();
    }
    // Panels along the edges of screen `index` (in the order added) take these widths from it;
    // `top` is the upper edge. False when there is no such screen or nothing would be left.
    bool reserveScreenEdges(std::size_t index, double left, double right, double top, double bottom);
    Window& addWindow(const std::string& id, pid_type pid, Point position, Size size);
    Window* window(const std::string& id);
    const std::vector<std::unique_ptr<Window>>& windows() const { return windows_; }
    // Makes the window's application frontmost, with the window focused; nullptr: none frontmost.
    void focus(Window* window);
    void closeWindow(Window& window);
    void setTrusted(bool trusted) { trusted_ = trusted; }
    // Trust that only the prompting check finds (granted while the prompt is up).
    void setTrustedOnPrompt(bool flag) { trustedOnPrompt_ = flag; }
    void setAlertResponse(int response) { alertResponse_ = response; }
    void setStatusButtonAvailable(bool available) { statusButtonAvailable_ = available; }
    void setMonitorsAvailable(bool available) { monitorsAvailable_ = available; }
    void setEventTapAvailable(bool available) { eventTapAvailable_ = available; }
    // What runLoopRun does; by default it returns at once and the test drives events itself.
    void setRunLoop(std::function<void()> runLoop) { runLoop_ = std::move(runLoop); }

    // --- Input, delivered by the desktop's rules ------------------------------------------
    void pressOrReleaseModifier(std::uint16_t code, std::optional<std::uint64_t> flags = std::nullopt);
    void keyDown(std::int64_t code);
    void keyUp(std::int64_t code);
    void mouseButton(EventType type, std::int64_t clicks = 1);
    void moveMouse(Point location);
    void dragMouse(Point location);
    // Wheel steps, positive away from the user.
    void scrollWheel(std::int64_t delta);
    // The desktop switches the tap off, as after a slow callback, and sends it its notice.
    void switchTapOff();
    void deliver(Event event);

    // --- What the system did --------------------------------------------------------------
    bool terminated() const { return terminated_; }
    bool tapEnabled() const { return delivery_.tapListening(); }
    bool tapExists() const { return delivery_.tap() != nullptr; }
    std::size_t monitorCount(EventMask mask) const { return delivery_.monitorCount(mask); }
    const std::vector<AccessibilityCall>& accessibilityCalls() const { return axCalls_; }
    void clearAccessibilityCalls() { axCalls_.clear(); }
    const std::vector<Alert>& alerts() const { return alerts_; }
    const std::vector<bool>& trustChecks() const { return trustChecks_; }  // the prompt flag of each
    bool inputCaptured() const { return inputCaptured_; }
    const std::set<std::uint16_t>& heldModifiers() const { return heldModifiers_; }
    std::optional<std::string> frontmostWindowId() const;
    // Gives the window an element names back.
    Window* windowForElement(const ElementRef& element);

    // --- The seam ---------------------------------------------------------------------------
    QObject* applicationDelegate() const override { return delegate_; }
    void setApplicationDelegate(QObject* delegate) override { delegate_ = delegate; }
    void terminate(QObject* sender) override;
    void runLoopRun() override;
    bool activateIgnoringOtherApps() override { return true; }
    std::shared_ptr<EventTap> createEventTap(EventTapLocation location, EventTapPlacement placement,
                                             EventTapOptions options, EventMask mask, EventTapCallBack callback,
                                             void* userInfo) override;
    void enableEventTap(EventTap& tap, bool enable) override;
    bool isEventTapEnabled(const EventTap& tap) const override;
    void addEventTapToRunLoop(EventTap& tap) override;
    void setInputCaptured(bool captured) override { inputCaptured_ = captured; }
    std::optional<MonitorHandle> addGlobalMonitor(EventMask mask, MonitorHandler handler) override;
    void removeMonitor(MonitorHandle handle) override;
    Point mouseLocation() const override { return mouse_; }
    StatusItem& systemStatusItem() override;
    std::optional<std::vector<Screen>> screens() const override;
    std::optional<Screen> mainScreen() const override;
    bool isProcessTrusted(bool prompt) override;
    std::optional<pid_type> frontmostApplicationPid() const override { return frontmostPid_; }
    ElementRef createApplicationElement(pid_type pid) override;
    AXError copyAttributeValue(const ElementRef& element, const std::string& attribute,
                               std::optional<Value>& value) override;
    AXError setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) override;
    AXError getPid(const ElementRef& element, pid_type& pid) override;
    bool windowExists(const ElementRef& window) const override;
    std::vector<HeldChord> chordsHeldElsewhere(const std::vector<KeyChord>& chords) override;
    // Another program holds this combination.
    void holdChordElsewhere(const HeldChord& held) { heldElsewhere_.push_back(held); }
    std::optional<std::string> focusedApplicationId() const override;
    // The key caps' glyphs, one after the other: "⌘Ctrl".
    QString modifierKeyName(std::uint16_t code) const override;
    QString modifierKeyJoiner() const override { return {}; }
    int runModalAlert(const QString& messageText, const QString& informativeText) override;
    PermissionAlertText permissionAlertText() const override;
    UserDefaults& standardUserDefaults() override { return *defaults_; }
    SimLoginItems& loginItems() override { return loginItems_; }

private:
    class SimStatusItem;

    Event makeEvent(EventType type) const;
    AXError record(std::string operation, const ElementRef& element, std::string attribute, std::string value,
                   AXError result);
    ElementRef windowElement(const Window& window);
    void refocusAfterLeaving(Window& window);

    std::unique_ptr<UserDefaults> defaults_;
    SimLoginItems loginItems_;
    QPointer<QObject> delegate_;
    bool terminated_ = false;
    std::function<void()> runLoop_;

    std::vector<Screen> screenList_;
    bool screensAbsent_ = false;
    Point mouse_;
    bool leftButtonDown_ = false;
    std::set<std::uint16_t> heldModifiers_;
    std::set<std::int64_t> heldKeys_;

    EventDelivery delivery_;  // the tap is the system's; the delivery only sees it while it lives
    bool eventTapAvailable_ = true;
    bool monitorsAvailable_ = true;
    bool inputCaptured_ = false;

    std::unique_ptr<SimStatusItem> statusItem_;
    bool statusButtonAvailable_ = true;

    bool trusted_ = true;
    bool trustedOnPrompt_ = false;
    std::vector<bool> trustChecks_;
    std::vector<Alert> alerts_;
    int alertResponse_ = AlertFirstButtonReturn;

    std::vector<std::unique_ptr<Window>> windows_;
    std::optional<pid_type> frontmostPid_;
    std::map<pid_type, std::string> focusedWindowOf_;
    std::vector<AccessibilityCall> axCalls_;
    std::vector<HeldChord> heldElsewhere_;
};

}  // namespace tarno
