// Where TARNO puts a window of its own (its pages and its alerts): on the screen under the pointer,
// inside the part of it the desktop's panels leave free, centred across with a third of the room above.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <utility>

#include <QRect>

#include "platform/Geometry.h"

class QScreen;

namespace tarno {

// The free part of a Qt screen as the installed desktop knows it (panels on that monitor alone left
// out), in Qt's coordinates; absent where the desktop has no such screen.
std::optional<QRect> desktopFreeArea(const QScreen& screen);

// The free part of the screen under the pointer (the primary screen where the pointer is on none):
// as the desktop knows it, else as Qt does; absent without a screen.
std::optional<QRect> freeAreaUnderPointer();

// The scale (1, or less where the content does not fit) and the place of a window of that content
// size in the area: centred across, with a third of the room above it.
std::pair<double, QRect> fittedPlacement(Size content, const QRect& area);

}  // namespace tarno
