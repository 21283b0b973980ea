// The system's codes and modifier flags of XKB key symbols, and the names Linux desktops give keys.
// SPDX-License-Identifier: MIT
#include "platform/xkb/Keysyms.h"

#include <cstring>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/Events.h"

namespace tarno::xkb {

namespace {

// Maps XKB keysyms to the system's key codes and modifier flags through constant tables and
// switches, with no mutable state. keyCodeForKeysym searches keyTable; letterCodeAtPlace first
// turns an XKB key name into a US letter keysym and then runs the same search, so the letters'
// codes stand in one table. modifierFlagForKeysym is a separate mapping that merges left and
// right, which keyTable keeps apart, so a new modifier key needs an entry in both.
struct KeyEntry {
    std::uint32_t keysym;
    // Several keysyms may share a code, as Tab and ISO_Left_Tab share 48, so a code does not lead
    // back to one keysym.
    std::int64_t code;
};

// Keys by the codes the system knows them under (the usual US layout positions).
constexpr KeyEntry keyTable[] = {
    {XKB_KEY_a, KeyCode::A},
    {XKB_KEY_s, KeyCode::S},
    {XKB_KEY_d, KeyCode::D},
    {XKB_KEY_f, 3},
    {XKB_KEY_h, 4},
    {XKB_KEY_g, 5},
    {XKB_KEY_z, 6},
    {XKB_KEY_x, 7},
    {XKB_KEY_c, KeyCode::C},
    {XKB_KEY_v, 9},
    {XKB_KEY_b, 11},
    {XKB_KEY_q, KeyCode::Q},
    {XKB_KEY_w, KeyCode::W},
    {XKB_KEY_e, KeyCode::E},
    {XKB_KEY_r, 15},
    {XKB_KEY_y, 16},
    {XKB_KEY_t, KeyCode::T},
    {XKB_KEY_1, 18},
    {XKB_KEY_2, 19},
    {XKB_KEY_3, 20},
    {XKB_KEY_4, 21},
    {XKB_KEY_6, 22},
    {XKB_KEY_5, 23},
    {XKB_KEY_equal, 24},
    {XKB_KEY_9, 25},
    {XKB_KEY_7, 26},
    {XKB_KEY_minus, 27},
    {XKB_KEY_8, 28},
    {XKB_KEY_0, 29},
    {XKB_KEY_bracketright, 30},
    {XKB_KEY_o, 31},
    {XKB_KEY_u, 32},
    {XKB_KEY_bracketleft, 33},
    {XKB_KEY_i, 34},
    {XKB_KEY_p, 35},
    {XKB_KEY_Return, 36},
    {XKB_KEY_l, 37},
    {XKB_KEY_j, 38},
    {XKB_KEY_apostrophe, 39},
    {XKB_KEY_k, 40},
    {XKB_KEY_semicolon, 41},
    {XKB_KEY_backslash, 42},
    {XKB_KEY_comma, 43},
    {XKB_KEY_slash, 44},
    {XKB_KEY_n, 45},
    {XKB_KEY_m, 46},
    {XKB_KEY_period, 47},
    {XKB_KEY_Tab, 48},
    {XKB_KEY_ISO_Left_Tab, 48},
    {XKB_KEY_space, 49},
    {XKB_KEY_grave, 50},
    {XKB_KEY_BackSpace, 51},
    {XKB_KEY_Escape, 53},
    {XKB_KEY_Super_R, KeyCode::RightCommand},
    {XKB_KEY_Super_L, KeyCode::Command},
    {XKB_KEY_Shift_L, KeyCode::Shift},
    {XKB_KEY_Caps_Lock, KeyCode::CapsLock},
    {XKB_KEY_Alt_L, KeyCode::Option},
    {XKB_KEY_Meta_L, KeyCode::Option},
    {XKB_KEY_Control_L, KeyCode::Control},
    {XKB_KEY_Shift_R, KeyCode::RightShift},
    {XKB_KEY_Alt_R, KeyCode::RightOption},
    {XKB_KEY_Meta_R, KeyCode::RightOption},
    {XKB_KEY_ISO_Level3_Shift, KeyCode::RightOption},
    {XKB_KEY_Control_R, KeyCode::RightControl},
    {XKB_KEY_F5, 96},
    {XKB_KEY_F6, 97},
    {XKB_KEY_F7, 98},
    {XKB_KEY_F3, 99},
    {XKB_KEY_F8, 100},
    {XKB_KEY_F9, 101},
    {XKB_KEY_F11, 103},
    {XKB_KEY_F10, 109},
    {XKB_KEY_F12, 111},
    {XKB_KEY_Home, 115},
    {XKB_KEY_Prior, 116},
    {XKB_KEY_Delete, 117},
    {XKB_KEY_F4, 118},
    {XKB_KEY_End, 119},
    {XKB_KEY_F2, 120},
    {XKB_KEY_Next, 121},
    {XKB_KEY_F1, 122},
    {XKB_KEY_Left, KeyCode::LeftArrow},
    {XKB_KEY_Right, KeyCode::RightArrow},
    {XKB_KEY_Down, KeyCode::DownArrow},
    {XKB_KEY_Up, KeyCode::UpArrow},
};

// The letters of a US keyboard by the XKB names of their places.
constexpr struct {
    const char* keyName;
    // In lower case, as keyTable holds its letters.
    std::uint32_t keysym;
} letterPlaces[] = {
    {"AD01", XKB_KEY_q}, {"AD02", XKB_KEY_w}, {"AD03", XKB_KEY_e}, {"AD04", XKB_KEY_r}, {"AD05", XKB_KEY_t},
    {"AD06", XKB_KEY_y}, {"AD07", XKB_KEY_u}, {"AD08", XKB_KEY_i}, {"AD09", XKB_KEY_o}, {"AD10", XKB_KEY_p},
    {"AC01", XKB_KEY_a}, {"AC02", XKB_KEY_s}, {"AC03", XKB_KEY_d}, {"AC04", XKB_KEY_f}, {"AC05", XKB_KEY_g},
    {"AC06", XKB_KEY_h}, {"AC07", XKB_KEY_j}, {"AC08", XKB_KEY_k}, {"AC09", XKB_KEY_l}, {"AB01", XKB_KEY_z},
    {"AB02", XKB_KEY_x}, {"AB03", XKB_KEY_c}, {"AB04", XKB_KEY_v}, {"AB05", XKB_KEY_b}, {"AB06", XKB_KEY_n},
    {"AB07", XKB_KEY_m},
};

}  // namespace

// Relies on each case being one unbroken run of keysyms, as in ASCII; accented letters such as
// eacute lie outside both runs and give false.
bool isLatinLetter(std::uint32_t keysym) {
    return (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) || (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z);
}

std::int64_t letterCodeAtPlace(const char* keyName) {
    // strcmp needs a real string, so a null name is answered before the loop.
    if (!keyName) return UnmappedKeyCode;
    // Whole names are compared, case included: "AD06" finds y and gives 16, while "AE01", a
    // digit's place, ends at UnmappedKeyCode.
    for (const auto& place : letterPlaces)
        if (std::strcmp(place.keyName, keyName) == 0) return keyCodeForKeysym(place.keysym);
    return UnmappedKeyCode;
}

std::int64_t keyCodeForKeysym(std::uint32_t keysym) {
    // keyTable lists letters in lower case only, so capitals are moved up by 0x20 first: Z, 0x5A,
    // becomes z, 0x7A, and gives 6. Other shifted symbols are not folded: exclam finds nothing
    // although 1 has a code.
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) keysym += XKB_KEY_a - XKB_KEY_A;
    for (const auto& entry : keyTable) {
        if (entry.keysym == keysym) return entry.code;
    }
    return UnmappedKeyCode;
}

