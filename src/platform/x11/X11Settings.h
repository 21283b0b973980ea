// The XSETTINGS format: reading one integer setting out of a settings manager's property, and the
// double-click time read that way.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <xcb/xcb.h>

namespace tarno::x11 {

// The value of the integer setting `name` in an `_XSETTINGS_SETTINGS` property's bytes; absent
// when the setting is missing, is no integer, or the data is cut short or malformed.
std::optional<std::int32_t> xsettingsInteger(std::span<const std::uint8_t> data, std::string_view name);

// The desktop's double-click time in milliseconds: "Net/DoubleClickTime" of the settings manager that
// owns `selection` (_XSETTINGS_S<screen>), read from its `settings` property (_XSETTINGS_SETTINGS);
// 400 where none runs or it publishes none.
std::int64_t doubleClickTime(xcb_connection_t* conn, xcb_atom_t selection, xcb_atom_t settings);
// The same from a reply to a read of the manager's `_XSETTINGS_SETTINGS` (400 for none).
std::int64_t doubleClickTimeIn(const xcb_get_property_reply_t* reply);

}  // namespace tarno::x11
