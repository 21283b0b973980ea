// The tray watcher: who holds the system tray selection of this screen, followed as hosts come
// and go, so that the tray icon is offered again to each new one.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"

namespace tarno::x11 {

class TrayWatcher : public EventPart {
public:
    TrayWatcher(X11Connection& connection, EventDispatcher& events);

    // Follows the host from now on; `changed` runs whenever another one (or none) holds the tray.
    void watch(std::function<void()> changed);
    bool hostPresent() const { return owner_ != XCB_NONE; }
    xcb_window_t owner() const { return owner_; }

    void handle(const xcb_generic_event_t* event) override;

private:
    void followOwner();

    X11Connection& x_;
    bool watching_ = false;
    xcb_window_t owner_ = XCB_NONE;
    std::function<void()> changed_;
};

}  // namespace tarno::x11
