// The instance lock: one TARNO per X display, held as a selection owned by a window of its own;
// later launches hand their request to it over that window, and a stolen selection is noticed.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/x11/InstanceRequests.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11Events.h"

namespace tarno::x11 {

class InstanceLock : public EventPart {
public:
    using Request = X11Desktop::InstanceRequest;
    using Answer = X11Desktop::InstanceAnswer;
    InstanceLock(X11Connection& connection, EventDispatcher& events);

    // Claims the display; false, with the reason naming the holder, when another client holds it.
    bool claim(std::string& error);
    // Hands the request to the holder and waits briefly for its answer.
    bool ask(Request request, Answer& answer, std::string& error);
    void setHandler(std::function<Answer(Request, bool firstOfBurst)> handler) { handler_ = std::move(handler); }
    // A sync (any client's; the tests wait on it for what they caused): a request of this code is
    // answered, with the same code, once TARNO has handled every event before it and `settled`
    // says nothing it asked of the window manager waits any more (or after SyncLimitMs, flagged
    // busy). Not counted against the requests a second.
    static constexpr std::uint32_t SyncCode = 3;
    static constexpr std::int64_t SyncLimitMs = 10000;
    void setSettled(std::function<bool()> settled) { settled_ = std::move(settled); }

    void handle(const xcb_generic_event_t* event) override;

private:
    xcb_window_t holder() const;
    std::optional<pid_type> processOfClient(xcb_window_t window) const;
    std::string describeClient(xcb_window_t window) const;  // "window 0x..., process N"
    void reply(xcb_window_t to, std::uint32_t code, const Answer& answer);
    void answerSyncs();  // those waiting, once settled; else looks again a moment later

    X11Connection& x_;
    xcb_window_t ownWindow_ = XCB_NONE;
    std::function<Answer(Request, bool)> handler_;
    RequestGate requests_;
    std::vector<std::int64_t> selectionLosses_;  // when the instance selection was taken from us
    std::function<bool()> settled_;
    std::vector<xcb_window_t> syncsWaiting_;  // where each answer goes
    std::int64_t syncsSince_ = 0;             // when the oldest of them came
    bool syncCheckPending_ = false;
};

}  // namespace tarno::x11
