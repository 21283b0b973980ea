// The way out when TARNO cannot go on.
// SPDX-License-Identifier: MIT
#include "core/Stop.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

namespace tarno {

void stopTarno(const char* why) {
    qCWarning(lcTarno, "%s; TARNO stops", why);
    flushDiagnostics();
    std::fflush(stdout);
    std::_Exit(1);
}

}  // namespace tarno
