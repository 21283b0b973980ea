// The XSETTINGS format: reading one integer setting out of a settings manager's property, the
// double-click time read that way, and the part that keeps it as the manager changes it.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <xcb/xcb.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"

namespace tarno::x11 {

// The value of the integer setting `name` in an `_XSETTINGS_SETTINGS` property's bytes; absent
// when the setting is missing, is no integer, or the data is cut short or malformed.
std::optional<std::int32_t> xsettingsInteger(std::span<const std::uint8_t> data, std::string_view name);

// The desktop's double-click time in milliseconds: "Net/DoubleClickTime" in a reply to a read of the
// settings manager's _XSETTINGS_SETTINGS; 400 where there is none or it says none.
std::int64_t doubleClickTimeIn(const xcb_get_property_reply_t* reply);

// The desktop's double-click time, kept from its XSETTINGS manager, whose changes (a new value, a
// new manager, none) are followed by their events.
class DesktopSettings : public EventPart {
public:
    DesktopSettings(X11Connection& connection, EventDispatcher& events);
    // Reads the setting and follows its manager from now on.
    void follow();
    std::int64_t doubleClickMs() const { return doubleClickMs_; }

    void handle(const xcb_generic_event_t* event) override;

private:
    X11Connection& x_;
    std::int64_t doubleClickMs_ = 0;
    xcb_window_t owner_ = XCB_NONE;
};

}  // namespace tarno::x11
