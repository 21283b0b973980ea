#!/usr/bin/env bash
# The X11 benchmark, everything side by side in one run on a private Xvfb with openbox: snap
# latency (TARNO, openbox's own binding, wmctrl), the CPU a drag at 1 kHz costs (TARNO, openbox's
# own Alt+drag), where a drag and a burst of motions end, the CPU of watching 1 kHz motion with the
# chord not held (TARNO running, and no TARNO at all), start-up (with and without a tray), and what
# TARNO costs at rest (bench/x11/idle.cpp: wakeups, CPU with Preferences open, memory over arms).
# Prints one markdown table; the samples stay in BUILD_FOLDER/bench-x11.samples.
#
# Usage: bench/x11/run-all.sh [BUILD_FOLDER] [PRESSES] [RUNS]
#   PRESSES  snaps of each kind (200); RUNS  drags, bursts and passive runs of each kind (5);
#   start-ups: twice RUNS of each kind; at rest: RUNS windows of 10 s each, idle and with
#   Preferences open.
#
# The references (openbox's binding and Alt+drag, wmctrl) are measured first, with no TARNO
# running; then TARNO starts and makes the same moves. Watching is measured last, in pairs. The
# load of the machine is said on standard error before and after: timings on a busy machine spread.
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
presses=${2:-200}
runs=${3:-5}
for program in tarno e2e_tool bench-x11-latency bench-x11-motion bench-x11-startup bench-x11-idle bench-x11-report; do
    [ -x "$build/bin/$program" ] || {
        echo "run-all.sh: no $build/bin/$program; build first (tools/build.sh)" >&2
        exit 2
    }
done
for tool in Xvfb openbox wmctrl trayer xdotool; do
    command -v "$tool" >/dev/null || {
        echo "run-all.sh: $tool is not installed (tools/install-deps.sh)" >&2
        exit 2
    }
done
for count in "$presses" "$runs"; do
    [[ $count =~ ^[1-9][0-9]{0,5}$ ]] || {
        echo "$(basename "$0"): counts are whole numbers from 1 to 999999, not \"$count\"" >&2
        exit 2
    }
done
# shellcheck source=bench/x11/desktop.sh
. bench/x11/desktop.sh

samples="$build/bench-x11.samples"
exec 3>"$samples"
bin=$build/bin
phase() { echo "run-all.sh: $*" >&2; }
# A measurement that fails is said and left out of the table; the others still run.
failed=0
measure() {
    "$@" >&3 || {
        echo "run-all.sh: failed: ${1##*/} ${2:-}" >&2
        failed=1
    }
}

phase "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
bench_desktop

phase "references, no TARNO running"
measure "$bin/bench-x11-motion" drag openbox --motions 5000 --runs "$runs" openbox="$OPENBOX_PID" xvfb="$XVFB_PID"
measure "$bin/bench-x11-motion" burst openbox --motions 5000 --runs "$runs"

phase "start-up without a tray"
measure "$bin/bench-x11-startup" "$bin/tarno" notray --runs $((2 * runs)) --log "$work/startup.err"
phase "start-up with a tray"
trayer --edge top --align right --widthtype request --height 28 >"$work/trayer.log" 2>&1 &
trayer_pid=$!
bench_spawned "$trayer_pid"
tray_shown() { xdotool search --onlyvisible --name '^panel$' | grep -q .; }
wait_until 10 tray_shown || bench_fail "trayer did not start: $(tail -n 3 "$work/trayer.log")"
measure "$bin/bench-x11-startup" "$bin/tarno" tray --runs $((2 * runs)) --log "$work/startup.err"
bench_stop "$trayer_pid"

# The snaps last and first on either side of TARNO's start, so that both see the machine alike.
phase "snaps, no TARNO running"
measure "$bin/bench-x11-latency" --presses "$presses" openbox wmctrl

phase "TARNO"
if start_bench_tarno; then
    measure "$bin/bench-x11-latency" --presses "$presses" tarno
    measure "$bin/bench-x11-motion" drag tarno --motions 5000 --runs "$runs" tarno="$TARNO_PID" \
        openbox="$OPENBOX_PID" xvfb="$XVFB_PID"
    measure "$bin/bench-x11-motion" burst tarno --motions 5000 --runs "$runs"
    stop_bench_tarno
else
    failed=1
fi

# Watching, in pairs: one run with no TARNO at all, then one with TARNO started afresh, so that a
# change in the machine's load falls on both alike.
phase "passive, no TARNO and TARNO in turn"
for ((run = 1; run <= runs; run++)); do
    measure "$bin/bench-x11-motion" passive none --motions 10000 --runs 1 xvfb="$XVFB_PID" openbox="$OPENBOX_PID"
    start_bench_tarno || {
        failed=1
        break
    }
    measure "$bin/bench-x11-motion" passive tarno --motions 10000 --runs 1 tarno="$TARNO_PID" xvfb="$XVFB_PID" \
        openbox="$OPENBOX_PID"
    stop_bench_tarno
done

# At rest: idle wakeups and CPU, memory over many arms, CPU with Preferences open.
phase "at rest, TARNO started afresh"
if start_bench_tarno; then
    measure "$bin/bench-x11-idle" "$bin/tarno" "$TARNO_PID" --runs "$runs" --seconds 10
    stop_bench_tarno
else
    failed=1
fi

phase "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/bench-x11-report" "$samples"
[ "$failed" -eq 0 ]
