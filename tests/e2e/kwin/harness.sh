#!/usr/bin/env bash
# The KWin harness itself: the test window gets the fake keys and clicks and KWin lists its frame;
# a panel's edge is left out of the area KWin maximizes windows into.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_kwin
open_window A 400 300
read -r x y w h < <(frame_of "$WINDOW")
[ "$w $h" = "400 300" ] || fail "window A is ${w}x$h, not 400x300"
send "move $((x + 50)) $((y + 50))" "button $BUTTON_LEFT 1" "button $BUTTON_LEFT 0"
tap a
wait_until "$WAIT" grep -qx "key 30 0" "$WORK/A.log" || fail "window A did not get the key"
grep -qx "button $BUTTON_LEFT 1" "$WORK/A.log" || fail "window A did not get the click"

# A window KWin maximizes shows the free area: the panel's 40 pixels at the top are left out.
start_panel top 40
open_window M 200 200 maximized
expect_frame "$WINDOW" 0 40 1280 760 "a maximized window beside a top panel"
echo PASS
