#!/usr/bin/env bash
# Started at login before the window manager, TARNO says once that it waits for one, and goes on
# as soon as one comes up; with none coming up in time, it says what is missing and shows its alert.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
seed_settings
# The test's own wait, longer than the time the window manager takes to come up below.
export TARNO_WM_WAIT=20
launch_tarno
wait_until "$WAIT" grep -q "waiting up to 20 s" "$WORK/tarno.err" || fail "TARNO did not say it waits"
kill -0 "$TARNO_PID" || fail "TARNO did not wait for a window manager"
[ ! -s "$WORK/tarno.out" ] || fail "TARNO started before a window manager came up"

start_wm openbox
wait_until "$WAIT" grep -qE '^\[.*\]$' "$WORK/tarno.out" || fail "TARNO did not start once openbox came up"
[ "$(grep -c "waiting up to" "$WORK/tarno.err")" -eq 1 ] || fail "the wait was said more than once"
grep -q "EWMH window manager runs on this display" "$WORK/tarno.err" &&
    fail "TARNO said a window manager was missing: $(cat "$WORK/tarno.err")"
# It serves the window manager that came late.
start_client A 100 100 400 300
arm A
xdotool key Left
expect_frame "$CLIENT" 0 0 640 800 "Left under the window manager that came late"
disarm A

# A wait that ends without a window manager: what is missing, then the alert, as without the wait.
stop_remembered
start_xvfb 1280x800
export TARNO_WM_WAIT=1
launch_tarno tarno2
wait_until "$WAIT" grep -q "no EWMH window manager runs on this display" "$WORK/tarno2.err" ||
    fail "TARNO did not say what is missing after its wait: $(cat "$WORK/tarno2.err")"
grep -q "waiting up to 1 s" "$WORK/tarno2.err" || fail "TARNO did not say it waits"
echo "wm_wait: ok"
