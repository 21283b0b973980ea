// The one delivery of input every desktop shares: the process's event tap, the global monitors,
// and each event's way through them.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Events.h"

namespace tarno {

// A desktop turns what its input source says into the system's events and hands each one here:
// the tap sees it first (while it is in the run loop, switched on and its mask admits the type)
// and may swallow it; what it passes on reaches every monitor whose mask admits it. Once the
// session ended nothing is delivered any more.
class EventDelivery {
public:
    // The process's tap (switched on, not yet in the run loop); a later one replaces it. The tap
    // lives as long as the system keeps it: one the system let go sees nothing.
    std::shared_ptr<DesktopEventTap> createTap(EventMask mask, EventTapCallBack callback, void* userInfo);
    // The tap, while the system keeps it.
    std::shared_ptr<DesktopEventTap> tap() const { return tap_.lock(); }
    // Whether the tap sees events now.
    bool tapListening() const;

    MonitorHandle addMonitor(EventMask mask, MonitorHandler handler);
    void removeMonitor(MonitorHandle handle);
    // Whether some monitor admits this type; how many were installed with exactly this mask.
    bool monitorsWant(EventType type) const;
    std::size_t monitorCount(EventMask mask) const;

    void deliver(Event event);
    void deliverToMonitors(const Event& event);
    // The desktop switched the tap off (it was too slow): the tap hears of it by the notice.
    void switchTapOff(Event notice = timeoutNotice());

    // The session ended: nothing is delivered from now on.
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    static Event timeoutNotice() {
        Event notice;
        notice.type = EventType::TapDisabledByTimeout;
        return notice;
    }

private:
    struct Monitor {
        MonitorHandle handle;
        EventMask mask;
        std::shared_ptr<MonitorHandler> handler;
    };
    bool installed(MonitorHandle handle) const;

    std::weak_ptr<DesktopEventTap> tap_;
    std::vector<Monitor> monitors_;  // in the order installed
    MonitorHandle nextMonitor_ = 1;
    bool stopped_ = false;
};

}  // namespace tarno
