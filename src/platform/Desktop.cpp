// The one desktop the process runs on, installed at start.
// SPDX-License-Identifier: MIT
#include "platform/Desktop.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>

namespace tarno {

namespace {
Desktop* installed = nullptr;
}

Desktop& desktop() {
    if (!installed) {
        qCWarning(lcTarno, "no desktop installed");
        std::abort();
    }
    return *installed;
}

void installDesktop(Desktop* d) {
    installed = d;
}

bool hasDesktop() {
    return installed != nullptr;
}

}  // namespace tarno
