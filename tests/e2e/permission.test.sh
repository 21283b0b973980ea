#!/usr/bin/env bash
# Without an EWMH window manager TARNO is not trusted: it says what is missing, shows its alert,
# and quits once the alert is dismissed, before any settings are read or written.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
mkdir -p "$WORK/home" "$WORK/config" "$WORK/runtime"
chmod 700 "$WORK/runtime"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" "$TARNO" \
    >"$WORK/tarno.out" 2>"$WORK/tarno.err" &
TARNO_PID=$!
remember "$TARNO_PID"

# alert_window: the alert, the one window of TARNO's that is bigger than a pixel.
alert_window() {
    local id
    for id in $(xdotool search --class '^tarno$' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        [ "$(xwininfo -id "$id" | awk '/Height:/ {print $2}')" -gt 40 ] && { echo "$id"; return 0; }
    done
    return 1
}
wait_until "$WAIT" alert_window >/dev/null || fail "no alert was shown"
grep -q "EWMH window manager" "$WORK/tarno.err" || fail "TARNO did not say what is missing: $(cat "$WORK/tarno.err")"
# With no window manager to bring the alert forward, standard error says what TARNO waits on.
grep -q 'waiting for the alert "TARNO cannot arrange windows on this display" to be dismissed' "$WORK/tarno.err" ||
    fail "TARNO did not say it waits on the alert: $(cat "$WORK/tarno.err")"
kill -0 "$TARNO_PID" || fail "TARNO did not wait for the alert"
[ ! -e "$WORK/config/tarno/settings.json" ] || fail "settings were written before access was granted"

# OK dismisses it, and TARNO quits with status 0.
alert=$(alert_window)
xdotool windowfocus "$alert"
xdotool key Return
wait_until "$WAIT" tarno_gone || fail "TARNO did not quit after the alert"
status=0
wait "$TARNO_PID" || status=$?
[ "$status" -eq 0 ] || fail "TARNO quit with status $status"
[ ! -s "$WORK/tarno.out" ] || fail "TARNO printed $(cat "$WORK/tarno.out")"
[ ! -e "$WORK/config/tarno/settings.json" ] || fail "settings were written although access was refused"
echo "permission: ok"
