// The agent's reading of keys and modifiers: TARNO's modifier flags, the flag a modifier key holds
// and the XKB names of the letter keys.
// SPDX-License-Identifier: MIT
/* exported Flag, modifierFlagOfKeysym, flagsOfState, LetterPlaces */

const Flag = {
    None: 256, CapsLock: 1 << 16, Shift: 1 << 17, Control: 1 << 18, Option: 1 << 19, Command: 1 << 20,
};

// The flag a modifier key holds down (0 for other keys).
function modifierFlagOfKeysym(keysym) {
    switch (keysym) {
    case 0xffeb: case 0xffec: return Flag.Command; // Super_L, Super_R
    case 0xffe1: case 0xffe2: return Flag.Shift;
    case 0xffe3: case 0xffe4: return Flag.Control;
    case 0xffe9: case 0xffea: case 0xffe7: case 0xffe8: case 0xfe03: return Flag.Option; // Alt, Meta, AltGr
    case 0xffe5: return Flag.CapsLock;
    default: return 0;
    }
}

// The held modifiers of an event's state (the state before the event); Caps Lock counts while held.
function flagsOfState(state, capsHeld) {
    const M = Clutter.ModifierType;
    let flags = Flag.None;
    if (state & M.SHIFT_MASK)
        flags |= Flag.Shift;
    if (state & M.CONTROL_MASK)
        flags |= Flag.Control;
    if (state & M.MOD1_MASK)
        flags |= Flag.Option;
    if (state & (M.SUPER_MASK | M.MOD4_MASK))
        flags |= Flag.Command;
    if (capsHeld)
        flags |= Flag.CapsLock;
    return flags;
}

// The XKB names of the letter keys by their hardware (XKB) key codes, so that TARNO finds the
// letter of a US keyboard where the active layout has none.
const LetterPlaces = (() => {
    const places = {};
    const rows = [[24, 'AD', 10], [38, 'AC', 9], [52, 'AB', 7]];
    for (const [first, row, count] of rows) {
        for (let i = 0; i < count; i++)
            places[first + i] = `${row}${String(i + 1).padStart(2, '0')}`;
    }
    return places;
})();
