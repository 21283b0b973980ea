#!/usr/bin/env bash
# Windows TARNO never moves, sizes or minimizes: the desktop a file manager draws, a dock. The
# gestures do nothing to them, and the keys and clicks are swallowed as for any other window.
# xfwm4 moves and iconifies such windows when asked to.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm xfwm4
seed_settings
start_client D 0 0 1280 800 --type DESKTOP
D=$CLIENT
start_tarno

# The desktop may be active without holding the input focus: the grab shows in the server.
arm_here() {
    xdotool keydown super keydown ctrl
    wait_until "$WAIT" "$E2E_TOOL" grabbed || fail "arming took no grab"
}
disarm_here() {
    xdotool keyup ctrl keyup super
    wait_until "$WAIT" not_grabbed || fail "disarming released no grab"
}
not_grabbed() { ! "$E2E_TOOL" grabbed; }
is_hidden() { [ "$("$E2E_TOOL" hidden "$1")" = "$2" ]; }

# gestures NAME WINDOW: every gesture on the active WINDOW; none reaches it, none changes it.
gestures() {
    local name=$1 window=$2 before keys buttons
    before=$(frame_of "$window")
    arm_here
    # Counted once the grab is held: the activation keys themselves reach the window before it.
    keys=$(count_lines "$name" 'key [0-9]+')
    buttons=$(count_lines "$name" 'button [0-9]+')
    xdotool key Right
    xdotool key Left+Up
    xdotool mousemove 600 400 mousedown 1 mousemove 650 420 mousemove 700 450 mouseup 1
    double_click 600 400
    xdotool click 3
    disarm_here
    [ "$(count_lines "$name" 'key [0-9]+')" = "$keys" ] || fail "keys reached $name while armed"
    [ "$(count_lines "$name" 'button [0-9]+')" = "$buttons" ] || fail "clicks reached $name while armed"
    # What TARNO asked of it went out before A's snap below, and was done before it.
    start_client "A$name" 100 100 400 300
    arm "A$name"
    xdotool key Right
    expect_frame "$CLIENT" 640 0 640 800 "a window snapped after $name"
    disarm "A$name"
    [ "$(frame_of "$window")" = "$before" ] || fail "$name was moved: $(frame_of "$window"), was $before"
    [ "$("$E2E_TOOL" hidden "$window")" = 0 ] || fail "$name was minimized"
}

gestures D "$D"
# A window minimized before the gestures on a dock stays the one the reopen letter brings back.
start_client M 300 300 400 300
M=$CLIENT
arm M
xdotool click 3
disarm_here
wait_until "$WAIT" is_hidden "$M" 1 || fail "M was not minimized"
# A dock given the focus by an activation request.
start_client K 0 760 1280 40 --type DOCK
gestures K "$CLIENT"
arm_here
xdotool key c
disarm_here
wait_until "$WAIT" is_hidden "$M" 0 || fail "the reopen letter after a right click on K did not bring M back"
no_complaints
echo "kinds: ok"
