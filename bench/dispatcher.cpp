// The dispatcher's decision for one event, without its log line.
// SPDX-License-Identifier: MIT
#include <cstdio>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "QuietMain.h"

#include "actions/SwipeManager.h"
#include "core/GlobalState.h"
#include "input/EventTapCallback.h"
#include "platform/sim/SimDesktop.h"

namespace {

// A window-action object that does nothing, so only the decision is measured.
class IdleSwipeManager : public tarno::SwipeManager {
public:
    void moveTo(const std::string&) override {}
    void manageDoubleClick() override {}
    void minimizeWindow() override {}
    void deminimizeLastWindow() override {}
};

struct Armed {
    Armed() : desktop(dir.path() + "/settings.json") {
        tarno::installDesktop(&desktop);
        swipe.emplace();
        tarno::activationKeys = {55, 59};
        tarno::keysDown = {55, 59};
        tarno::activated = true;
        tarno::sharedSwipeManager = &*swipe;
    }
    QTemporaryDir dir;
    tarno::SimDesktop desktop;
    std::optional<IdleSwipeManager> swipe;
};

// A direction key pressed and released while armed: two decisions.
void BM_KeyDownAndUp(benchmark::State& state) {
    static Armed armed;
    tarno::Event down{tarno::EventType::KeyDown, 0, 123, 256, false, {}};
    tarno::Event up{tarno::EventType::KeyUp, 0, 123, 256, false, {}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarno::dispatchTapEvent(down.type, &down));
        benchmark::DoNotOptimize(tarno::dispatchTapEvent(up.type, &up));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeyDownAndUp);

// A key event while disarmed: the decision every keystroke of the user's day goes through.
void BM_DisarmedKeyDown(benchmark::State& state) {
    static Armed armed;
    tarno::activated = false;
    tarno::Event down{tarno::EventType::KeyDown, 0, 36, 256, false, {}};
    for (auto _ : state) benchmark::DoNotOptimize(tarno::dispatchTapEvent(down.type, &down));
    tarno::activated = true;
}
BENCHMARK(BM_DisarmedKeyDown);

void BM_PositionForCornerPair(benchmark::State& state) {
    const std::vector<std::int64_t> keys{124, 126, 125};
    for (auto _ : state) benchmark::DoNotOptimize(tarno::positionForPressedKeys(keys));
}
BENCHMARK(BM_PositionForCornerPair);

}  // namespace

TARNO_BENCHMARK_MAIN()
