// Which of the gestures' keys the desktop or another program already holds.
// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/Desktop.h"

namespace tarno {

// Every key combination a gesture uses with the present activation keys and reopen letter: the
// arrows, W, A, S, D, the reopen letter, T, Z, Shift+Z, N and Shift+N.
std::vector<KeyChord> gestureChords();

// Asks the desktop which of them another binding holds; at start and whenever the keys change.
void refreshKeysTakenByDesktop();
// What the last question found.
const std::vector<HeldChord>& keysTakenByDesktop();

}  // namespace tarno
