// Fuzz target: a whole scripted session, played on the simulated desktop with the system's windows.
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <sstream>
#include <string>

#include <QApplication>

#include "FuzzTarget.h"
#include "scenario/ScenarioRunner.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    // What the session prints is its behaviour, not the fuzzer's business.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    tarno::scenario::runScenario(input, "fuzz");
    return 0;
}
