#!/usr/bin/env bash
# While armed, keys and clicks reach no other client; disarmed, they all do.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 500 400
seed_settings
start_tarno
xdotool mousemove 300 300

# armed_lines NAME N: what the window received while the Nth grab was held.
armed_lines() { awk -v n="$2" '/^grab$/ { c++; next } c == n && /^ungrab$/ { exit } c == n { print }' "$WORK/$1.log"; }

# Disarmed: typed keys and clicks reach the window.
xdotool key j k
xdotool click 1
xdotool click 2
wait_until "$WAIT" is_more A "button 2" 0 || fail "a click while disarmed did not reach the window"
[ "$(count_lines A "key [0-9]+")" -ge 2 ] || fail "keys typed while disarmed did not reach the window"

# Armed: direction keys, other keys, a single left click and a middle click reach nobody.
for round in 1 2; do
    arm A
    xdotool key j Return Escape space Tab
    xdotool click 1
    xdotool click 2
    xdotool key Left
    disarm A
    got=$(armed_lines A "$round")
    [ -z "$got" ] || fail "round $round: while armed the window received: $got"
done

# Disarmed again: input flows as before.
before=$(count_lines A "button 1")
xdotool click 1
wait_until "$WAIT" is_more A "button 1" "$before" || fail "a click after disarming did not reach the window"
before=$(count_lines A "key [0-9]+")
xdotool key j
wait_until "$WAIT" is_more A "key [0-9]+" "$before" || fail "a key after disarming did not reach the window"

# One activation key alone does not arm: nothing is taken.
before=$(count_lines A "key [0-9]+")
xdotool keydown super
xdotool key j
xdotool keyup super
wait_until "$WAIT" is_more A "key [0-9]+" $((before + 1)) || fail "with Super alone the keys were taken"
[ "$(count_lines A grab)" -eq 2 ] || fail "Super alone took a grab"
echo "input: ok"
