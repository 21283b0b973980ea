// Arming by the activation keys, and the global monitors that watch the modifiers and drags.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "platform/Events.h"

namespace tarno {

class SwipeManager;

// Tracks the modifier keys, arms and disarms TARNO, and owns the global monitors.
class KeyInputController : public QObject {
    Q_OBJECT
public:
    KeyInputController();
    ~KeyInputController() override;

    virtual SwipeManager* swipeManager() const { return swipeManager_.get(); }
    virtual void setSwipeManager(std::unique_ptr<SwipeManager> manager);
    virtual bool accessEnabled() const { return accessEnabled_; }
    virtual void setAccessEnabled(bool enabled) { accessEnabled_ = enabled; }
    // The two monitors addKaCMonitors installs (modifier changes, the tap keeper), for the whole run.
    virtual const std::optional<std::vector<MonitorHandle>>& keyAndClickMonitor() const { return keyAndClickMonitor_; }
    virtual void setKeyAndClickMonitor(std::optional<std::vector<MonitorHandle>> handles) {
        keyAndClickMonitor_ = std::move(handles);
    }
    virtual std::optional<MonitorHandle> dragMonitor() const { return dragMonitor_; }
    virtual void setDragMonitor(std::optional<MonitorHandle> handle) { dragMonitor_ = handle; }

    virtual void mouseDraggedHandler(const Event& event);
    virtual void flagsChanged(const Event& event);
    // Installs the two monitors that stay for the whole run: modifier changes (flagsChanged) and the
    // tap keeper (cfRunLoopFix); TARNO stops when the desktop gives no monitor.
    virtual void addKaCMonitors();
    // Switches the event tap on again; every key, press or move the tap keeper sees calls it, so a
    // tap the desktop switched off comes back with the next input.
    virtual void cfRunLoopFix(const Event& event);
    virtual void addDragMonitor();
    virtual void removeDragMonitor();
    virtual void startup();

private:
    std::unique_ptr<SwipeManager> swipeManager_;
    bool accessEnabled_ = false;
    std::optional<std::vector<MonitorHandle>> keyAndClickMonitor_;
    std::optional<MonitorHandle> dragMonitor_;
};

// The armed test that both the modifier tracking and the dispatcher use: the activation keys are
// not empty and all held, and `activated` is set.
bool isArmed();
// Every activation key is in `keysDown`; an empty list never counts as held.
bool activationKeysHeld();
// Whether the focused window belongs to an application in `leftAloneApplications`.
bool focusIsLeftAlone();
// With applications left alone, the focus may move while the chord is held: TARNO arms when it
// leaves such a window and disarms when it comes to one. Nothing happens while the list is empty.
void followFocusWhileChordHeld();

}  // namespace tarno
