#!/usr/bin/env bash
# First start, a second start, one instance per display, and no display at all.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

# No display: one line on standard error, status 1, before anything else.
# Each case: the environment, and a word the line must hold.
for case in "DISPLAY=|DISPLAY" "DISPLAY= WAYLAND_DISPLAY=wayland-0|Wayland" "DISPLAY=:4093|:4093"; do
    env=${case%|*} word=${case#*|}
    status=0
    # shellcheck disable=SC2086 # the case's assignments are words of their own
    env -u DISPLAY -u WAYLAND_DISPLAY $env HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" "$TARNO" \
        >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" || status=$?
    [ "$status" -eq 1 ] || fail "without a display ($env) the status is $status"
    [ "$(wc -l <"$WORK/nodisplay.err")" -eq 1 ] || fail "without a display ($env): $(cat "$WORK/nodisplay.err")"
    [ ! -s "$WORK/nodisplay.out" ] || fail "without a display ($env) something was printed"
    grep -q "$word" "$WORK/nodisplay.err" || fail "without a display ($env): $(cat "$WORK/nodisplay.err")"
    [ ! -e "$WORK/config/tarno" ] || fail "without a display ($env) the settings were touched"
done

start_xvfb
start_wm openbox
start_client A

# First start: the settings are seeded and the first-start line printed.
start_tarno first
settings="$WORK/config/tarno/settings.json"
wait_until "$WAIT" test -s "$settings" || fail "no settings file"
for key in isNotFirstTime activationKeys LoadsOnStartup maximizingEnabled centeringEnabled deminimizeButton; do
    grep -q "\"$key\"" "$settings" || fail "the settings lack $key: $(cat "$settings")"
done
[ "$(head -n 1 "$WORK/first.out")" = "Opened for First Time!" ] || fail "first line: $(head -n 1 "$WORK/first.out")"

# One instance per display: a second one says so and leaves.
status=0
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" timeout 20 "$TARNO" >"$WORK/second.out" 2>"$WORK/second.err" ||
    status=$?
[ "$status" -eq 1 ] || fail "a second instance ended with status $status"
grep -q "already runs" "$WORK/second.err" || fail "the second instance said: $(cat "$WORK/second.err")"
[ ! -s "$WORK/second.out" ] || fail "the second instance printed $(cat "$WORK/second.out")"

# The Welcome window of the first start may have taken the focus.
xdotool windowactivate "$CLIENT" 2>/dev/null || true
"$E2E_TOOL" wait-active "$CLIENT" "$WAIT" || fail "A could not be activated again"

# T quits: the process is gone and the keyboard is free again.
first_pid=$TARNO_PID
arm A
xdotool key t
wait_until "$WAIT" tarno_gone || fail "T did not quit"
wait "$first_pid" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "TARNO ended with status $status after T"
xdotool keyup ctrl keyup super
before=$(count_lines A "key [0-9]+")
xdotool key j
wait_until "$WAIT" is_more A "key [0-9]+" "$before" || fail "after T the keyboard does not reach the window"

# A later start loads the keys and prints them.
start_tarno later
wait_until "$WAIT" grep -qx '\[55, 59\]' "$WORK/later.out" || fail "the second start printed $(head -n 3 "$WORK/later.out")"
[ "$(head -n 1 "$WORK/later.out")" = "[55, 59]" ] || fail "the second start began with $(head -n 1 "$WORK/later.out")"
grep -q "Opened for First Time" "$WORK/later.out" && fail "the second start thought it was the first"
echo "startup: ok"
