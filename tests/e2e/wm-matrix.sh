#!/usr/bin/env bash
# One case of the window-manager matrix: TARNO's gestures under one window manager, optionally
# with a panel that reserves an edge, on a window of the test's own or a GTK window that draws its
# own decorations. Everything is read back from the X server as the user sees it.
#
#   wm-matrix.sh WM PANEL CLIENT
#     WM      a window manager start_wm knows
#     PANEL   none, EDGE:SIZE (a dock of the test's own reserving SIZE pixels along EDGE), or wm
#             (the window manager's own panel: the free area is the work area it publishes)
#     CLIENT  x11 (the test's own window) or csd (a GTK window with a header bar)
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

wm=${1:?usage: wm-matrix.sh WM PANEL CLIENT} panel=${2:-none} client=${3:-x11}
sw=1280 sh=800

start_xvfb "${sw}x$sh"
start_wm "$wm"

# The free area: the screen less what the panel reserves.
ax=0 ay=0 aw=$sw ah=$sh
work_area() { xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA = //p' | tr -d ' '; }
# The first desktop's work area, read whole in one go (the window manager may still be writing it);
# true once it is less than the screen.
free_area_published() {
    local x y w h
    IFS=, read -r x y w h _ <<<"$(work_area)"
    [[ $x =~ ^[0-9]+$ && $y =~ ^[0-9]+$ && $w =~ ^[0-9]+$ && $h =~ ^[0-9]+$ ]] || return 1
    [ "$x,$y,$w,$h" != "0,0,$sw,$sh" ] || return 1
    ax=$x ay=$y aw=$w ah=$h
}
if [ "$panel" = wm ]; then
    # Its panel has taken its place once the work area is less than the screen.
    wait_until "$WAIT" free_area_published ||
        fail "the window manager published no work area less than the screen"
elif [ "$panel" != none ]; then
    edge=${panel%:*} size=${panel#*:}
    start_panel "$edge" "$size"
    case "$edge" in
    top) ay=$size ah=$((sh - size)) ;;
    bottom) ah=$((sh - size)) ;;
    left) ax=$size aw=$((sw - size)) ;;
    right) aw=$((sw - size)) ;;
    esac
fi

case "$client" in
x11) start_client A 200 150 400 300 ;;
csd) start_csd_client A 200 150 400 300 ;;
*) fail "unknown client $client" ;;
esac
A=$CLIENT
write_seed_settings "$WORK/config"
start_tarno

arm A
check_positions A "$A" "$ax" "$ay" "$aw" "$ah"

# Double-clicks: maximize to the free area, then centre in it at half its size.
double_click 500 400
expect_frame "$A" "$ax" "$ay" "$aw" "$ah" "double-click maximizes"
double_click 500 400
expect_frame "$A" $((ax + $(quarter "$aw"))) $((ay + $(quarter "$ah"))) "$(half "$aw")" "$(half "$ah")" \
    "the next double-click centres"

# A drag of ten steps from inside the centred window.
drag_follows "$A" $((ax + aw / 2)) $((ay + ah / 2)) 10 12 -7

minimize_and_reopen "$A"
disarm A
kill -0 "$TARNO_PID" || fail "TARNO died"
no_complaints
echo "$wm, panel $panel, client $client: ok"