std::uint64_t modifierFlagForKeysym(std::uint32_t keysym) {
    switch (keysym) {
        case XKB_KEY_Super_L:
        case XKB_KEY_Super_R:
            return ModifierFlag::Command;
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return ModifierFlag::Shift;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return ModifierFlag::Control;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        // Meta and the level-three shift count as Option, matching the Option and RightOption
        // codes keyTable gives them.
        case XKB_KEY_Meta_L:
        case XKB_KEY_Meta_R:
        case XKB_KEY_ISO_Level3_Shift:
            return ModifierFlag::Option;
        case XKB_KEY_Caps_Lock:
            return ModifierFlag::CapsLock;
        default:
            // isModifierKeysym reads this zero as "no modifier", so a case added above changes its
            // answer too.
            return 0;
    }
}

const char* modifierKeyName(std::uint16_t code) {
    switch (code) {
        case KeyCode::Command:
            return "Super";
        case KeyCode::Shift:
            return "Shift";
        case KeyCode::Option:
            return "Alt";
        case KeyCode::Control:
            return "Ctrl";
        case KeyCode::Function:
            return "Fn";
        // Codes without a case, such as CapsLock, give an empty string and not null, so callers
        // can use the result without a null test. The strings are literals and must not be freed.
        default:
            return "";
    }
}

}  // namespace tarno::xkb
