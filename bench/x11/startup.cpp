// Start-up of TARNO on a real X server: from starting the process to TARNO being ready.
//
// Usage: bench-x11-startup TARNO LABEL [--runs R] [--log FILE]
//
// Starts TARNO (with this process's environment; its settings must say it has run before) R times,
// each time until it is ready, then stops it. Ready is TARNO's first line on standard output: it
// comes once the tray icon is in place (or known to have no tray) and the settings are read, right
// before the event tap goes on and the main loop starts. Also timed: the moment TARNO owns its
// instance selection (the first thing it does on the display). Prints "startup.ready.LABEL MS"
// and "startup.selection.LABEL MS". TARNO's standard error goes to FILE (else nowhere).
// SPDX-License-Identifier: MIT
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include "XBench.h"

extern char** environ;

namespace {

using namespace xbench;

xcb_window_t selectionOwner(xcb_atom_t selection) {
    auto* reply = xcb_get_selection_owner_reply(x().conn, xcb_get_selection_owner(x().conn, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    return owner;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: bench-x11-startup TARNO LABEL [--runs R] [--log FILE]";
    if (argc < 3) die(usage);
    const std::string program = argv[1], label = argv[2];
    int runs = 10;
    std::string log = "/dev/null";
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--log" && i + 1 < argc)
            log = argv[++i];
        else
            die(usage);
    }
    if (runs <= 0) die(usage);
    const int screenNumber = [] {
        int number = 0;
        xcb_disconnect(xcb_connect(nullptr, &number));
        return number;
    }();
    const xcb_atom_t selection = atom(("_TARNO_INSTANCE_S" + std::to_string(screenNumber)).c_str());

    for (int run = 0; run < runs; ++run) {
        if (!waitFor(5, [&] { return selectionOwner(selection) == XCB_NONE; }))
            die("another TARNO runs on this display");
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) die("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        char* childArgv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        const auto start = Clock::now();
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, childArgv, environ) != 0)
            die("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);

        std::optional<Clock::time_point> owned, ready;
        const auto deadline = start + std::chrono::seconds(10);
        bool ended = false;
        while (!ready && !ended && Clock::now() < deadline) {
            // Until the selection is taken, it is looked at every 0.2 ms; then only the pipe is waited on.
            pollfd fd{out[0], POLLIN, 0};
            const timespec step{0, owned ? 50000000L : 200000L};
            if (ppoll(&fd, 1, &step, nullptr) > 0) {
                const auto at = Clock::now();
                char buffer[256];
                const ssize_t got = read(out[0], buffer, sizeof buffer);
                if (got <= 0)
                    ended = true;
                else if (std::memchr(buffer, '\n', std::size_t(got)))
                    ready = at;
            }
            if (!owned && selectionOwner(selection) != XCB_NONE) owned = Clock::now();
        }
        close(out[0]);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!ready || !owned) die("TARNO was not ready within 10 s (run " + std::to_string(run + 1) + ")");
        sample("startup.ready." + label, msBetween(start, *ready));
        sample("startup.selection." + label, msBetween(start, *owned));
    }
    return 0;
}
