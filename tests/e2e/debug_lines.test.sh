#!/usr/bin/env bash
# The debug lines: started with its standard output in a file (the session log, as from the menu
# or at login), TARNO writes no line for the keys and clicks it sees; on a terminal, or asked with
# TARNO_DEBUG_LINES=1 (as every other test does), it writes them.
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
xdotool key Left
expect_frame "$CLIENT" 0 0 640 800 "Left"
disarm A
xdotool mousemove 300 300
xdotool key j k
xdotool click 1
wait_until "$WAIT" is_more A "button 1" 0 || fail "a click did not reach the window"
[ ! -s "$WORK/quiet.out" ] || fail "TARNO wrote into the file: $(head -n 5 "$WORK/quiet.out")"
[ "$(wc -l <"$WORK/quiet.err")" -eq 1 ] || fail "TARNO said: $(cat "$WORK/quiet.err")"
arm A
xdotool key t
wait_until "$WAIT" tarno_gone || fail "T did not quit"
xdotool keyup ctrl keyup super

# Not asked, on a terminal: the loaded keys, then a line for every key.
TARNO_DEBUG_LINES='' HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" \
    script -q -f -e -c "$TARNO" "$WORK/terminal.out" >/dev/null 2>&1 </dev/null &
remember $!
wait_until "$WAIT" grep -q '^\[55, 59\]' "$WORK/terminal.out" || fail "on a terminal TARNO wrote: $(cat "$WORK/terminal.out")"
arm A
xdotool key Right
expect_frame "$CLIENT" 640 0 640 800 "Right"
wait_until "$WAIT" grep -q '^Optional((0.0, 0.0))' "$WORK/terminal.out" ||
    fail "on a terminal the snap wrote: $(cat "$WORK/terminal.out")"
xdotool key t
echo "debug_lines: ok"
