// XSETTINGS: the desktop's own settings (the double-click time) as a settings manager publishes
// them, kept and followed by the manager's events.
// SPDX-License-Identifier: MIT
#include "platform/x11/X11Settings.h"

#include <algorithm>
#include <string>

#include "platform/x11/X11DesktopImpl.h"

namespace tarno {

namespace x11 {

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

std::int64_t doubleClickTime(xcb_connection_t* conn, xcb_atom_t selection, xcb_atom_t settings) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, selection), &error));
    std::free(error);
    if (!owner || owner->owner == XCB_NONE) return DefaultDoubleClickMs;
    error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, owner->owner, settings, settings, 0, 65536), &error));
    std::free(error);
    return doubleClickTimeIn(reply.get());
}

}  // namespace x11

// Kept from the manager that runs now; its changes come as events (handleXSettingsEvent).
void X11Desktop::Impl::followXSettings() {
    const xcb_window_t before = xsettingsOwner;
    xsettingsOwner = x.selectionOwner(atoms.xsettingsSelection);
    if (before != XCB_NONE && before != xsettingsOwner) x.select(before, Interest::Settings, 0);
    // Its settings change as its property does; it ends with its window.
    if (xsettingsOwner == XCB_NONE) {
        doubleClickMs = x11::doubleClickTimeIn(nullptr);
        return;
    }
    x.select(xsettingsOwner, Interest::Settings, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // A manager gone meanwhile: its end is on its way.
    doubleClickMs = x11::doubleClickTimeIn(
        x.askProperty(xsettingsOwner, atoms.xsettingsSettings, atoms.xsettingsSettings, 65536).take().get());
}

void X11Desktop::Impl::handleXSettingsEvent(const xcb_generic_event_t* event) {
    const int type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        // A new manager announces itself with a MANAGER message on the root window.
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->window == root && message->type == ewmh.MANAGER &&
            message->data.data32[1] == atoms.xsettingsSelection)
            followXSettings();
        return;
    }
    if (xsettingsOwner == XCB_NONE) return;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == xsettingsOwner && property->atom == atoms.xsettingsSettings) followXSettings();
        return;
    }
    if (type == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == xsettingsOwner) {
        xsettingsOwner = XCB_NONE;  // gone, with what was selected on it
        followXSettings();          // another may hold the selection already; else 400 ms
    }
}

}  // namespace tarno
