#!/usr/bin/env bash
# Idle costs nothing: with nothing armed and nothing open, neither TARNO (any of its threads) nor
# its keeper wakes but for an event; the watchdog and the keeper watch only while a grab is held,
# and sleep again once it is let go.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

# switches PID: context switches of every thread of the process so far.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/{s+=$2} END{print s+0}'; }
# idle_wakeups SECONDS: how often TARNO and its keeper woke together in that time.
idle_wakeups() {
    local t0 k0
    t0=$(switches "$TARNO_PID") k0=$(switches "$keeper")
    sleep "$1"  # the time the wakeups are counted over
    echo $(($(switches "$TARNO_PID") - t0 + $(switches "$keeper") - k0))
}

start_xvfb 1280x800
openbox_window_and_tarno
keeper=$(pgrep -P "$TARNO_PID" -x tarno-keeper) || fail "TARNO has no keeper"
synced  # start-up's last replies and notices
# A 100 ms timer alone would wake 30 times in 3 s; a few wakeups are left to the server's own.
woke=$(idle_wakeups 3)
[ "$woke" -le 4 ] || fail "idle, TARNO and its keeper woke $woke times in 3 s"

# Armed, the watchdog and the keeper watch; let go, they sleep again.
arm A
t0=$(switches "$TARNO_PID") k0=$(switches "$keeper")
sleep 0.5  # the time the watching is counted over
[ $(($(switches "$keeper") - k0)) -ge 2 ] || fail "the keeper does not watch while armed"
[ $(($(switches "$TARNO_PID") - t0)) -ge 2 ] || fail "the watchdog does not watch while armed"
disarm A
synced
# The keeper and the watchdog look once more at their next tick (100 ms) after the grab is let go,
# then sleep: the wait is on their tick.
sleep 0.5
woke=$(idle_wakeups 3)
[ "$woke" -le 4 ] || fail "after an arm, TARNO and its keeper woke $woke times in 3 s"
echo "idle: ok"
