// The XSETTINGS format: reading one integer setting out of a settings manager's property.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarno::x11 {

// The value of the integer setting `name` in an `_XSETTINGS_SETTINGS` property's bytes; absent
// when the setting is missing, is no integer, or the data is cut short or malformed.
std::optional<std::int32_t> xsettingsInteger(std::span<const std::uint8_t> data, std::string_view name);

}  // namespace tarno::x11
