#!/usr/bin/env bash
# A TARNO stopped while it holds the keyboard and the mouse (SIGSTOP, a debugger) does not keep
# them: its keeper process ends its connections to the display, and the keys reach the window
# again. Held by its own grab while armed (case "armed", the default), or by Qt's for its open tray
# menu (case "menu").
#
#   stopped.test.sh [armed|menu]
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"
case_name=${1:-armed}

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
A=$CLIENT
seed_settings
case "$case_name" in
armed)
    start_tarno
    arm A
    ;;
menu)
    # shellcheck source=tests/tray/tray-lib.sh
    source "$(dirname "$0")/../tray/tray-lib.sh"
    start_trayer "$WORK/trayer.log" || fail "trayer did not start"
    remember "$TRAYER_PID"
    start_tarno
    # shellcheck disable=SC2034 # work is read by tray-lib.sh
    work=$WORK
    wait_until "$WAIT" quietly icon_in_panel || fail "the tray icon did not show"
    read -r px py pw ph < <(panel_geometry)
    xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
    wait_until "$WAIT" "$E2E_TOOL" grabbed || fail "the open menu holds no grab"
    keys=$(xdotool search --onlyvisible --class tarno | wc -l)
    [ "$keys" -ge 1 ] || fail "no menu opened"
    ;;
*) fail "unknown case $case_name" ;;
esac
kill -STOP "$TARNO_PID"
wait_until "$WAIT" bash -c "! '$E2E_TOOL' grabbed" || fail "a stopped TARNO kept the keyboard"
[ "$case_name" = menu ] || wait_until "$WAIT" is_more A ungrab 0 || fail "a stopped TARNO kept the grab"
before=$(count_lines A "key [0-9]+")
[ "$case_name" = menu ] || xdotool keyup ctrl keyup super
"$E2E_TOOL" activate "$A"
xdotool key j
wait_until "$WAIT" is_more A "key [0-9]+" "$before" || fail "the keyboard does not reach the window"
grep -q "stopped while holding the keyboard and the mouse" "$WORK/tarno.err" || fail "the keeper said nothing"

# Going on, TARNO finds its connection closed and ends with one line.
kill -CONT "$TARNO_PID"
wait_until "$WAIT" tarno_gone || fail "TARNO went on without its connection"
status=0
wait "$TARNO_PID" || status=$?
[ "$status" -eq 1 ] || fail "TARNO ended with status $status"
[ "$(grep -c "closed\|broke" "$WORK/tarno.err")" -le 2 ] || fail "TARNO said more than it should: $(cat "$WORK/tarno.err")"
echo "stopped ($case_name): ok"
