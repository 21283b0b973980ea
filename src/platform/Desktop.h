// The seam: everything the system asks of the desktop it runs on.
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/LoginItems.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"

namespace tarno {

struct Screen {
    Rect frame;  // screen coordinates: origin bottom-left of the primary screen, y up
    double backingScaleFactor = 1;
    // The part of the frame that panels and docks leave free, same coordinates; absent: all of it.
    std::optional<Rect> visibleFrame = std::nullopt;
    Rect freeFrame() const { return visibleFrame.value_or(frame); }
    friend bool operator==(const Screen&, const Screen&) = default;
};

// A key combination: the modifiers (by their codes) held with one key.
struct KeyChord {
    std::vector<std::uint16_t> modifiers;
    std::uint16_t key = 0;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// A combination another program already holds, with who holds it in the desktop's own words.
struct HeldChord {
    KeyChord chord;
    QString holder;
};

// The message and the informative text of the permission alert.
struct PermissionAlertText {
    QString messageText;
    QString informativeText;
};

// Everything the system asks of the desktop, in the system's own terms. The simulated desktop
// and the X11 desktop implement it; nothing above this seam knows which one runs.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The application object.
    virtual QObject* applicationDelegate() const = 0;
    virtual void setApplicationDelegate(QObject* delegate) = 0;
    // Ends the process (on the simulated desktop: ends the session).
    virtual void terminate(QObject* sender) = 0;
    // Serves input, menus and windows; returns only when the session ends.
    virtual void runLoopRun() = 0;
    // Brings the application to the front (the answer is only informative).
    virtual bool activateIgnoringOtherApps() = 0;

    // The event tap. A tap is created off the run loop; adding it to the run loop lets it see events.
    virtual std::shared_ptr<EventTap> createEventTap(EventTapLocation location, EventTapPlacement placement,
                                                     EventTapOptions options, EventMask mask, EventTapCallBack callback,
                                                     void* userInfo) = 0;
    virtual void enableEventTap(EventTap& tap, bool enable) = 0;
    virtual bool isEventTapEnabled(const EventTap& tap) const = 0;
    virtual void addEventTapToRunLoop(EventTap& tap) = 0;
    // Told after every modifier change whether the system is armed: while it is, the desktop
    // holds the keyboard and the pointer for the tap, so that what the tap swallows reaches no one.
    virtual void setInputCaptured(bool captured) { (void)captured; }

    // Global monitors; absent when the desktop cannot install one.
    virtual std::optional<MonitorHandle> addGlobalMonitor(EventMask mask, MonitorHandler handler) = 0;
    virtual void removeMonitor(MonitorHandle handle) = 0;

    // The pointer, in screen coordinates.
    virtual Point mouseLocation() const = 0;

    // The status item, created on first use.
    virtual StatusItem& systemStatusItem() = 0;

    // Screens, the primary first; absent when the desktop gives no list.
    virtual std::optional<std::vector<Screen>> screens() const = 0;
    virtual std::optional<Screen> mainScreen() const = 0;

    // Accessibility.
    virtual bool isProcessTrusted(bool prompt) = 0;
    virtual std::optional<pid_type> frontmostApplicationPid() const = 0;
    virtual ElementRef createApplicationElement(pid_type pid) = 0;
    virtual AXError copyAttributeValue(const ElementRef& element, const std::string& attribute,
                                       std::optional<Value>& value) = 0;
    virtual AXError setAttributeValue(const ElementRef& element, const std::string& attribute, const Value& value) = 0;
    virtual AXError getPid(const ElementRef& element, pid_type& pid) = 0;
    // Whether the window an element names is still open; a desktop that cannot tell says it is.
    // Answered from what the desktop already knows, without asking anyone.
    virtual bool windowExists(const ElementRef& window) const {
        (void)window;
        return true;
    }
    // The application id of the focused window (on X11 the class of its WM_CLASS, on Wayland its
    // app id); absent when there is no focused window or it has none. Answered from what the
    // desktop already knows.
    virtual std::optional<std::string> focusedApplicationId() const { return std::nullopt; }
    // Which of these combinations another binding of the desktop or another program already holds;
    // a desktop that cannot tell gives none.
    virtual std::vector<HeldChord> chordsHeldElsewhere(const std::vector<KeyChord>& chords) {
        (void)chords;
        return {};
    }

    // How the desktop names a modifier key (by its code) in shortcut texts; empty for a key it does
    // not name. Two names have the joiner between them.
    virtual QString modifierKeyName(std::uint16_t code) const = 0;
    virtual QString modifierKeyJoiner() const = 0;

    // A modal alert with one OK button; gives the response code.
    virtual int runModalAlert(const QString& messageText, const QString& informativeText) = 0;
    // The words of the alert shown when the process is not trusted: what this desktop lacks for
    // moving other applications' windows and what the user does about it, then OK.
    virtual PermissionAlertText permissionAlertText() const = 0;

    // The user defaults of this session.
    virtual UserDefaults& standardUserDefaults() = 0;
    // The programs started when the user logs in.
    virtual LoginItems& loginItems() = 0;
};

// The desktop this process runs on. Installed once, before start-up.
Desktop& desktop();
void installDesktop(Desktop* desktop);
bool hasDesktop();

// The response code of an alert's first button.
inline constexpr int AlertFirstButtonReturn = 1000;

}  // namespace tarno
