// Which of the gestures' keys the desktop or another program already holds.
// SPDX-License-Identifier: MIT
#include "input/TakenKeys.h"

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
    taken() = activationKeys.empty() ? std::vector<HeldChord>{} : desktop().chordsHeldElsewhere(gestureChords());
}

const std::vector<HeldChord>& keysTakenByDesktop() {
    return taken();
}

}  // namespace tarno
