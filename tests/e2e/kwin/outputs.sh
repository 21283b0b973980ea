#!/usr/bin/env bash
# Two outputs side by side on KWin: a window snaps within the output that holds it, on either one,
# and a panel on the first output leaves the second whole.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_kwin 2
start_panel top 40
open_window A 400 300
A=$WINDOW
# KWin opens a window on the output that has the pointer.
send "move 1920 400"
open_window B 400 300
B=$WINDOW
read -r bx _ _ _ < <(frame_of "$B")
[ "$bx" -ge 1280 ] || fail "window B did not open on the second output (x $bx)"
start_tarno
wait_for_chord

arm
tap Right
expect_frame "$B" 1920 0 640 800 "Right on the second output"
key_pause
keys Left+Down
expect_frame "$B" 1280 400 640 400 "Left+Down on the second output"
key_pause
disarm
# The first output's window, focused again, keeps to the first output and its free area.
read -r ax ay _ _ < <(frame_of "$A")
send "move $((ax + 10)) $((ay + 10))"
click "$BUTTON_LEFT"
arm
tap Right
expect_frame "$A" 640 40 640 760 "Right on the first output, below its panel"
key_pause
disarm
echo PASS
