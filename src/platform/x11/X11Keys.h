#pragma once

#include <cstdint>

namespace tarno::x11 {

// The code a key gets when the system has no code for it: one that no rule of the system acts on.
inline constexpr std::int64_t UnmappedKeyCode = 0xFFFF;

// The system's key code for an X keysym of the current layout (letters in either case).
std::int64_t keyCodeForKeysym(std::uint32_t keysym);

// The modifier flag bit a modifier keysym holds down (0 when the keysym is no modifier).
std::uint64_t modifierFlagForKeysym(std::uint32_t keysym);

inline bool isModifierKeysym(std::uint32_t keysym) {
    return modifierFlagForKeysym(keysym) != 0;
}

}  // namespace tarno::x11
