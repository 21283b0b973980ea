// The one clock the desktops time things by: milliseconds of a steady clock.
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>

namespace tarno {

// Milliseconds since an arbitrary start; only differences mean anything.
inline std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace tarno
