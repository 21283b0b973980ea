#!/usr/bin/env bash
# The double-click time is the desktop's own, from its XSETTINGS manager, and follows its changes:
# a new value, and the manager's end (then 400 ms). Two clicks 250 ms apart are a double-click
# only where the time allows it; a double-click maximizes, the next one centres.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

# slow_pair: two clicks 250 ms apart on the window, with pauses longer than any time used here
# before and after, so that no other click counts with them.
slow_pair() {
    sleep 1.1
    xdotool mousemove 640 400 click --repeat 2 --delay 250 1
    sleep 1.1
}
maximized() { expect_frame "$A" 0 0 1280 800 "$1"; }
centred() { expect_frame "$A" 320 200 640 400 "$1"; }

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
A=$CLIENT
mkfifo "$WORK/xsettings.in"
"$E2E_TOOL" xsettings 100 <"$WORK/xsettings.in" >"$WORK/xsettings.log" &
XSETTINGS_PID=$!
remember "$XSETTINGS_PID"
exec 8>"$WORK/xsettings.in"
wait_until "$WAIT" grep -qx "xsettings 100" "$WORK/xsettings.log" || fail "no XSETTINGS manager"
seed_settings
start_tarno
arm A

# 100 ms: the slow pair is two single clicks; a quick one maximizes (had the slow one, it would
# centre).
slow_pair
double_click 640 400
maximized "a double-click within 100 ms"

# The manager says 1000 ms: the slow pair is a double-click now, and centres.
echo 1000 >&8
wait_until "$WAIT" grep -qx "xsettings 1000" "$WORK/xsettings.log" || fail "the new time was not published"
slow_pair
centred "two clicks 250 ms apart once the time is 1000 ms"

# The manager ends: 400 ms, and the slow pair maximizes again.
exec 8>&-
kill "$XSETTINGS_PID"
wait_until "$WAIT" gone "$XSETTINGS_PID" || fail "the manager did not end"
slow_pair
maximized "two clicks 250 ms apart without a manager (400 ms)"
disarm A
no_complaints
echo "xsettings: ok"
