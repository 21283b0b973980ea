#!/usr/bin/env bash
# What TARNO knows of the desktop follows what other clients change: between two gestures another
# client changes something the gesture depends on, and the next gesture uses the new value.
#
#   cache.sh CASE
#     active   the active window, changed by another client between two snaps (while armed)
#     monitor  the monitor's size, changed through RandR between two snaps
#     panel    a panel's strut changed, a second panel added, then both gone, between snaps
#     state    the window maximized by another client between two snaps
#     place    the window moved to the other monitor by another client between two snaps
#     drag     the window moved by the window manager (another client's request) between two drag
#              steps: the drag goes on from where the window now is
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

case=${1:?usage: cache.sh CASE}


case "$case" in
active)
    xvfb_openbox_window_and_tarno
    start_client B 600 300 300 200
    B=$CLIENT
    activate "$A"
    arm A
    xdotool key Left
    expect_frame "$A" 0 0 640 800 "Left on A"
    "$E2E_TOOL" activate "$B"
    "$E2E_TOOL" wait-active "$B" "$WAIT" || fail "B could not be activated"
    xdotool key Right
    expect_frame "$B" 640 0 640 800 "Right after B was activated by another client"
    expect_frame "$A" 0 0 640 800 "A, left where it was"
    disarm B
    ;;
monitor)
    # Xephyr's screen can change size through RandR, as a monitor does when it is swapped.
    start_xvfb 1600x1000
    start_xephyr -resizeable 1280x800
    openbox_window_and_tarno
    arm A
    xdotool key Left
    expect_frame "$A" 0 0 640 800 "Left on the first size"
    xrandr -s 1024x768 2>/dev/null
    wait_until "$WAIT" bash -c "xdpyinfo | grep -q 'dimensions: *1024x768'" || fail "the screen did not change size"
    xdotool key Right
    expect_frame "$A" 512 0 512 768 "Right after the monitor changed"
    xdotool key Left
    expect_frame "$A" 0 0 512 768 "Left after the monitor changed"
    disarm A
    ;;
panel)
    xvfb_openbox_window_and_tarno
    start_panel top 40
    first=$PANEL first_pid=$PANEL_PID
    arm A
    xdotool key Left
    expect_frame "$A" 0 40 640 760 "Left below the panel"
    "$E2E_TOOL" strut "$first" top 80
    wait_until "$WAIT" bash -c "xprop -id $first _NET_WM_STRUT_PARTIAL | grep -q '= 0, 0, 80,'" ||
        fail "the strut did not change"
    xdotool key Right
    expect_frame "$A" 640 80 640 720 "Right below the deeper panel"
    disarm A
    start_panel left 50
    activate "$A"
    arm A
    xdotool key Left
    expect_frame "$A" 50 80 615 720 "Left beside the second panel"
    disarm A
    kill "$first_pid" "$PANEL_PID"
    wait_until "$WAIT" bash -c "! xwininfo -id $first >/dev/null 2>&1" || fail "the panels did not go away"
    activate "$A"
    arm A
    xdotool key Up
    expect_frame "$A" 0 0 1280 400 "Up once the panels are gone"
    disarm A
    ;;
state)
    xvfb_openbox_window_and_tarno
    arm A
    xdotool key Left
    expect_frame "$A" 0 0 640 800 "Left"
    held_maximized "$A"
    xdotool key Right
    expect_frame "$A" 640 0 640 800 "Right on the window another client maximized"
    xprop -id "$A" _NET_WM_STATE | grep -q MAXIMIZED && fail "the window is still held maximized"
    disarm A
    ;;
place)
    start_xvfb 1600x800
    start_xephyr 640x480 800x600
    start_wm openbox
    start_client A 100 100 300 200
    A=$CLIENT
    write_seed_settings "$WORK/config"
    start_tarno
    arm A
    xdotool key Left
    expect_frame "$A" 0 0 320 480 "Left on the left-hand head"
    wmctrl -i -r "$A" -e 0,800,100,300,200
    wait_until "$WAIT" bash -c "[ \"\$($E2E_TOOL frame $A | cut -d' ' -f1)\" -ge 640 ]" ||
        fail "the window did not move to the right-hand head: $(frame_of "$A")"
    xdotool key Left
    expect_frame "$A" 640 0 400 600 "Left after another client moved the window to the right-hand head"
    disarm A
    ;;
drag)
    xvfb_openbox_window_and_tarno
    arm A
    xdotool mousemove 300 250 mousedown 1 mousemove 310 255
    read -r fx fy fw fh < <(frame_of "$A")
    xdotool mousemove 320 260
    expect_frame "$A" $((fx + 10)) $((fy + 5)) "$fw" "$fh" "the second drag step"
    # Another client asks the window manager to move the window; it moves it.
    wmctrl -i -r "$A" -e 0,500,400,-1,-1
    wait_until "$WAIT" bash -c "[ \"\$($E2E_TOOL frame $A)\" != '$((fx + 10)) $((fy + 5)) $fw $fh' ]" ||
        fail "the window manager did not move the window"
    read -r mx my _ _ < <(frame_of "$A")
    xdotool mousemove 330 265
    expect_frame "$A" $((mx + 10)) $((my + 5)) "$fw" "$fh" "the drag step after the window manager moved the window"
    xdotool mousemove 340 270
    expect_frame "$A" $((mx + 20)) $((my + 10)) "$fw" "$fh" "the next drag step"
    xdotool mouseup 1
    disarm A
    ;;
*) fail "unknown case $case" ;;
esac
kill -0 "$TARNO_PID" || fail "TARNO died"
no_complaints
echo "cache $case: ok"
