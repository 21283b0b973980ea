#!/usr/bin/env bash
# A TARNO stopped while armed (SIGSTOP, a debugger) does not keep the keyboard and the mouse: its
# keeper process ends its connection to the display, and the keys reach the window again.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
seed_settings
start_tarno
arm A
kill -STOP "$TARNO_PID"
wait_until "$WAIT" is_more A ungrab 0 || fail "a stopped TARNO kept the grab"
before=$(count_lines A "key [0-9]+")
xdotool keyup ctrl keyup super key j
wait_until "$WAIT" is_more A "key [0-9]+" "$before" || fail "the keyboard does not reach the window"
grep -q "stopped while holding the keyboard and the mouse" "$WORK/tarno.err" || fail "the keeper said nothing"

# Going on, TARNO finds its connection closed and ends with one line.
kill -CONT "$TARNO_PID"
wait_until "$WAIT" tarno_gone || fail "TARNO went on without its connection"
status=0
wait "$TARNO_PID" || status=$?
[ "$status" -eq 1 ] || fail "TARNO ended with status $status"
echo "stopped: ok"
