// The way out when TARNO cannot go on.
// SPDX-License-Identifier: MIT
#pragma once

namespace tarno {

// Says on standard error why TARNO cannot go on, and ends the process with status 1. Nothing is
// lost: every setting was written when it changed. No destructors run, so no window or grab is
// torn down halfway.
[[noreturn]] void stopTarno(const char* why);

}  // namespace tarno
