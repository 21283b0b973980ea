// The one delivery of input: the tap first, then the monitors, as every desktop delivers.
// SPDX-License-Identifier: MIT
#include "platform/EventDelivery.h"

#include <algorithm>

namespace tarno {

std::shared_ptr<DesktopEventTap> EventDelivery::createTap(EventMask mask, EventTapCallBack callback, void* userInfo) {
    auto tap = std::make_shared<DesktopEventTap>();
    tap->mask = mask;
    tap->callback = callback;
    tap->userInfo = userInfo;
    tap->enabled = true;
    tap_ = tap;
    return tap;
}

bool EventDelivery::tapListening() const {
    const auto tap = tap_.lock();
    return tap && tap->inRunLoop && tap->enabled;
}

MonitorHandle EventDelivery::addMonitor(EventMask mask, MonitorHandler handler) {
    const MonitorHandle handle = nextMonitor_++;
    monitors_.push_back({handle, mask, std::make_shared<MonitorHandler>(std::move(handler))});
    return handle;
}

void EventDelivery::removeMonitor(MonitorHandle handle) {
    std::erase_if(monitors_, [&](const Monitor& m) { return m.handle == handle; });
}

bool EventDelivery::monitorsWant(EventType type) const {
    return std::any_of(monitors_.begin(), monitors_.end(), [&](const Monitor& m) { return maskAdmits(m.mask, type); });
}

std::size_t EventDelivery::monitorCount(EventMask mask) const {
    return static_cast<std::size_t>(
        std::count_if(monitors_.begin(), monitors_.end(), [&](const Monitor& m) { return m.mask == mask; }));
}

bool EventDelivery::installed(MonitorHandle handle) const {
    return std::any_of(monitors_.begin(), monitors_.end(), [&](const Monitor& m) { return m.handle == handle; });
}

void EventDelivery::deliver(Event event) {
    if (stopped_) return;
    const auto tap = tap_.lock();  // the callback may replace the process's tap
    if (tap && tap->inRunLoop && tap->enabled && tap->callback && maskAdmits(tap->mask, event.type)) {
        Event copy = event;
        Event* passed = tap->callback(nullptr, event.type, &copy, tap->userInfo);
        if (!passed) return;  // swallowed: no monitor sees it
        event = *passed;
        if (stopped_) return;  // the tap ended the session
    }
    deliverToMonitors(event);
}

void EventDelivery::deliverToMonitors(const Event& event) {
    // Handlers add and remove monitors: those added now see the next event, those removed see no more.
    const auto snapshot = monitors_;
    for (const auto& monitor : snapshot) {
        if (stopped_) return;
        if (maskAdmits(monitor.mask, event.type) && installed(monitor.handle)) (*monitor.handler)(event);
    }
}

void EventDelivery::switchTapOff(Event notice) {
    const auto tap = tap_.lock();
    if (!tap) return;
    tap->enabled = false;
    if (!tap->inRunLoop || !tap->callback) return;
    tap->callback(nullptr, notice.type, &notice, tap->userInfo);
}

}  // namespace tarno
