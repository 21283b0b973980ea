// Requests that later launches hand to the running TARNO: how many are served, and which begin a burst.
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tarno::x11 {

// Requests less than QuietMs apart make one burst; only the first of a burst may bring an open
// window to the front, so a client that sends them without end cannot take the focus again and
// again. At most PerSecond requests are served a second (as many at once); the others do nothing.
class RequestGate {
public:
    static constexpr std::int64_t QuietMs = 2000;
    static constexpr int PerSecond = 5;

    struct Decision {
        bool serve = false;
        bool firstOfBurst = false;
    };
    Decision take(std::int64_t nowMs) {
        Decision decision;
        decision.firstOfBurst = !last_ || nowMs - *last_ >= QuietMs;
        last_ = nowMs;
        // A bucket of PerSecond requests, refilled one at a time.
        constexpr std::int64_t refillMs = 1000 / PerSecond;
        if (!refilled_) refilled_ = nowMs;
        const std::int64_t earned = (nowMs - *refilled_) / refillMs;
        if (earned > 0) {
            tokens_ = int(std::min<std::int64_t>(PerSecond, tokens_ + earned));
            *refilled_ += earned * refillMs;
        }
        if (tokens_ > 0) {
            --tokens_;
            decision.serve = true;
        }
        return decision;
    }

private:
    std::optional<std::int64_t> last_;
    std::optional<std::int64_t> refilled_;
    int tokens_ = PerSecond;
};

}  // namespace tarno::x11
