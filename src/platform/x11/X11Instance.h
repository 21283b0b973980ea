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

    void handle(const xcb_generic_event_t* event) override;

private:
    xcb_window_t holder() const;
    std::optional<pid_type> processOfClient(xcb_window_t window) const;
    std::string describeClient(xcb_window_t window) const;  // "window 0x..., process N"

    X11Connection& x_;
    xcb_window_t ownWindow_ = XCB_NONE;
    std::function<Answer(Request, bool)> handler_;
    RequestGate requests_;
    std::vector<std::int64_t> selectionLosses_;  // when the instance selection was taken from us
};

}  // namespace tarno::x11
