// What a TARNO that waits costs: its wakeups and its keeper's while nothing happens, its CPU while
// idle and with Preferences open, and its memory over many arms and disarms.
//
// Usage: bench-x11-idle TARNO_PROGRAM TARNO_PID [--runs R] [--seconds S] [--arms N]
//
// Needs a TARNO that runs on this display with nothing open and nothing armed, Super+Control its
// activation keys. In this order:
//   idle        R windows of S seconds, nothing touched: "idle.wakeups.tarno", ".keeper" and
//               ".both" (wakeups per second: the voluntary context switches of all their threads,
//               each the end of a sleep) and "idle.cpu" (% of a core)
//   arms        N arms and disarms (5,000 by default), then 2 N more, each held until TARNO's grab
//               took the focus from a window of this program and let go until it came back:
//               "rss.start", "rss.first" (after N), "rss.all" (after 3N) and "rss.growth" (MB, 3N
//               against N)
//   Preferences TARNO_PROGRAM --preferences opens them in the TARNO that runs; after 2 s, R
//               windows of S seconds: "preferences.cpu" (% of a core)
// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <csignal>

#include "XBench.h"

extern char** environ;

namespace {

using namespace xbench;

// A field of /proc/PID/status or /proc/PID/task/TID/status, as a number ("VmRSS:  1234 kB" → 1234).
std::optional<long long> statusField(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stoll(line.substr(field.size() + 1));
    return std::nullopt;
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// The times the process's threads went to sleep and so woke again, all of them together.
long long wakeups(int pid) {
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    for (const auto& tid : entries(tasks))
        total += statusField(tasks + tid + "/status", "voluntary_ctxt_switches").value_or(0);
    return total;
}

// TARNO's keeper: its child process named tarno-keeper.
std::optional<int> keeperOf(int parent) {
    for (const auto& name : entries("/proc")) {
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in("/proc/" + name + "/stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && line.substr(open + 1, close - open - 1) == "tarno-keeper") return std::stoi(name);
    }
    return std::nullopt;
}

double rssMb(int pid) {
    const auto kb = statusField("/proc/" + std::to_string(pid) + "/status", "VmRSS");
    if (!kb) die("TARNO (" + std::to_string(pid) + ") is gone");
    return double(*kb) / 1024.0;
}

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// One arm and disarm: Super and Control down until the window loses the focus to TARNO's grab,
// then up until it gets it back. False when either did not come within 2 s.
bool armOnce(xcb_window_t window, xcb_keycode_t super, xcb_keycode_t control) {
    auto focusChange = [&](std::uint8_t type, std::uint8_t mode) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (xcb_generic_event_t* event = nextEvent(deadline)) {
            const auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
            const bool seen = (event->response_type & 0x7f) == type && focus->event == window && focus->mode == mode;
            std::free(event);
            if (seen) return true;
        }
        return false;
    };
    fakeKey(super, true);
    fakeKey(control, true);
    const bool grabbed = focusChange(XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB);
    fakeKey(control, false);
    fakeKey(super, false);
    const bool released = focusChange(XCB_FOCUS_IN, XCB_NOTIFY_MODE_UNGRAB);
    return grabbed && released;
}

void armMany(int count, xcb_window_t window, xcb_keycode_t super, xcb_keycode_t control) {
    int missed = 0;
    for (int i = 0; i < count; ++i)
        if (!armOnce(window, super, control)) ++missed;
    if (missed) std::fprintf(stderr, "bench: %d of %d arms took no grab or kept it\n", missed, count);
}

// Preferences, opened through the running TARNO as a later launch asks for them.
void openPreferences(const std::string& program) {
    char* childArgv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--preferences"), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, childArgv, environ) != 0) die("cannot start " + program);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("tarno --preferences did not open Preferences");
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: bench-x11-idle TARNO_PROGRAM TARNO_PID [--runs R] [--seconds S] [--arms N]";
    if (argc < 3) die(usage);
    const std::string program = argv[1];
    const int tarno = std::atoi(argv[2]);
    int runs = 3, arms = 5000;
    double seconds = 10;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (a == "--arms" && i + 1 < argc)
            arms = std::atoi(argv[++i]);
        else
            die(usage);
    }
    if (tarno <= 0 || runs <= 0 || arms <= 0 || !(seconds > 0)) die(usage);
    const auto keeper = keeperOf(tarno);
    if (!keeper) std::fprintf(stderr, "bench: TARNO (%d) has no keeper process\n", tarno);

    // Idle: what has started has settled first.
    sleepSeconds(2);
    for (int run = 0; run < runs; ++run) {
        const long long tarnoBefore = wakeups(tarno), keeperBefore = keeper ? wakeups(*keeper) : 0;
        const double cpuBefore = cpuMs(tarno);
        const auto start = Clock::now();
        sleepSeconds(seconds);
        const double elapsed = msBetween(start, Clock::now()) / 1000.0;
        const double ofTarno = double(wakeups(tarno) - tarnoBefore) / elapsed;
        const double ofKeeper = keeper ? double(wakeups(*keeper) - keeperBefore) / elapsed : 0;
        sample("idle.wakeups.tarno", ofTarno);
        sample("idle.wakeups.keeper", ofKeeper);
        sample("idle.wakeups.both", ofTarno + ofKeeper);
        sample("idle.cpu", (cpuMs(tarno) - cpuBefore) / (elapsed * 10.0));
    }

    // Arms: a window of this program holds the focus, so that each grab and release shows.
    const xcb_window_t window = openWindow("bench idle", 100, 100, 400, 300);
    activate(window);
    const std::uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_change_window_attributes(x().conn, window, XCB_CW_EVENT_MASK, mask);
    roundTrip();
    drainEvents();
    const xcb_keycode_t super = keycodeFor(keysym::superL), control = keycodeFor(keysym::controlL);
    armMany(20, window, super, control);  // the first arms load what every later one reuses
    sleepSeconds(1);
    sample("rss.start", rssMb(tarno));
    armMany(arms, window, super, control);
    sleepSeconds(1);
    const double after = rssMb(tarno);
    sample("rss.first", after);
    armMany(2 * arms, window, super, control);
    sleepSeconds(1);
    const double afterMore = rssMb(tarno);
    sample("rss.all", afterMore);
    sample("rss.growth", afterMore - after);

    // Preferences open, nothing touched.
    openPreferences(program);
    sleepSeconds(2);
    for (int run = 0; run < runs; ++run) {
        const double before = cpuMs(tarno);
        const auto start = Clock::now();
        sleepSeconds(seconds);
        const double elapsed = msBetween(start, Clock::now()) / 1000.0;
        sample("preferences.cpu", (cpuMs(tarno) - before) / (elapsed * 10.0));
    }
    return 0;
}
