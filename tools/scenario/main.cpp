// tarno-scenario FILE: plays a scripted session on the simulated desktop ("-" reads standard input).
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <fstream>
#include <iostream>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/Log.h"
#include "scenario/ScenarioRunner.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarno-scenario FILE   (FILE - reads standard input)\n");
        return 2;
    }
    // The system's own windows exist on the simulated desktop too, drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a session without one gets its own.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication application(argc, argv);
    // What the system prints is what a scenario shows: its debug lines always.
    tarno::setDebugLinesWritten(true);

    const std::string path = argv[1];
    if (path == "-") return tarno::scenario::runScenario(std::cin, "standard input");
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "tarno-scenario: cannot open %s\n", path.c_str());
        return 2;
    }
    return tarno::scenario::runScenario(file, path);
}
