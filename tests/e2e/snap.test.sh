#!/usr/bin/env bash
# Snapping, maximizing and centring on one screen, read back from the X server.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
seed_settings
start_tarno

arm A
check_positions A "$CLIENT" 0 0 1280 800

# Double-click: maximize, then centre. Pairs of clicks lie further apart than the double-click time.
xdotool mousemove 500 300
xdotool click --repeat 2 --delay 60 1
expect_frame "$CLIENT" 0 0 1280 800 "double-click maximizes"
click_gap
xdotool click --repeat 2 --delay 60 1
expect_frame "$CLIENT" 320 200 640 400 "the next double-click centres"
click_gap
xdotool click --repeat 2 --delay 60 1
expect_frame "$CLIENT" 0 0 1280 800 "the third double-click maximizes again"

# A window the window manager holds maximized is released before it is snapped.
disarm A
held_maximized "$CLIENT"
arm A
xdotool key Right
expect_frame "$CLIENT" 640 0 640 800 "Right on a maximized window"
xprop -id "$CLIENT" _NET_WM_STATE | grep -q MAXIMIZED && fail "the window is still held maximized"

# A window that gives no process identifier still has its own double-click cycle.
disarm A
start_client B 200 200 300 200 --no-pid
arm B
xdotool mousemove 400 300
xdotool click --repeat 2 --delay 60 1
expect_frame "$CLIENT" 0 0 1280 800 "double-click maximizes a window without a process identifier"
click_gap
xdotool click --repeat 2 --delay 60 1
expect_frame "$CLIENT" 320 200 640 400 "and then centres it"
disarm B
grep -qi "error" "$WORK/tarno.err" && fail "TARNO reported errors: $(cat "$WORK/tarno.err")"
echo "snap: ok"
