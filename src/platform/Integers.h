// Integers carried in doubles, as JSON texts and the agents' JavaScript carry every number.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace tarno {

// The largest integer a double carries exactly with every smaller one: 2^53 - 1. Above it two
// integers share one double (2^53 + 1 arrives as 2^53), so a number there may not be the one sent.
inline constexpr double MaxExactInteger = 9007199254740991.0;

// The integer a double holds: absent for a fraction, a number beyond MaxExactInteger either way,
// an infinity or not a number.
std::optional<std::int64_t> integerInDouble(double value);

}  // namespace tarno
