#!/usr/bin/env bash
# The debug lines are written only when asked: unasked, TARNO writes no line for the keys and clicks
# it sees, into a file (the session log, as from the menu or at login) and on a terminal alike, and
# says only its problems; asked with --debug on a terminal, it writes every line that
# TARNO_DEBUG_LINES=1 (as every other test asks) writes into a file for the same gestures.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
seed_settings

# Not asked, into a file: keys and clicks, disarmed and armed, leave the file empty.
TARNO_DEBUG_LINES='' launch_tarno quiet
# Its one word on standard error, that there is no tray, comes as start-up ends.
wait_until "$WAIT" grep -q "no system tray" "$WORK/quiet.err" || fail "TARNO did not start"
arm A
xdotool key Right
expect_frame "$CLIENT" 640 0 640 800 "Right"
disarm A
xdotool mousemove 900 300
xdotool key j k
xdotool click 1
wait_until "$WAIT" is_more A "button 1" 0 || fail "a click did not reach the window"
[ ! -s "$WORK/quiet.out" ] || fail "TARNO wrote into the file: $(head -n 5 "$WORK/quiet.out")"
[ "$(wc -l <"$WORK/quiet.err")" -eq 1 ] || fail "TARNO said: $(cat "$WORK/quiet.err")"
arm A
xdotool key t
wait_until "$WAIT" tarno_gone || fail "T did not quit"
xdotool keyup ctrl keyup super

# on_terminal NAME [ARGUMENT...]: TARNO on a terminal of its own (a pseudo-terminal that script
# writes into $WORK/NAME.tty, standard output and error alike).
on_terminal() {
    local name=$1
    shift
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" \
        script -q -f -e -c "$(printf '%q ' "$TARNO" "$@")" "$WORK/$name.tty" >/dev/null 2>&1 </dev/null &
    TARNO_PID=$!
    remember "$TARNO_PID"
}
# the_gestures: snap left and right, then T; from the right half back to it.
the_gestures() {
    arm A
    xdotool key Left
    expect_frame "$CLIENT" 0 0 640 800 "Left"
    xdotool key Right
    expect_frame "$CLIENT" 640 0 640 800 "Right"
    disarm A
    arm A
    xdotool key t
    wait_until "$WAIT" tarno_gone || fail "T did not quit"
    xdotool keyup ctrl keyup super
}
# debug_lines FILE: the lines of FILE that are no problem said and not script's own first and last
# (a terminal ends its lines with CR LF).
debug_lines() { tr -d '\r' <"$1" | grep -Ev '^(tarno: |Script (started|done) on )' || true; }

# Not asked, on a terminal: only the problems, no debug line at all.
TARNO_DEBUG_LINES='' on_terminal quiet-terminal
wait_until "$WAIT" grep -q "no system tray" "$WORK/quiet-terminal.tty" ||
    fail "TARNO did not start on a terminal: $(cat "$WORK/quiet-terminal.tty")"
the_gestures
[ -z "$(debug_lines "$WORK/quiet-terminal.tty")" ] ||
    fail "unasked, TARNO wrote on the terminal: $(debug_lines "$WORK/quiet-terminal.tty" | head -n 5)"

# Asked, into a file, then with --debug on a terminal: the same lines, every one.
TARNO_DEBUG_LINES=1 launch_tarno asked
wait_until "$WAIT" grep -q '^\[55, 59\]$' "$WORK/asked.out" || fail "asked, TARNO wrote: $(cat "$WORK/asked.out")"
the_gestures
grep -q '^Optional((0.0, 0.0))$' "$WORK/asked.out" || fail "the snaps wrote: $(cat "$WORK/asked.out")"
TARNO_DEBUG_LINES='' on_terminal debug --debug
wait_until "$WAIT" grep -q '^\[55, 59\]' "$WORK/debug.tty" || fail "with --debug TARNO wrote: $(cat "$WORK/debug.tty")"
the_gestures
[ "$(debug_lines "$WORK/debug.tty")" = "$(cat "$WORK/asked.out")" ] ||
    fail "with --debug the terminal got other lines than the file: $(diff <(debug_lines "$WORK/debug.tty") "$WORK/asked.out")"

# TARNO_DEBUG_LINES=0 keeps a terminal quiet; --debug on the command line is asked louder.
TARNO_DEBUG_LINES=0 on_terminal zero
wait_until "$WAIT" grep -q "no system tray" "$WORK/zero.tty" || fail "TARNO did not start: $(cat "$WORK/zero.tty")"
the_gestures
[ -z "$(debug_lines "$WORK/zero.tty")" ] || fail "TARNO_DEBUG_LINES=0 wrote: $(debug_lines "$WORK/zero.tty" | head -n 5)"
TARNO_DEBUG_LINES=0 on_terminal zero-debug --debug
wait_until "$WAIT" grep -q '^\[55, 59\]' "$WORK/zero-debug.tty" ||
    fail "--debug with TARNO_DEBUG_LINES=0 wrote: $(cat "$WORK/zero-debug.tty")"
the_gestures
echo "debug_lines: ok"
