// XSETTINGS: the desktop's own settings (the double-click time) as a settings manager publishes
// them, kept and followed by the manager's events.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Settings.h"

#include <algorithm>
#include <string>

namespace tarno::x11 {

std::optional<std::int32_t> xsettingsInteger(std::span<const std::uint8_t> bytes, std::string_view wanted) {
    const std::uint8_t* data = bytes.data();
    const std::size_t length = bytes.size();
    if (length < 12) return std::nullopt;
    const bool bigEndian = data[0] == 1;
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (data[at] << 8) | data[at + 1] : data[at] | (data[at + 1] << 8);
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3]
                         : data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (std::uint32_t(data[at + 3]) << 24);
    };
    auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    const std::uint32_t count = u32(8);
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < count && at + 8 <= length; ++i) {
        const std::uint8_t type = data[at];
        const std::size_t nameLength = u16(at + 2);
        const std::size_t nameAt = at + 4;
        at = nameAt + padded(nameLength) + 4;  // the name, then the serial of its last change
        if (at > length) break;
        const std::string_view name(reinterpret_cast<const char*>(data + nameAt),
                                    std::min(nameLength, length - nameAt));
        if (type == 0) {  // integer
            if (at + 4 > length) break;
            if (name == wanted) return std::int32_t(u32(at));
            at += 4;
        } else if (type == 1) {  // string
            if (at + 4 > length) break;
            at += 4 + padded(u32(at));
        } else if (type == 2) {  // colour
            at += 8;
        } else {
            break;
        }
    }
    return std::nullopt;
}

namespace {

constexpr std::int64_t DefaultDoubleClickMs = 400;

}  // namespace

std::int64_t doubleClickTimeIn(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8) return DefaultDoubleClickMs;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply));
    const std::size_t length = std::size_t(xcb_get_property_value_length(reply));
    const auto value = xsettingsInteger({data, length}, "Net/DoubleClickTime");
    return value && *value > 0 ? *value : DefaultDoubleClickMs;
}

DesktopSettings::DesktopSettings(X11Connection& connection, EventDispatcher& events) : x_(connection) {
    events.want(*this, {XCB_CLIENT_MESSAGE, XCB_PROPERTY_NOTIFY, XCB_DESTROY_NOTIFY});
}

// Kept from the manager that runs now; its changes come as events.
void DesktopSettings::follow() {
    const Atoms& atoms = x_.atoms();
    const xcb_window_t before = owner_;
    owner_ = x_.selectionOwner(atoms.xsettingsSelection);
    if (before != XCB_NONE && before != owner_) x_.select(before, Interest::Settings, 0);
    if (owner_ == XCB_NONE) {
        doubleClickMs_ = doubleClickTimeIn(nullptr);
        return;
    }
    // Its settings change as its property does; it ends with its window.
    x_.select(owner_, Interest::Settings, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // A manager gone meanwhile: its end is on its way.
    doubleClickMs_ =
        doubleClickTimeIn(x_.askProperty(owner_, atoms.xsettingsSettings, atoms.xsettingsSettings, 65536).take().get());
}

void DesktopSettings::handle(const xcb_generic_event_t* event) {
    const int type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        // A new manager announces itself with a MANAGER message on the root window.
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->window == x_.root() && message->type == x_.ewmh().MANAGER &&
            message->data.data32[1] == x_.atoms().xsettingsSelection)
            follow();
        return;
    }
    if (owner_ == XCB_NONE) return;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == owner_ && property->atom == x_.atoms().xsettingsSettings) follow();
        return;
    }
    if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == owner_) {
        owner_ = XCB_NONE;  // gone, with what was selected on it
        follow();           // another may hold the selection already; else 400 ms
    }
}

}  // namespace tarno::x11
