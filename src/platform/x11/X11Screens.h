// The screen cache: the monitors, primary first, and the part of each that panels leave free,
// kept until the server says they changed.
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <vector>

#include <xcb/randr.h>

#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Events.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Refresh.h"

namespace tarno::x11 {

// A point in the system's screen coordinates (origin bottom-left of the primary monitor, y up).
inline Point toScreen(int rootX, int rootY, const RootRect& primary) {
    return {double(rootX - primary.x), double(primary.y + primary.height - rootY)};
}

class ScreenCache : public EventPart {
public:
    ScreenCache(X11Connection& connection, EventDispatcher& events);

    // Asks RandR to tell of changes, and reads the monitors' refresh rates.
    void setUp();
    // The monitors (primary first), and per monitor the part panels leave free.
    const std::vector<RootRect>& monitors();
    const std::vector<RootRect>& freeAreas();
    RootRect primary() {
        const auto& list = monitors();
        return list.empty() ? RootRect{} : list.front();
    }
    // The free part of the monitor holding a target, read again where the target lies on none.
    RootRect freeAreaFor(const RootRect& target);
    // A snap may follow: what the server says of the monitors now is here by then (the server
    // announces no monitor added or deleted alone).
    void askMonitorsAgain();
    // What each monitor shows and how often, for a drag's pace; read again after RandR's notices.
    void readScanOuts();
    std::int64_t dragMoveInterval(const RootRect& window);
    // Reads ahead what the next action will need.
    void prefetch() { freeAreas(); }
    // A window found gone: its strut no longer counts.
    void windowGone(xcb_window_t window);

    void handle(const xcb_generic_event_t* event) override;

private:
    void ensureMonitors();
    void ensureFreeAreas();
    std::vector<RootRect> readMonitors();
    void takeMonitorsAnswer();

    X11Connection& x_;
    EventDispatcher& events_;
    bool monitorsKnown_ = false;
    std::vector<RootRect> monitors_;  // primary first
    bool freeKnown_ = false;
    std::vector<RootRect> free_;  // per monitor, the part panels leave free
    int rootWidth_ = 0;
    int rootHeight_ = 0;
    // Clients whose struts are followed.
    bool clientsKnown_ = false;
    std::map<xcb_window_t, std::optional<Strut>> struts_;
    // RandR's monitors as last read, and the question asked at arming.
    std::vector<RootRect> randrMonitors_;
    X11Connection::Asked<xcb_randr_get_monitors_cookie_t> monitorsCheck_;
    std::vector<ScanOut> scanOuts_;
    bool scanOutsKnown_ = false;
};

}  // namespace tarno::x11
