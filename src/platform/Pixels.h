// Whole pixels as the Linux desktops carry them, and the counting of clicks from presses.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace tarno {

// Positions travel as 16-bit signed and sizes as 16-bit unsigned numbers (X's limits; no Wayland
// layout comes near them): a finite value of the system's, however far off, becomes the nearest one
// that fits (a size at least 1); a value that is not a number becomes nothing.
std::optional<int> pixelCoordinateOf(double value);
std::optional<int> pixelLengthOf(double value);

// Counts presses into clicks: the same button again, soon enough and close enough, counts on.
class ClickCounter {
public:
    static constexpr int Distance = 4;  // pixels either way
    // The click count of this press.
    std::int64_t press(int button, std::int64_t timeMs, int x, int y, std::int64_t doubleClickMs);
    // The count an event of this button carries (a release says the count of its press).
    std::int64_t countFor(int button) const { return button == lastButton_ ? count_ : 1; }

private:
    int lastButton_ = 0;
    std::int64_t lastTime_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    std::int64_t count_ = 0;
};

}  // namespace tarno
