// Whole pixels from the system's coordinates, and click counts from presses.
// SPDX-License-Identifier: MIT
#include "platform/Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarno {

namespace {
std::optional<int> roundedWithin(double value, double low, double high) {
    // NaN compares false with both bounds, so clamp would hand it on to lround, which has no
    // meaningful result for it.
    if (std::isnan(value)) return std::nullopt;
    // Clamping first keeps the rounded value within int: 1e9 or infinity ends at `high`, and a
    // length of 0.2 becomes 1.
    return static_cast<int>(std::lround(std::clamp(value, low, high)));
}
}  // namespace

std::optional<int> pixelCoordinateOf(double value) {
    return roundedWithin(value, -32768, 32767);
}

std::optional<int> pixelLengthOf(double value) {
    return roundedWithin(value, 1, 32767);
}

std::int64_t ClickCounter::press(int button, std::int64_t timeMs, int x, int y, std::int64_t doubleClickMs) {
    // A press timed before the last one starts over. Distance is measured from the previous press,
    // not the first: x of 10, 14, 18 can count 1, 2, 3.
    const bool continues = count_ > 0 && button == lastButton_ && timeMs >= lastTime_ &&
                           timeMs - lastTime_ <= doubleClickMs && std::abs(x - lastX_) <= Distance &&
                           std::abs(y - lastY_) <= Distance;
    count_ = continues ? count_ + 1 : 1;
    lastButton_ = button;
    lastTime_ = timeMs;
    lastX_ = x;
    lastY_ = y;
    return count_;
}

}  // namespace tarno
