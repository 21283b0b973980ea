#!/usr/bin/env bash
# The grab is held exactly while armed, and never by a process that does not answer: a main loop
# stuck for a second loses the grab, and the tap is off until it is switched on again.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
start_check
check_send start
check_send tap
check_expect "tap made"

check_send capture 1
wait_until "$WAIT" is_more A grab 0 || fail "capturing took no grab"
[ "$(check_ask tapenabled)" = "tap on" ] || fail "the tap is off while captured"

# The main thread stops answering: within about a second the keyboard is free again.
check_send stall 8000
wait_until "$WAIT" is_more A ungrab 0 || fail "a stuck main loop kept the grab"
before=$(count_lines A "key [0-9]+")
xdotool key j
wait_until "$WAIT" is_more A "key [0-9]+" "$before" || fail "the keyboard does not reach the window while stuck"
check_expect stalled "the stall"

# Answering again, the tap gets its notice and stays off; switching it on takes the grab again.
check_expect "tap 4294967294 0 0" "the timeout notice"
[ "$(check_ask tapenabled)" = "tap off" ] || fail "the tap is still on after the watchdog"
[ "$(count_lines A grab)" -eq 1 ] || fail "the grab came back before the tap was switched on"
check_send enable
wait_until "$WAIT" is_more A grab 1 || fail "switching the tap on took no grab"

# Released when the system disarms; a key then reaches the window, not the tap.
check_send capture 0
wait_until "$WAIT" is_more A ungrab 1 || fail "disarming kept the grab"
before=$(count_lines A "key [0-9]+")
xdotool key k
wait_until "$WAIT" is_more A "key [0-9]+" "$before" || fail "a key after disarming did not reach the window"
check_send quit
echo "watchdog: ok"
