#!/usr/bin/env bash
# The X11 benchmark, everything side by side in one run on a private Xvfb with openbox: snap
# latency (TARNO, openbox's own binding, wmctrl), the CPU a drag at 1 kHz costs (TARNO, openbox's
# own Alt+drag), where a drag and a burst of motions end, the CPU of watching 1 kHz motion with the
# chord not held (TARNO running, and no TARNO at all), and start-up (with and without a tray).
# Prints one markdown table; the samples stay in BUILD_FOLDER/bench-x11.samples.
#
# Usage: bench/x11/run-all.sh [BUILD_FOLDER] [PRESSES] [RUNS]
#   PRESSES  snaps of each kind (200); RUNS  drags, bursts and passive runs of each kind (5);
#   start-ups: twice RUNS of each kind.
#
# The references (openbox's binding and Alt+drag, wmctrl, passive without TARNO) are measured
# first, with no TARNO running; then TARNO starts and makes the same moves.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
presses=${2:-200}
runs=${3:-5}
for program in tarno e2e_tool bench-x11-latency bench-x11-motion bench-x11-startup bench-x11-report; do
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
work=$(mktemp -d "${TMPDIR:-/tmp}/tarno-bench.XXXXXX")
# shellcheck source=tools/lib/xsession.sh
. tools/lib/xsession.sh
# shellcheck source=bench/x11/desktop.sh
. bench/x11/desktop.sh
cleanup() {
    stop_remembered
    rm -rf "$work"
}
trap cleanup EXIT

samples="$build/bench-x11.samples"
exec 3>"$samples"
bin=$build/bin
phase() { echo "run-all.sh: $*" >&2; }

bench_desktop

phase "references, no TARNO running"
"$bin/bench-x11-motion" passive none --motions 10000 --runs "$runs" xvfb="$XVFB_PID" openbox="$OPENBOX_PID" >&3
"$bin/bench-x11-latency" --presses "$presses" openbox wmctrl >&3
"$bin/bench-x11-motion" drag openbox --motions 5000 --runs "$runs" openbox="$OPENBOX_PID" xvfb="$XVFB_PID" >&3
"$bin/bench-x11-motion" burst openbox --motions 5000 --runs "$runs" >&3

phase "start-up without a tray"
"$bin/bench-x11-startup" "$bin/tarno" notray --runs $((2 * runs)) --log "$work/startup.err" >&3
phase "start-up with a tray"
trayer --edge top --align right --widthtype request --height 28 >"$work/trayer.log" 2>&1 &
trayer_pid=$!
remember "$trayer_pid"
tray_shown() { xdotool search --onlyvisible --name '^panel$' | grep -q .; }
wait_until 10 tray_shown || bench_fail "trayer did not start: $(tail -n 3 "$work/trayer.log")"
"$bin/bench-x11-startup" "$bin/tarno" tray --runs $((2 * runs)) --log "$work/startup.err" >&3
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true

phase "TARNO"
start_bench_tarno
"$bin/bench-x11-latency" --presses "$presses" tarno >&3
"$bin/bench-x11-motion" drag tarno --motions 5000 --runs "$runs" tarno="$TARNO_PID" openbox="$OPENBOX_PID" \
    xvfb="$XVFB_PID" >&3
"$bin/bench-x11-motion" burst tarno --motions 5000 --runs "$runs" >&3
"$bin/bench-x11-motion" passive tarno --motions 10000 --runs "$runs" tarno="$TARNO_PID" xvfb="$XVFB_PID" \
    openbox="$OPENBOX_PID" >&3
stop_bench_tarno

"$bin/bench-x11-report" "$samples"
