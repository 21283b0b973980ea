// The one dispatcher of the X11 desktop's events: each part says which kinds of event it wants,
// and every part that wants one receives it, in the order the parts were added.
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

namespace tarno::x11 {

class X11Connection;

// A part of the desktop that follows some of the server's events.
class EventPart {
public:
    virtual ~EventPart() = default;
    virtual void handle(const xcb_generic_event_t* event) = 0;
};

// A part made of one function.
class EventHandlerPart : public EventPart {
public:
    explicit EventHandlerPart(std::function<void(const xcb_generic_event_t*)> handler) : handler_(std::move(handler)) {}
    void handle(const xcb_generic_event_t* event) override { handler_(event); }

private:
    std::function<void(const xcb_generic_event_t*)> handler_;
};

class EventDispatcher {
public:
    explicit EventDispatcher(const X11Connection& connection) : connection_(connection) {}

    // `part` receives the events of these response types (core ones, or an extension's first
    // event plus its number).
    void want(EventPart& part, std::initializer_list<int> types);
    // To every part that wants it; an error goes to the connection's sink.
    void dispatch(const xcb_generic_event_t* event);

    // Whether the event loop runs: only then does what the parts keep stay current between reads.
    bool listening() const { return listening_; }
    void setListening(bool listening) { listening_ = listening; }
    // Whether events are being handled now: writes made meanwhile wait for the batch's end.
    bool dispatching() const { return dispatching_; }
    void setDispatching(bool dispatching) { dispatching_ = dispatching; }

private:
    const X11Connection& connection_;
    std::array<std::vector<EventPart*>, 128> parts_{};
    bool listening_ = false;
    bool dispatching_ = false;
};

}  // namespace tarno::x11
