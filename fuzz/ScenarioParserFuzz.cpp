// Fuzz target: a scripted session's text, parsed only.
// SPDX-License-Identifier: MIT
#include <sstream>
#include <string>

#include "FuzzTarget.h"
#include "scenario/ScenarioRunner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    tarno::scenario::parseScenario(input, "fuzz");
    return 0;
}
