// The gate of requests to the running TARNO: how many are served, and which one begins a burst.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/x11/InstanceRequests.h"

namespace tarno::x11 {
namespace {

// Feeds timed launches to a request gate and checks two answers for each: whether it is served,
// and whether it begins a burst. Steps of a case go in order to the same gate, so an answer
// depends on the steps before it. The cases pin a bucket of five that regains a place each 200 ms,
// and a burst that lasts across a gap of 1900 ms but not one of 2500 ms.
struct Step {
    std::int64_t at;  // ms
    bool served;
    bool firstOfBurst;
};

struct GateCase {
    const char* what;
    std::vector<Step> steps;
};

TEST(InstanceRequests, AFewASecondAreServedAndOnlyTheFirstOfABurstMayBringAWindowForward) {
    const GateCase cases[] = {
        {"requests far apart each begin a burst", {{0, true, true}, {2500, true, true}, {6000, true, true}}},
        {"a launch a second after another is served, inside the burst",
         {{0, true, true}, {1000, true, false}, {4000, true, true}}},
        {"a flood: five at once, then one each 200 ms; never a new burst while it lasts",
         {{0, true, true},
          {1, true, false},
          {2, true, false},
          {3, true, false},
          {4, true, false},
          {5, false, false},
          {100, false, false},
          {200, true, false},
          {250, false, false},
          {1900, true, false},
          {3800, true, false}}},
        {"the bucket fills again while quiet, up to five",
         {{0, true, true},
          {1, true, false},
          {2, true, false},
          {3, true, false},
          {4, true, false},
          {10000, true, true},
          {10001, true, false},
          {10002, true, false},
          {10003, true, false},
          {10004, true, false},
          {10005, false, false}}},
    };
    for (const auto& c : cases) {
        // A new gate for each case starts with a full bucket and no burst, so a case's times can
        // begin at 0 again.
        RequestGate gate;
        for (const auto& step : c.steps) {
            const auto decision = gate.take(step.at);
            EXPECT_EQ(decision.serve, step.served) << c.what << ", at " << step.at << " ms";
            EXPECT_EQ(decision.firstOfBurst, step.firstOfBurst) << c.what << ", at " << step.at << " ms";
        }
    }
}

}  // namespace
}  // namespace tarno::x11
