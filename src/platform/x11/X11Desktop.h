// The X11 desktop: the seam on an X display, through xcb.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Instance.h"

namespace tarno {

// The real desktop: an X11 display with an EWMH window manager. Input comes from XInput 2.2
// raw events on the root window; while the system is armed the keyboard and the pointer are
// actively grabbed, so what the tap swallows reaches no other client. Windows are read and
// written through the window manager's EWMH interface; screens come from RandR or Xinerama.
//
// Made in two steps: the constructor only opens the display (no Qt needed, so `tarno` can
// refuse to start before anything else); `start` joins the Qt event loop once the
// application object exists.
class X11Desktop : public Desktop {
public:
    X11Desktop();
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Whether the display of `DISPLAY` answered; otherwise why not, in one line.
    bool connected() const;
    const std::string& connectionError() const;
    // What a later launch asks of the TARNO that runs on the display (platform/Instance.h).
    using InstanceRequest = tarno::InstanceRequest;
    // Claims this display for one TARNO; false, with the reason naming the holder (its window and,
    // where known, its process), when another client holds it.
    bool claimInstance(std::string& error);
    using InstanceWindow = tarno::InstanceWindow;
    using InstanceAnswer = tarno::InstanceAnswer;
    // Hands the request to the TARNO holding this display and waits briefly for its answer; false,
    // with why, when no TARNO answered.
    bool askRunningInstance(InstanceRequest request, InstanceAnswer& answer, std::string& error);
    // What this instance does when a later launch asks it something: called as the request comes,
    // it says what will happen, and does it from the event loop. Only the first request of a burst
    // may bring an open window to the front; requests beyond a few a second do not reach it.
    void setInstanceRequestHandler(std::function<InstanceAnswer(InstanceRequest, bool firstOfBurst)> handler);
    // Joins the Qt event loop: input delivery, the heartbeat and the grab watchdog.
    void start();

    QObject* applicationDelegate() const override;
    void setApplicationDelegate(QObject* delegate) override;
    void terminate(QObject* sender) override;
    void runLoopRun() override;
    bool activateIgnoringOtherApps() override;

    std::shared_ptr<EventTap> createEventTap(EventTapLocation location, EventTapPlacement placement,
                                             EventTapOptions options, EventMask mask, EventTapCallBack callback,
                                             void* userInfo) override;
    void enableEventTap(EventTap& tap, bool enable) override;
    bool isEventTapEnabled(const EventTap& tap) const override;
    void addEventTapToRunLoop(EventTap& tap) override;
    void setInputCaptured(bool captured) override;

    std::optional<MonitorHandle> addGlobalMonitor(EventMask mask, MonitorHandler handler) override;
    void removeMonitor(MonitorHandle handle) override;

    Point mouseLocation() const override;
    StatusItem& systemStatusItem() override;

    std::optional<std::vector<Screen>> screens() const override;
    std::optional<Screen> mainScreen() const override;

    bool isProcessTrusted(bool prompt) override;
    std::optional<pid_type> frontmostApplicationPid() const override;
    ElementRef createApplicationElement(pid_type pid) override;
    AXError copyAttributeValue(const ElementRef& element, const std::string& attribute,
                               std::optional<Value>& value) override;
    AXError setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) override;
    AXError getPid(const ElementRef& element, pid_type& pid) override;
    bool windowExists(const ElementRef& window) const override;
    std::optional<std::string> focusedApplicationId() const override;
    std::vector<HeldChord> chordsHeldElsewhere(const std::vector<KeyChord>& chords) override;

    QString modifierKeyName(std::uint16_t code) const override;
    QString modifierKeyJoiner() const override;
    int runModalAlert(const QString& messageText, const QString& informativeText) override;
    PermissionAlertText permissionAlertText() const override;
    UserDefaults& standardUserDefaults() override;
    LoginItems& loginItems() override;

    // The active window (a window element) or nullptr; for tools that inspect the desktop.
    ElementRef activeWindowElement() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

namespace x11 {

// What a display lacks for TARNO to move windows there.
struct DisplayLacks {
    bool answer = false;           // the display does not answer
    bool xinput = false;           // its X server offers no XInput 2.2
    int xiMajor = 0, xiMinor = 0;  // the XInput it offers; 0.0 for none
    bool windowManager = false;    // no EWMH window manager runs on it
    bool any() const { return answer || xinput || windowManager; }
};

// The permission alert's words for what the display lacks: what is missing, what to do, then OK.
PermissionAlertText permissionAlertText(const DisplayLacks& lacks);

}  // namespace x11

}  // namespace tarno
