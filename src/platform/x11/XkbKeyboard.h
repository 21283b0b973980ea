// The core keyboard's key map and layout group, read through xkbcommon, and what a key is to the system.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/xkb/Keysyms.h"

namespace tarno::x11 {

// A key as the system sees it: its code and, for a modifier, the flag it holds down.
struct KeyMeaning {
    std::int64_t code = xkb::UnmappedKeyCode;
    std::uint64_t modifierFlag = 0;
    friend bool operator==(const KeyMeaning&, const KeyMeaning&) = default;
};

// What the key gives with `group` the active layout: the Latin letter of that layout. Where the
// layout writes another script, a key without a Latin letter in it stands for the first Latin letter
// the key has in any layout of the map, else for the letter a US keyboard has at its place. Other
// keys (arrows, modifiers, digits, punctuation) by the symbol of the active layout. A key the map
// leaves empty, or whose symbol the system has no code for, is unmapped.
KeyMeaning keyMeaning(xkb_keymap* keymap, xkb_layout_index_t group, xkb_keycode_t keycode);
// The same with the judgement of the layout made once (layoutWritesLatin).
KeyMeaning keyMeaning(xkb_keymap* keymap, xkb_layout_index_t group, bool groupWritesLatin, xkb_keycode_t keycode);

// Whether most places of the letters A to Z give Latin letters in the layout.
bool layoutWritesLatin(xkb_keymap* keymap, xkb_layout_index_t layout);

// The key map and state of the core keyboard device of one X connection, kept current from the XKB
// notices the connection receives.
class XkbKeyboard {
public:
    XkbKeyboard();
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // Reads the key map and state of the connection's core keyboard. False, with the reason in
    // `error`, when the display gives none.
    bool open(xcb_connection_t* conn, std::string& error);
    bool isOpen() const { return keymap_ != nullptr; }

    // An XKB notice (the connection's XKB event): a new keyboard or key map is read again; a state
    // change moves the active layout. True when a new key map came.
    bool handleEvent(const xcb_generic_event_t* event);

    xkb_layout_index_t activeGroup() const;
    KeyMeaning meaningOf(xcb_keycode_t keycode) const;

private:
    bool reload();

    xcb_connection_t* conn_ = nullptr;
    std::int32_t deviceId_ = -1;
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context_;
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap_;
    std::unique_ptr<xkb_state, void (*)(xkb_state*)> state_;
    std::vector<bool> latinLayouts_;  // layoutWritesLatin of each layout of the map
};

}  // namespace tarno::x11
