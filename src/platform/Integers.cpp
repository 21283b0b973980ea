// Integers carried in doubles.
// SPDX-License-Identifier: MIT
#include "platform/Integers.h"

#include <cmath>

namespace tarno {

std::optional<std::int64_t> integerInDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) > MaxExactInteger || value != std::floor(value)) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

}  // namespace tarno
