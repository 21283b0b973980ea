// Pointer motion on a real X server: what a drag costs, where it ends, and what watching costs.
//
//   bench-x11-motion drag WHO [--motions N] [--runs R] NAME=PID...
//       drags a window of its own with N motions at 1 kHz, R times: with TARNO (WHO tarno:
//       Super+Control and the left button) or with openbox's own binding (WHO openbox: Alt and the
//       left button). Prints "drag.cpu.WHO MS" (the listed processes together),
//       "drag.cpu.WHO.NAME MS" (each) and "drag.off.WHO PX" (how far from the pointer's travel the
//       window ended).
//   bench-x11-motion burst WHO [--motions N] [--runs R]
//       the same drag with the N motions sent as fast as the server takes them. Prints
//       "burst.off.WHO PX" and "burst.ms.WHO MS" (how long the N motions took).
//   bench-x11-motion passive LABEL [--motions N] [--runs R] NAME=PID...
//       moves the pointer N times at 1 kHz with no button and no key held. Prints
//       "passive.cpu.LABEL.NAME MS" for each listed process.
//
// Every motion moves the pointer by one pixel. A drag first goes 700 pixels right, then up and down,
// so a drag that loses the travel of its first motions ends visibly short. CPU times are read from
// /proc/PID/stat (user + system) just before the button goes down and once everything is quiet
// after it went up.
// SPDX-License-Identifier: MIT
#include <cmath>
#include <string>
#include <vector>

#include "XBench.h"

namespace {

using namespace xbench;

struct Point {
    int x = 0, y = 0;
};

// The pointer's place after motion i (1-based) of a drag that started at `from`.
Point dragPath(Point from, int i) {
    constexpr int rightward = 700, amplitude = 300;
    if (i <= rightward) return {from.x + i, from.y};
    const int t = (i - rightward) % (2 * amplitude);
    return {from.x + rightward, from.y + (t <= amplitude ? t : 2 * amplitude - t)};
}

// The pointer's place after motion i of the passive run: to and fro along a line.
Point passivePath(int i) {
    constexpr int left = 200, span = 800;
    const int t = i % (2 * span);
    return {left + (t <= span ? t : 2 * span - t), 700};
}

// Waits until the window manager's frame of the window has had no ConfigureNotify for `quietMs`.
void waitQuiet(xcb_window_t top, int quietMs, double maxSeconds) {
    const auto giveUp =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
    auto quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
    for (;;) {
        xcb_generic_event_t* event = nextEvent(std::min(giveUp, quietUntil));
        if (!event) return;
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<xcb_configure_notify_event_t*>(event)->window == top)
            quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
        std::free(event);
    }
}

std::vector<double> cpuOf(const std::vector<Process>& processes) {
    std::vector<double> ms;
    for (const auto& p : processes) ms.push_back(cpuMs(p.pid));
    return ms;
}

// Sends `count` motions, one each millisecond, with `at(i)` the place of motion i.
template <typename Path>
void moveAt1kHz(int count, Path at) {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int i = 1; i <= count; ++i) {
        next = plusNs(next, 1000000);
        sleepUntil(next);
        const Point p = at(i);
        fakeMotion(p.x, p.y);
    }
    roundTrip();
}

struct Options {
    std::string mode, who;
    int motions = 5000, runs = 5;
    std::vector<Process> processes;
};

void drag(const Options& o, xcb_window_t client, xcb_window_t top, bool burst) {
    const bool tarno = o.who == "tarno";
    const std::vector<xcb_keycode_t> chord = tarno
                                                 ? std::vector{keycodeFor(keysym::superL), keycodeFor(keysym::controlL)}
                                                 : std::vector{keycodeFor(keysym::altL)};
    for (int run = 0; run < o.runs; ++run) {
        placeFrame(client, 100, 100);
        activate(client);
        const Frame before = settle(client);
        const Point from{before.x + before.width / 2, before.y + before.height / 2};
        fakeMotion(from.x, from.y);
        roundTrip();
        for (auto key : chord) fakeKey(key, true);
        if (tarno && !waitFor(2, keyboardGrabbedByOther)) die("TARNO did not take the keyboard for Super+Control");
        drainEvents();

        const auto cpuBefore = cpuOf(o.processes);
        fakeButton(1, true);
        const auto start = Clock::now();
        if (burst) {
            for (int i = 1; i <= o.motions; ++i) {
                const Point p = dragPath(from, i);
                queueMotion(p.x, p.y);
            }
            xcb_flush(x().conn);
            roundTrip();
            sample("burst.ms." + o.who, msBetween(start, Clock::now()));
        } else {
            moveAt1kHz(o.motions, [&](int i) { return dragPath(from, i); });
        }
        waitQuiet(top, 200, 10);
        fakeButton(1, false);
        for (auto key = chord.rbegin(); key != chord.rend(); ++key) fakeKey(*key, false);
        if (tarno) waitFor(2, [] { return !keyboardGrabbedByOther(); });
        waitQuiet(top, 100, 2);
        const auto cpuAfter = cpuOf(o.processes);

        const Frame after = frameOf(client).value_or(before);
        const Point end = dragPath(from, o.motions);
        const double off = std::hypot(double((end.x - from.x) - (after.x - before.x)),
                                      double((end.y - from.y) - (after.y - before.y)));
        sample((burst ? "burst.off." : "drag.off.") + o.who, off);
        if (off > 1)
            std::fprintf(stderr, "bench: %s %s %d: the pointer went %+d,%+d, the window %+d,%+d\n", o.mode.c_str(),
                         o.who.c_str(), run + 1, end.x - from.x, end.y - from.y, after.x - before.x,
                         after.y - before.y);
        if (burst) continue;
        double total = 0;
        for (std::size_t i = 0; i < o.processes.size(); ++i) {
            const double used = cpuAfter[i] - cpuBefore[i];
            total += used;
            sample("drag.cpu." + o.who + "." + o.processes[i].name, used);
        }
        sample("drag.cpu." + o.who, total);
    }
}

void passive(const Options& o) {
    for (int run = 0; run < o.runs; ++run) {
        fakeMotion(passivePath(0).x, passivePath(0).y);
        roundTrip();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto cpuBefore = cpuOf(o.processes);
        moveAt1kHz(o.motions, passivePath);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto cpuAfter = cpuOf(o.processes);
        for (std::size_t i = 0; i < o.processes.size(); ++i)
            sample("passive.cpu." + o.who + "." + o.processes[i].name, cpuAfter[i] - cpuBefore[i]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: bench-x11-motion drag|burst|passive WHO [--motions N] [--runs R] [NAME=PID...]";
    if (argc < 3) die(usage);
    Options o;
    o.mode = argv[1];
    o.who = argv[2];
    std::vector<std::string> named;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--motions" && i + 1 < argc)
            o.motions = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            o.runs = std::atoi(argv[++i]);
        else
            named.push_back(a);
    }
    o.processes = processesFrom(named);
    if (o.motions <= 0 || o.runs <= 0) die(usage);
    if ((o.mode == "drag" || o.mode == "burst") && o.who != "tarno" && o.who != "openbox") die(usage);

    if (o.mode == "passive") {
        passive(o);
        return 0;
    }
    if (o.mode != "drag" && o.mode != "burst") die(usage);
    const xcb_window_t client = openWindow("drag", 100, 100, 300, 200);
    const xcb_window_t top = topLevelOf(client);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (top != client) xcb_change_window_attributes(x().conn, top, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x().conn);
    drag(o, client, top, o.mode == "burst");
    return 0;
}
