// The shell desktop's windows and monitors, from the agent's pushes and TARNO's own writes.
// SPDX-License-Identifier: MIT
#include "platform/shell/ShellWindows.h"

#include "platform/Clock.h"
#include "platform/shell/AgentEndpoint.h"

namespace tarno::shell {

namespace {

// How long a frame TARNO asked for stands against older pushes: the agent's report of the write
// comes after it, and reports of earlier frames may still be on their way.
constexpr std::int64_t AskedFrameLifetimeMs = 300;

}  // namespace

void ShellWindows::clear() {
    state_.clear();
    asked_.clear();
}

void ShellWindows::pushed() {
    for (auto it = asked_.begin(); it != asked_.end();) {
        const WindowState* w = state_.window(it->first);
        if (!w || w->frame == it->second.frame)
            it = asked_.erase(it);
        else
            ++it;
    }
}

LayoutRect ShellWindows::primary() const {
    return state_.monitors().empty() ? LayoutRect{} : state_.monitors().front().frame;
}

std::optional<std::vector<Screen>> ShellWindows::screens() const {
    const auto& monitors = state_.monitors();
    if (monitors.empty()) return std::nullopt;
    const LayoutRect primary = monitors.front().frame;
    std::vector<Screen> list;
    for (const auto& m : monitors) {
        Screen screen;
        screen.frame = toScreenRect(m.frame, primary);
        screen.backingScaleFactor = m.scale;
        if (m.free != m.frame) screen.visibleFrame = toScreenRect(m.free, primary);
        list.push_back(screen);
    }
    return list;
}

std::optional<LayoutRect> ShellWindows::frameOf(std::uint64_t id) {
    const WindowState* w = state_.window(id);
    if (!w) return std::nullopt;
    const auto found = asked_.find(id);
    if (found != asked_.end()) {
        if (found->second.frame == w->frame || nowMs() - found->second.time > AskedFrameLifetimeMs)
            asked_.erase(found);
        else
            return found->second.frame;
    }
    return w->frame;
}

void ShellWindows::writeFrame(std::uint64_t id, const LayoutRect& frame) {
    asked_[id] = {frame, nowMs()};
    endpoint_.commands().frame(id, frame);
    endpoint_.queued();
}

}  // namespace tarno::shell
