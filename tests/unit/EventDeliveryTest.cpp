// The one delivery every desktop feeds: the tap first, then the monitors, as handlers add and remove
// monitors, replace or drop the tap, and end the session while an event is on its way.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/EventDelivery.h"
#include "platform/Integers.h"

using namespace tarno;

namespace {

// Feeds hand-made events to an EventDelivery and checks who heard them, in what order. Tap and
// monitors append to one list, so a single comparison shows a missing call, an extra one or a
// wrong order. The tap finds its Recorder through userInfo, a bare pointer, so the Recorder must
// live as long as events can reach that tap. No run loop runs here, so the tests set inRunLoop by
// hand. The last test stands apart and checks the edges of integerInDouble.
struct Recorder {
    std::vector<std::string> seen;
    bool swallow = false;
    EventDelivery* delivery = nullptr;
    bool stopInTap = false;
};

Event* recordingTap(EventTapProxy*, EventType type, Event* event, void* userInfo) {
    auto& r = *static_cast<Recorder*>(userInfo);
    r.seen.push_back("tap " + std::to_string(static_cast<std::uint32_t>(type)));
    // The event is still returned unless swallow is set, so a monitor that then hears nothing was
    // silenced by the stop, not by the tap's answer.
    if (r.stopInTap) r.delivery->stop();
    return r.swallow ? nullptr : event;
}

Event eventOf(EventType type) {
    Event e;
    e.type = type;
    return e;
}

}  // namespace

TEST(EventDeliveryTest, TheTapSeesWhatItsMaskAdmitsAndWhatItSwallowsReachesNoMonitor) {
    struct Case {
        const char* what;
        bool inRunLoop, enabled, swallow;
        EventType type;
        std::vector<std::string> seen;
    };
    // In the last three rows swallow is true and the monitor still hears the event: a tap that is
    // not called cannot swallow. One called by mistake would show twice, as an extra "tap" entry
    // and a missing "monitor".
    const std::vector<Case> cases = {
        {"passed on", true, true, false, EventType::KeyDown, {"tap 10", "monitor"}},
        {"swallowed", true, true, true, EventType::KeyDown, {"tap 10"}},
        {"outside the tap's mask", true, true, true, EventType::MouseMoved, {"monitor"}},
        {"a tap switched off", true, false, true, EventType::KeyDown, {"monitor"}},
        {"a tap not in the run loop", false, true, true, EventType::KeyDown, {"monitor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventDelivery delivery;
        Recorder r;
        r.swallow = c.swallow;
        // The handle must be held while events are delivered, for letting it go takes the tap
        // away.
        auto tap = delivery.createTap(EventMasks::Tap, recordingTap, &r);
        tap->inRunLoop = c.inRunLoop;
        tap->enabled = c.enabled;
        // All mask bits are set, so a missing "monitor" is never due to the monitor's own mask.
        delivery.addMonitor(~EventMask{0}, [&](const Event&) { r.seen.push_back("monitor"); });
        delivery.deliver(eventOf(c.type));
        EXPECT_EQ(r.seen, c.seen);
    }
}

TEST(EventDeliveryTest, MonitorsAddedOrRemovedDuringAnEventChangeOnlyWhatComesNext) {
    EventDelivery delivery;
    std::vector<std::string> seen;
    // The first monitor is added before this handle is known. Its handler captures the variable by
    // reference and so reads the value assigned before the delivery.
    MonitorHandle second = 0;
    delivery.addMonitor(~EventMask{0}, [&](const Event&) {
        seen.push_back("first");
        delivery.removeMonitor(second);  // removed before its turn: it sees nothing more
        delivery.addMonitor(~EventMask{0}, [&](const Event&) { seen.push_back("added"); });
    });
    second = delivery.addMonitor(~EventMask{0}, [&](const Event&) { seen.push_back("second"); });
    delivery.deliver(eventOf(EventType::MouseMoved));
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(delivery.monitorsWant(EventType::KeyUp));
    // Two were added, one was removed and one was added on the way: 2 - 1 + 1 = 2.
    EXPECT_EQ(delivery.monitorCount(~EventMask{0}), 2u);
}

TEST(EventDeliveryTest, ASessionEndedOnTheWayDeliversNothingMore) {
    EventDelivery delivery;
    Recorder r;
    r.delivery = &delivery;
    r.stopInTap = true;
    auto tap = delivery.createTap(EventMasks::Tap, recordingTap, &r);
    tap->inRunLoop = true;
    delivery.addMonitor(~EventMask{0}, [&](const Event&) { r.seen.push_back("monitor"); });
    delivery.deliver(eventOf(EventType::KeyDown));
    // The stop outlasts its event: this second one adds no entry either, though the monitor's mask
    // admits it.
    delivery.deliver(eventOf(EventType::KeyUp));
    EXPECT_EQ(r.seen, (std::vector<std::string>{"tap 10"}));
    // Ended by a monitor: the monitors after it hear nothing of that event.
    EventDelivery other;
    std::vector<std::string> seen;
    other.addMonitor(~EventMask{0}, [&](const Event&) {
        seen.push_back("first");
        other.stop();
    });
    other.addMonitor(~EventMask{0}, [&](const Event&) { seen.push_back("second"); });
    other.deliver(eventOf(EventType::MouseMoved));
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
}

TEST(EventDeliveryTest, ATapTheSystemLetGoSeesNothingAndTheNoticeSwitchesTheTapOff) {
    EventDelivery delivery;
    Recorder r;
    auto tap = delivery.createTap(EventMasks::Tap, recordingTap, &r);
    tap->inRunLoop = true;
    delivery.switchTapOff();
    EXPECT_FALSE(tap->enabled);
    EXPECT_FALSE(delivery.tapListening());
    // The notice comes through the tap's own callback as an event type, 2^32 - 2 when read as
    // unsigned.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"tap 4294967294"}));
    tap.reset();
    EXPECT_EQ(delivery.tap(), nullptr);
    delivery.deliver(eventOf(EventType::KeyDown));
    delivery.switchTapOff();
    // Still the one entry from before: with the tap gone, neither the key event nor the second
    // switch-off calls the callback.
    EXPECT_EQ(r.seen.size(), 1u);
}

// A double carries integers exactly up to 2^53 - 1; beyond, two integers share one double.
TEST(IntegerInDoubleTest, ExactIntegersOnlyWithinTheirRange) {
    struct Case {
        double value;
        std::optional<std::int64_t> integer;
    };
    // 2^53 = 9007199254740992 has an exact double of its own but is refused, because 2^53 + 1
    // rounds to the same double and the two could not be told apart.
    const Case cases[] = {
        {0.0, 0},
        {-42.0, -42},
        {9007199254740991.0, 9007199254740991},
        {-9007199254740991.0, -9007199254740991},
        {9007199254740992.0, std::nullopt},
        {1e300, std::nullopt},
        {2.5, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(integerInDouble(c.value), c.integer) << c.value;
}
