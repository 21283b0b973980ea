#!/usr/bin/env bash
# The mouse chord on KWin, through the agent's effect: the ten-step drag from anywhere in the
# window, double-clicks that maximize and centre against the free area beside a panel, a right
# click that minimizes, the reopen letter, and the window gets none of those clicks.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"
effect_built || skip "the KWin effect was not built (no kwin-dev): the mouse chord is not there to test"

start_kwin
start_panel top 40
open_window A 400 300
A=$WINDOW
start_tarno
clicks() { grep -c -x -E "button ($BUTTON_LEFT|$BUTTON_RIGHT) 1" "$WORK/A.log" || true; }

arm
read -r x y _ _ < <(frame_of "$A")
drag_follows "$A" $((x + 200)) $((y + 150)) 10 15 10
# A wheel turned during a chord drag: the drag goes on, and the window gets no wheel.
read -r x y w h < <(frame_of "$A")
send "move $((x + 100)) $((y + 100))" "button $BUTTON_LEFT 1" "move $((x + 110)) $((y + 100))" "axis 0 15"
send "move $((x + 130)) $((y + 110))"
expect_frame "$A" $((x + 20)) $((y + 10)) "$w" "$h" "a drag with a wheel turn in it"
send "button $BUTTON_LEFT 0"
[ "$(count_lines A axis)" -eq 0 ] || fail "window A got the wheel turned during a chord drag"
# Double-click: maximize, then centre, in the part the panel leaves free.
double_click 600 400
expect_frame "$A" 0 40 1280 760 "double-click maximizes"
double_click 600 400
expect_frame "$A" 320 230 640 380 "the next double-click centres"
# A right click minimizes; the reopen letter brings the window back.
click "$BUTTON_RIGHT"
minimized_is() { [ "$(window_info "$A" minimized)" = "$1" ]; }
wait_until "$WAIT" minimized_is true || fail "a right click did not minimize"
tap c
wait_until "$WAIT" minimized_is false || fail "the reopen letter did not bring the window back"
disarm
[ "$(clicks)" -eq 0 ] || fail "window A got $(clicks) clicks made while armed"

# Disarmed, the window gets its clicks again.
read -r x y _ _ < <(frame_of "$A")
send "move $((x + 20)) $((y + 20))"
click "$BUTTON_LEFT"
clicked_once() { [ "$(clicks)" -eq 1 ]; }
wait_until "$WAIT" clicked_once || fail "window A did not get a click after TARNO was disarmed"
echo PASS
