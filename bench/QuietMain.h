// The benchmarks' main: the debug lines silenced, the report on the terminal.
// SPDX-License-Identifier: MIT
#pragma once

// The system prints its debug lines on standard output; the benchmarks' report goes to the
// terminal the program was started on, the debug lines nowhere.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

inline int quietBenchmarkMain(int argc, char** argv) {
    const int report = dup(STDOUT_FILENO);
    std::fflush(stdout);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    close(devnull);
    std::ofstream out("/dev/fd/" + std::to_string(report));
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&out);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#define TARNO_BENCHMARK_MAIN()                 \
    int main(int argc, char** argv) {          \
        return quietBenchmarkMain(argc, argv); \
    }
