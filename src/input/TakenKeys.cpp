// Which of the gestures' keys the desktop or another program already holds.
// SPDX-License-Identifier: MIT
#include "input/TakenKeys.h"

#include <optional>

#include "core/GlobalState.h"

namespace tarno {

namespace {
std::vector<HeldChord>& taken() {
    static std::vector<HeldChord> held;
    return held;
}
}  // namespace

std::vector<KeyChord> gestureChords() {
    std::vector<KeyChord> chords;
    const std::vector<std::uint16_t> chord = activationKeys;
    std::vector<std::uint16_t> withShift = chord;
    withShift.push_back(KeyCode::Shift);
    using namespace KeyCode;
    for (std::uint16_t key : {LeftArrow, RightArrow, UpArrow, DownArrow, W, A, S, D, T, Z, N})
        chords.push_back({chord, key});
    if (deminimizeButton >= 0 && deminimizeButton <= 0xFFFF)
        chords.push_back({chord, static_cast<std::uint16_t>(deminimizeButton)});
    chords.push_back({withShift, Z});
    chords.push_back({withShift, N});
    return chords;
}

void refreshKeysTakenByDesktop() {
    // Asking may take the desktop a moment (GNOME's settings are read by a program of its own):
    // keys asked about already are not asked about again.
    static std::optional<std::vector<KeyChord>> asked;
    static const Desktop* askedOf = nullptr;
    if (!hasDesktop()) return;
    const std::vector<KeyChord> chords = gestureChords();
    if (asked == chords && askedOf == &desktop()) return;
    asked = chords;
    askedOf = &desktop();
    taken() = activationKeys.empty() ? std::vector<HeldChord>{} : desktop().chordsHeldElsewhere(chords);
}

const std::vector<HeldChord>& keysTakenByDesktop() {
    return taken();
}

}  // namespace tarno
