// The shell desktop: the seam in a Wayland session, through an agent inside the compositor that
// speaks to TARNO on the session bus.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/Desktop.h"

class QDBusConnection;

namespace tarno {

// The desktop of a Wayland session. No Wayland client may read global input or move another
// client's window, so an agent inside the compositor does what only it can: it reports the
// modifiers, the windows and the monitors as they change (so nothing here asks it anything on the
// hot path), holds the input while the system is armed and reports the keys, clicks and moves
// meanwhile, and carries out the commands TARNO sends as replies to its long poll. Everything else
// (arming, dispatching, drags, snaps, minimize and reopen) runs above the seam as everywhere.
//
// Made after the application object (QtDBus wants one): `start` serves the agent's object,
// `claimInstance` then takes the session's name, which agents wait for.
class ShellDesktop : public Desktop {
public:
    // On `bus`; the session bus when none is given.
    explicit ShellDesktop(const QDBusConnection* bus = nullptr);
    ~ShellDesktop() override;
    ShellDesktop(const ShellDesktop&) = delete;
    ShellDesktop& operator=(const ShellDesktop&) = delete;

    // Whether the session bus answered; otherwise why not, in one line.
    bool connected() const;
    std::string connectionError() const;

    // Serves the agent's object; call before claimInstance.
    void start();
    // Takes the session's name for one TARNO; false, with the holder, when another has it.
    bool claimInstance(std::string& error);
    // Asks the TARNO holding the name to open Preferences (or About); its words on what happens, and
    // whether that is what was asked. False, with why, when no TARNO answered.
    bool askRunningInstance(bool about, std::string& words, bool& done, std::string& error);
    // What this instance does when a later launch asks: its words on what happens, and whether that
    // is what was asked. Only the first request of a burst may bring an open window to the front.
    using InstanceHandler = std::function<std::pair<std::string, bool>(bool about, bool firstOfBurst)>;
    void setInstanceRequestHandler(InstanceHandler handler);

    // The compositor's well-known bus name: only the connection that owns it can become the agent.
    // Set by switchOnGnomeExtension (org.gnome.Shell) and startKWinAgent (org.kde.KWin); until it
    // is set, no Hello is taken.
    void setCompositorName(const QString& busName);
    // In a GNOME session: switches TARNO's GNOME Shell extension on where it is off, and keeps what
    // else keeps it away for the permission alert.
    void switchOnGnomeExtension();
    // In a Plasma session: loads TARNO's script and effect into KWin, which needs no new login;
    // without the effect the keys still work, and TARNO says once what does not.
    void startKWinAgent();
    // What keeps the agent from coming, in the desktop's own words, for the permission alert and
    // standard error: a headline, then what to do. Empty: nothing known stands in the way.
    void setMissingAgentReason(const QString& headline, const QString& whatToDo);
    // How long the first check of trust waits for the agent's greeting.
    void setAgentWaitMs(int ms);
    // Whether an agent is met now.
    bool agentMet() const;
    // The members of the agent's interface this desktop answers, and those it was given a handler
    // for that the interface description does not document (none).
    QStringList agentMembersHandled() const;
    QStringList agentMembersRefused() const;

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

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace tarno
