// The core keyboard's key map and layout group, read through xkbcommon, and what a key is to the system.
// SPDX-License-Identifier: MIT
#include "platform/x11/XkbKeyboard.h"

#include <xkbcommon/xkbcommon-x11.h>
// xkb.h names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace tarno::x11 {

namespace {

// The first symbol of the key's base level in that layout; 0 when there is none.
xkb_keysym_t baseSymbol(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout) {
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 0, &syms);
    return count > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

}  // namespace

bool layoutWritesLatin(xkb_keymap* keymap, xkb_layout_index_t layout) {
    if (!keymap) return true;
    int places = 0;
    int latin = 0;
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap); keycode <= xkb_keymap_max_keycode(keymap); ++keycode) {
        if (xkb::letterCodeAtPlace(xkb_keymap_key_get_name(keymap, keycode)) == xkb::UnmappedKeyCode) continue;
        ++places;
        if (xkb::isLatinLetter(baseSymbol(keymap, keycode, layout))) ++latin;
    }
    return 2 * latin >= places;
}

KeyMeaning keyMeaning(xkb_keymap* keymap, xkb_layout_index_t group, xkb_keycode_t keycode) {
    return keyMeaning(keymap, group, layoutWritesLatin(keymap, group), keycode);
}

KeyMeaning keyMeaning(xkb_keymap* keymap, xkb_layout_index_t group, bool groupWritesLatin, xkb_keycode_t keycode) {
    KeyMeaning meaning;
    if (!keymap) return meaning;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    if (layouts == 0) return meaning;  // not in the map, or no symbols at all
    const xkb_keysym_t active = baseSymbol(keymap, keycode, group);
    if (active == XKB_KEY_NoSymbol) return meaning;
    if (xkb::isLatinLetter(active)) {
        meaning.code = xkb::keyCodeForKeysym(active);
        return meaning;
    }
    // Shortcuts name Latin letters: under a layout of another script, a key stands for the letter
    // it has in another layout of the map, else for the letter at its place.
    if (!groupWritesLatin) {
        for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
            const xkb_keysym_t symbol = baseSymbol(keymap, keycode, layout);
            if (xkb::isLatinLetter(symbol)) {
                meaning.code = xkb::keyCodeForKeysym(symbol);
                return meaning;
            }
        }
        meaning.code = xkb::letterCodeAtPlace(xkb_keymap_key_get_name(keymap, keycode));
        if (meaning.code != xkb::UnmappedKeyCode) return meaning;
    }
    meaning.code = xkb::keyCodeForKeysym(active);
    meaning.modifierFlag = xkb::modifierFlagForKeysym(active);
    return meaning;
}

XkbKeyboard::XkbKeyboard()
    : context_(nullptr, xkb_context_unref), keymap_(nullptr, xkb_keymap_unref), state_(nullptr, xkb_state_unref) {}

XkbKeyboard::~XkbKeyboard() = default;

bool XkbKeyboard::open(xcb_connection_t* conn, std::string& error) {
    conn_ = conn;
    if (!xkb_x11_setup_xkb_extension(conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        error = "the X display has no XKB extension, so keys cannot be read";
        return false;
    }
    context_.reset(xkb_context_new(
        static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context_) {
        error = "the keyboard library could not start";
        return false;
    }
    if (!reload()) {
        error = "the X display gives no key map for its keyboard";
        return false;
    }
    return true;
}

bool XkbKeyboard::reload() {
    deviceId_ = xkb_x11_get_core_keyboard_device_id(conn_);
    if (deviceId_ < 0) return false;
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap(
        xkb_x11_keymap_new_from_device(context_.get(), conn_, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap) return false;
    std::unique_ptr<xkb_state, void (*)(xkb_state*)> state(
        xkb_x11_state_new_from_device(keymap.get(), conn_, deviceId_), xkb_state_unref);
    if (!state) return false;
    keymap_ = std::move(keymap);
    state_ = std::move(state);
    latinLayouts_.clear();
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(keymap_.get()); ++layout)
        latinLayouts_.push_back(layoutWritesLatin(keymap_.get(), layout));
    return true;
}

bool XkbKeyboard::handleEvent(const xcb_generic_event_t* event) {
    if (!context_) return false;
    // Every XKB notice has its kind in the second byte, after the extension's event code.
    const auto* any = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
    switch (any->xkbType) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        case XCB_XKB_MAP_NOTIFY:
            // A map that cannot be read keeps the last one in use.
            reload();
            return true;
        case XCB_XKB_STATE_NOTIFY:
            if (state_)
                xkb_state_update_mask(state_.get(), any->baseMods, any->latchedMods, any->lockedMods,
                                      xkb_layout_index_t(any->baseGroup), xkb_layout_index_t(any->latchedGroup),
                                      xkb_layout_index_t(any->lockedGroup));
            return false;
        default:
            return false;
    }
}

xkb_layout_index_t XkbKeyboard::activeGroup() const {
    return state_ ? xkb_state_serialize_layout(state_.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
}

KeyMeaning XkbKeyboard::meaningOf(xcb_keycode_t keycode) const {
    const xkb_layout_index_t group = activeGroup();
    const bool latin = group >= latinLayouts_.size() || latinLayouts_[group];
    return keyMeaning(keymap_.get(), group, latin, keycode);
}

}  // namespace tarno::x11
