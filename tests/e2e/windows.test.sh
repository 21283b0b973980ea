#!/usr/bin/env bash
# Dragging (step by step, long, disarmed), minimizing and reopening, on openbox.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
A=$CLIENT
seed_settings
start_tarno

arm A
drag_follows "$A" 300 300 6 15 10
# A long drag (a second and more of moves): the grab stays, and the window ends where the pointer says.
read -r sx sy sw sh < <(frame_of "$A")
moves=(mousemove 200 200 mousedown 1)
for ((i = 1; i <= 3000; i++)); do moves+=(mousemove $((200 + i / 15)) 200 sleep 0.0005); done
xdotool "${moves[@]}" mouseup 1
# It follows from the first move it sees, a pixel or two after the press.
"$E2E_TOOL" wait-frame "$A" $((sx + 198)) "$sy" "$sw" "$sh" "$WAIT" 2 2>"$WORK/frame.err" ||
    fail "the long drag: $(cat "$WORK/frame.err")"
# A drag only follows while armed: disarmed, the same gesture leaves the window alone.
read -r ax ay aw ah < <(frame_of "$A")
disarm A
# The disarming's ungrab reached A after any the drag caused: one grab and one ungrab in all, so the
# grab held from the arming to the disarming.
if [ "$(count_lines A ungrab)" -ne 1 ] || [ "$(count_lines A grab)" -ne 1 ]; then
    fail "a long drag lost the grab: A saw $(count_lines A grab) grabs and $(count_lines A ungrab) ungrabs"
fi
cx=$((ax + aw / 2)) cy=$((ay + ah / 2))
xdotool mousemove $cx $cy mousedown 1 mousemove $((cx + 20)) $((cy + 20)) mousemove $((cx + 40)) $((cy + 40)) mouseup 1
before=$(count_lines A "button 1")
xdotool click 1
wait_until "$WAIT" is_more A "button 1" "$before" || fail "disarmed clicks do not reach the window"
[ "$(frame_of "$A")" = "$ax $ay $aw $ah" ] || fail "a disarmed drag moved the window to $(frame_of "$A")"

# A drag let go of mid-way (one key released) and taken up again starts afresh: the travel made
# while disarmed is not made up for, and the first step after re-arming only records.
arm A
read -r ax ay aw ah < <(frame_of "$A")
xdotool mousemove 400 300 mousedown 1 mousemove 410 305
xdotool mousemove 420 310
expect_frame "$A" $((ax + 10)) $((ay + 5)) "$aw" "$ah" "the drag before it was let go of"
before=$(count_lines A ungrab)
xdotool keyup ctrl
wait_until "$WAIT" is_more A ungrab "$before" || fail "releasing Control released no grab"
xdotool mousemove 520 410
before=$(count_lines A grab)
xdotool keydown ctrl
wait_until "$WAIT" is_more A grab "$before" || fail "pressing Control again took no grab"
# Steps apart, as a hand makes them: motions that come together are merged into the newest.
xdotool mousemove 530 415
expect_frame "$A" $((ax + 10)) $((ay + 5)) "$aw" "$ah" "the first step of the drag taken up again"
xdotool mousemove 540 420
expect_frame "$A" $((ax + 20)) $((ay + 10)) "$aw" "$ah" "the drag taken up again"
xdotool mouseup 1
disarm A

# Right click minimizes; the reopen letter (C) restores and activates it.
arm A
minimize_and_reopen "$A"
disarm A

kill -0 "$TARNO_PID" || fail "TARNO died"
no_complaints
echo "windows: ok"
