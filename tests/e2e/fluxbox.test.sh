#!/usr/bin/env bash
# The same commands under a second window manager, whose frame handling differs from openbox's.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm fluxbox
start_client A 100 100 400 300
A=$CLIENT
seed_settings
start_tarno

arm A
check_positions A "$A" 1280 800
xdotool mousemove 500 300
xdotool click --repeat 2 --delay 60 1
expect_frame "$A" 0 0 1280 800 "double-click maximizes"
sleep 0.5  # the next pair must not continue this one
xdotool click --repeat 2 --delay 60 1
expect_frame "$A" 320 200 640 400 "the next double-click centres"
xdotool click 3
wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$A" 1 0.2 || fail "right click did not minimize"
xdotool key c
wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$A" 0 0.2 || fail "C did not reopen the window"
disarm A
echo "fluxbox: ok"
