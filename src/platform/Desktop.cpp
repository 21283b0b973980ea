#include "platform/Desktop.h"

#include <cstdio>
#include <cstdlib>

namespace tarno {

namespace {
Desktop* installed = nullptr;
}

Desktop& desktop() {
    if (!installed) {
        std::fprintf(stderr, "tarno: no desktop installed\n");
        std::abort();
    }
    return *installed;
}

void installDesktop(Desktop* d) { installed = d; }

bool hasDesktop() { return installed != nullptr; }

}  // namespace tarno
