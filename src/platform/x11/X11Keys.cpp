/*
 * Turns X keysyms into the system's key codes through a fixed table, and modifier keysyms into
 * flag bits through a switch. The two lookups share no state and neither calls the other, so a
 * modifier added to the table needs a case in the switch too, or isModifierKeysym stays false for
 * it.
 */
#include "platform/x11/X11Keys.h"

#include <X11/keysym.h>

#include "platform/Events.h"

namespace tarno::x11 {

namespace {

// Several keysyms may share a code (both Tab keysyms give 48), but of two rows with the same
// keysym only the first would be found.
struct KeyEntry {
    std::uint32_t keysym;
    std::int64_t code;
};

// Keys by the codes the system knows them under (the usual US layout positions).
constexpr KeyEntry keyTable[] = {
    {XK_a, 0},
    {XK_s, 1},
    {XK_d, 2},
    {XK_f, 3},
    {XK_h, 4},
    {XK_g, 5},
    {XK_z, 6},
    {XK_x, 7},
    {XK_c, 8},
    {XK_v, 9},
    {XK_b, 11},
    {XK_q, 12},
    {XK_w, 13},
    {XK_e, 14},
    {XK_r, 15},
    {XK_y, 16},
    {XK_t, 17},
    {XK_1, 18},
    {XK_2, 19},
    {XK_3, 20},
    {XK_4, 21},
    {XK_6, 22},
    {XK_5, 23},
    {XK_equal, 24},
    {XK_9, 25},
    {XK_7, 26},
    {XK_minus, 27},
    {XK_8, 28},
    {XK_0, 29},
    {XK_bracketright, 30},
    {XK_o, 31},
    {XK_u, 32},
    {XK_bracketleft, 33},
    {XK_i, 34},
    {XK_p, 35},
    {XK_Return, 36},
    {XK_l, 37},
    {XK_j, 38},
    {XK_apostrophe, 39},
    {XK_k, 40},
    {XK_semicolon, 41},
    {XK_backslash, 42},
    {XK_comma, 43},
    {XK_slash, 44},
    {XK_n, 45},
    {XK_m, 46},
    {XK_period, 47},
    {XK_Tab, 48},
    {XK_ISO_Left_Tab, 48},
    {XK_space, 49},
    {XK_grave, 50},
    {XK_BackSpace, 51},
    {XK_Escape, 53},
    {XK_Super_R, 54},
    {XK_Super_L, 55},
    {XK_Shift_L, 56},
    {XK_Caps_Lock, 57},
    {XK_Alt_L, 58},
    {XK_Meta_L, 58},
    {XK_Control_L, 59},
    {XK_Shift_R, 60},
    {XK_Alt_R, 61},
    {XK_Meta_R, 61},
    {XK_ISO_Level3_Shift, 61},
    {XK_Control_R, 62},
    {XK_F5, 96},
    {XK_F6, 97},
    {XK_F7, 98},
    {XK_F3, 99},
    {XK_F8, 100},
    {XK_F9, 101},
    {XK_F11, 103},
    {XK_F10, 109},
    {XK_F12, 111},
    {XK_Home, 115},
    {XK_Prior, 116},
    {XK_Delete, 117},
    {XK_F4, 118},
    {XK_End, 119},
    {XK_F2, 120},
    {XK_Next, 121},
    {XK_F1, 122},
    {XK_Left, 123},
    {XK_Right, 124},
    {XK_Down, 125},
    {XK_Up, 126},
};

}  // namespace

std::int64_t keyCodeForKeysym(std::uint32_t keysym) {
    // The table holds letters in lower case only, so capitals are moved down first: XK_S becomes
    // XK_s and yields 1.
    if (keysym >= XK_A && keysym <= XK_Z) keysym += XK_a - XK_A;
    for (const auto& entry : keyTable) {
        if (entry.keysym == keysym) return entry.code;
    }
    // Zero can't stand for a miss, as it is the code of XK_a.
    return UnmappedKeyCode;
}

// Left and right keys give the same bit; only their key codes (Shift 56 and 60) tell the sides
// apart.
std::uint64_t modifierFlagForKeysym(std::uint32_t keysym) {
    switch (keysym) {
        case XK_Super_L:
        case XK_Super_R:
            return ModifierFlag::Command;
        case XK_Shift_L:
        case XK_Shift_R:
            return ModifierFlag::Shift;
        case XK_Control_L:
        case XK_Control_R:
            return ModifierFlag::Control;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
        // Many layouts give the right Alt key this keysym; it counts as Option and shares code 61
        // with Alt_R.
        case XK_ISO_Level3_Shift:
            return ModifierFlag::Option;
        case XK_Caps_Lock:
            return ModifierFlag::CapsLock;
        default:
            return 0;
    }
}

}  // namespace tarno::x11
