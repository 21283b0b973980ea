#!/usr/bin/env bash
# What the X11 desktop gives the system on a real display: the permission check, key codes and
# modifier flags, click counts, the pointer, process identifiers, refused writes, vanished windows.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_check

# Without a window manager the process is not trusted, and the prompting check says why.
[ "$(check_ask trusted)" = "not trusted" ] || fail "trusted without a window manager"
grep -q "EWMH window manager" "$WORK/check.err" ||
    fail "the check did not say what is missing: $(cat "$WORK/check.err")"
[ "$(wc -l <"$WORK/check.err")" -eq 1 ] || fail "the check said more than one line: $(cat "$WORK/check.err")"
start_wm openbox
[ "$(check_ask trusted)" = "trusted" ] || fail "not trusted with openbox running"

start_client A 100 100 400 300
A=$CLIENT A_PID=$CLIENT_PID
check_send start
check_expect started

# Modifier changes carry the key's code and the flags of the modifiers still held; keys their codes.
check_send monitor $((4096 | 1024))
check_expect "monitor made"
: >"$WORK/check.out"
cases=(
    "keydown super|monitor 12 55 1048832" "keydown ctrl|monitor 12 59 1310976" "keyup ctrl|monitor 12 59 1048832"
    "keyup super|monitor 12 55 256" "keydown Shift_R|monitor 12 60 131328" "keyup Shift_R|monitor 12 60 256"
    "keydown alt|monitor 12 58 524544" "keyup alt|monitor 12 58 256"
    "key a|monitor 10 0 256" "key s|monitor 10 1 256" "key d|monitor 10 2 256" "key w|monitor 10 13 256"
    "key t|monitor 10 17 256" "key c|monitor 10 8 256" "key e|monitor 10 14 256" "key q|monitor 10 12 256"
    "key Left|monitor 10 123 256" "key Right|monitor 10 124 256" "key Down|monitor 10 125 256"
    "key Up|monitor 10 126 256" "key KP_Multiply|monitor 10 65535 256" "key Return|monitor 10 36 256"
)
for c in "${cases[@]}"; do
    IFS='|' read -r action want <<<"$c"
    # shellcheck disable=SC2086
    xdotool $action
    check_expect "$want" "$action"
done

# Keys by the symbol of the layout in use: under a German layout Y and Z trade places.
setxkbmap -layout de
for c in "y|monitor 10 16 256" "z|monitor 10 6 256"; do
    IFS='|' read -r key want <<<"$c"
    : >"$WORK/check.out"
    xdotool key "$key"
    check_expect "$want" "$key under a German layout"
done
setxkbmap -layout us

# Click counts: same button, close in time and place.
check_send tap
check_expect "tap made"
: >"$WORK/check.out"
xdotool mousemove 300 300 click --repeat 3 --delay 60 1
check_expect "tap 1 0 3" "a triple click"
grep -q -x "tap 1 0 2" "$WORK/check.out" || fail "no second click in $(tr '\n' '|' <"$WORK/check.out")"
click_gap  # the next click starts again
xdotool click 1
wait_until "$WAIT" count_is "$WORK/check.out" 'tap 1 0 1' 2 || fail "a late click continued the count"
click_gap
: >"$WORK/check.out"
xdotool click 1 mousemove 320 300 click 1 click 3
check_expect "tap 3 0 1" "a right click"
[ "$(grep -c -x 'tap 1 0 1' "$WORK/check.out")" -eq 2 ] || fail "clicks far apart were counted together"

# The pointer in screen coordinates: y up from the primary screen's bottom edge.
xdotool mousemove 100 50
wait_until "$WAIT" bash -c "[ \"\$(tail -n 1 $WORK/check.out)\" = '100.0 750.0' ] || { echo mouse >&7; false; }" ||
    fail "the pointer reads $(tail -n 1 "$WORK/check.out")"

# Process identifiers: the window's own; one made up, and stable, for a window that gives none.
[ "$(check_ask frontmost)" = "$A_PID" ] || fail "the frontmost process is not A's"
start_client B 300 300 300 200 --no-pid
B=$CLIENT
check_until "<window $B>" focus || fail "the focused window is not B: $(check_ask focus)"
first=$(check_ask frontmost)
[ "$first" -ge $((0x40000000)) ] || fail "the made-up process identifier $first may be a real one"
[ "$(check_ask frontmost)" = "$first" ] || fail "the made-up process identifier changed"
[ "$(check_ask pid)" = "$first" ] || fail "B's own process identifier differs from its application's"

# A window refuses to give up being main or frontmost.
[ "$(check_ask main 0)" != "ok" ] || fail "AXMain false was accepted"
[ "$(check_ask frontmost 0)" != "ok" ] || fail "AXFrontmost false was accepted"
[ "$(check_ask read AXMain)" = "true" ] || fail "the active window is not main"

# A window that vanishes: reads give nothing, writes do nothing, and no X error is printed.
xdotool windowactivate "$A" 2>/dev/null || true
"$E2E_TOOL" wait-active "$A" "$WAIT" || fail "A could not be activated"
check_until "<window $A>" focus || fail "the focused window is not A: $(check_ask focus)"
kill "$A_PID"
wait_until "$WAIT" bash -c "! xwininfo -id $A >/dev/null 2>&1" || fail "A did not go away"
for request in "read AXPosition" "read AXSize" "read AXMinimized" "read AXMain" "position 10 10" "size 100 100" \
    "minimized 1" "main 1" "pid"; do
    answer=$(check_ask "$request")
    [[ "$answer" == error* ]] || fail "$request on a vanished window answered $answer"
done
grep -v "EWMH window manager" "$WORK/check.err" | grep -q . && fail "errors were printed: $(cat "$WORK/check.err")"
kill -0 "$CHECK_PID" || fail "the checker died"
check_send quit
echo "seam: ok"
