// The system's codes and modifier flags of XKB key symbols, which X11 and Wayland share, and the
// names the Linux desktops give modifier keys.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace tarno::xkb {

// The code a key gets when the system has no code for it: one that no rule of the system acts on.
inline constexpr std::int64_t UnmappedKeyCode = 0xFFFF;

// The system's key code for a key symbol (letters in either case); UnmappedKeyCode for others.
std::int64_t keyCodeForKeysym(std::uint32_t keysym);

// A to Z, either case.
bool isLatinLetter(std::uint32_t keysym);

// The code of the letter a US keyboard has at the key of that XKB name ("AC01" is A);
// UnmappedKeyCode where it has none.
std::int64_t letterCodeAtPlace(const char* keyName);

// The modifier flag bit a modifier keysym holds down (0 when the keysym is no modifier).
std::uint64_t modifierFlagForKeysym(std::uint32_t keysym);

inline bool isModifierKeysym(std::uint32_t keysym) {
    return modifierFlagForKeysym(keysym) != 0;
}

// How a Linux desktop names a modifier key in shortcut texts ("Super", "Ctrl", ...); "" for a code
// it does not name. Names are joined by ModifierKeyJoiner: "Super+Ctrl".
const char* modifierKeyName(std::uint16_t code);
inline constexpr const char* ModifierKeyJoiner = "+";

}  // namespace tarno::xkb
