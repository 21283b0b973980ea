// The shell desktop's windows and monitors: what the agent pushed of them, and the frames TARNO
// asked for that the agent has not reported yet.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/Desktop.h"
#include "platform/shell/ShellProtocol.h"

namespace tarno::shell {

class AgentEndpoint;

class ShellWindows {
public:
    explicit ShellWindows(AgentEndpoint& endpoint) : endpoint_(endpoint) {}

    AgentState& state() { return state_; }
    const AgentState& state() const { return state_; }
    // What the agent said is gone with it.
    void clear();
    // A push came: frames it reports as asked for stand no longer.
    void pushed();

    // The primary monitor's frame, which the system's coordinates are counted from.
    LayoutRect primary() const;
    std::optional<std::vector<Screen>> screens() const;
    // A window's frame: the one TARNO asked for while the agent's report of it is on its way.
    std::optional<LayoutRect> frameOf(std::uint64_t id);
    // Sends the agent a frame for the window.
    void writeFrame(std::uint64_t id, const LayoutRect& frame);

private:
    struct Asked {
        LayoutRect frame;
        std::int64_t time = 0;
    };
    AgentEndpoint& endpoint_;
    AgentState state_;
    std::map<std::uint64_t, Asked> asked_;
};

}  // namespace tarno::shell
