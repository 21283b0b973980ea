#!/usr/bin/env bash
# One case of the window-manager matrix: TARNO's gestures under one window manager, optionally
# with a panel that reserves an edge, on a window of the test's own or a GTK window that draws its
# own decorations. Everything is read back from the X server as the user sees it.
#
#   wm-matrix.sh WM PANEL CLIENT
#     WM      a window manager start_wm knows
#     PANEL   none, or EDGE:SIZE (a dock reserving SIZE pixels along EDGE)
#     CLIENT  x11 (the test's own window) or csd (a GTK window with a header bar)
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

wm=${1:?usage: wm-matrix.sh WM PANEL CLIENT} panel=${2:-none} client=${3:-x11}
sw=1280 sh=800

start_xvfb "${sw}x$sh"
start_wm "$wm"

# The free area: the screen less what the panel reserves.
ax=0 ay=0 aw=$sw ah=$sh
if [ "$panel" != none ]; then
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
expect_frame "$A" $((ax + aw / 4)) $((ay + ah / 4)) $((aw / 2)) $((ah / 2)) "the next double-click centres"

# A drag of ten steps from inside the centred window.
drag_follows "$A" $((ax + aw / 2)) $((ay + ah / 2)) 10 12 -7

minimize_and_reopen "$A"
disarm A
kill -0 "$TARNO_PID" || fail "TARNO died"
no_complaints
echo "$wm, panel $panel, client $client: ok"
