/*
 * Writes the reason to standard error and ends the process with status 1, flushing first because
 * _Exit may leave buffered text unwritten.
 */
#include "app/Stop.h"

#include <cstdio>
#include <cstdlib>

namespace tarno {

void stopTarno(const char* why) {
    std::fflush(stdout);
    std::fprintf(stderr, "tarno: %s; TARNO stops\n", why);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace tarno
