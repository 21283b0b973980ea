// Target frames, and one snap of a window on the simulated desktop.
// SPDX-License-Identifier: MIT
#include <cstdio>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "QuietMain.h"

#include "actions/SwipeManager.h"
#include "geometry/ScreenManager.h"
#include "platform/sim/SimDesktop.h"

namespace {

struct Desk {
    Desk() : desktop(dir.path() + "/settings.json") {
        desktop.addScreen({{0, 0, 1440, 900}, 1});
        desktop.addScreen({{1440, -180, 1920, 1080}, 1});
        desktop.addScreen({{-1280, 0, 1280, 1024}, 1});
        desktop.focus(&desktop.addWindow("w1", 101, {2000, 200}, {800, 600}));
        tarno::installDesktop(&desktop);
    }
    // Declared before desktop because desktop's constructor takes its settings path from this
    // folder; swapped, dir.path() would be read before dir exists.
    QTemporaryDir dir;
    tarno::SimDesktop desktop;
};

Desk& desk() {
    // Built on the first call and shared by both benchmarks; it stays in place, so the address
    // given to installDesktop holds.
    static Desk instance;
    return instance;
}

void BM_FrameForAlignment(benchmark::State& state) {
    // Called for its effect alone: the simulated desktop is installed before the ScreenManager is
    // made.
    desk();
    tarno::ScreenManager screens;
    const tarno::Rect window{2000, 200, 800, 600};
    for (auto _ : state) benchmark::DoNotOptimize(screens.frameForAlignment(window, "TopRight"));
}
BENCHMARK(BM_FrameForAlignment);

void BM_MoveToOnTheSimulatedDesktop(benchmark::State& state) {
    desk();
    tarno::SwipeManager swipe;
    for (auto _ : state) {
        swipe.moveTo("Right");
        // Runs inside the timed loop, so its cost counts in the result; the window is not put back
        // between iterations.
        desk().desktop.clearAccessibilityCalls();
    }
}
BENCHMARK(BM_MoveToOnTheSimulatedDesktop);

}  // namespace

TARNO_BENCHMARK_MAIN()
