// How points, sizes and rectangles print in the debug lines.
// SPDX-License-Identifier: MIT
#include "platform/Geometry.h"

#include <cmath>
#include <cstdio>

namespace tarno {

// Turns numbers into text, on which the point, size and rectangle overloads build by joining their
// parts in parentheses.
std::string describe(double value) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    // Whole numbers below 1e15 keep one decimal, so 3 gives "3.0"; fractions, NaN, infinities and
    // larger values take %.10g, where 1e15 gives "1e+15".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.10g", value);
    }
    return buffer;
}

std::string describe(Point p) {
    return "(" + describe(p.x) + ", " + describe(p.y) + ")";
}

std::string describe(Size s) {
    return "(" + describe(s.width) + ", " + describe(s.height) + ")";
}

std::string describe(const Rect& r) {
    return "(" + describe(r.x) + ", " + describe(r.y) + ", " + describe(r.width) + ", " + describe(r.height) + ")";
}

}  // namespace tarno
