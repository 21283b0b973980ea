#!/usr/bin/env bash
# One TARNO per display, on a private Xvfb with openbox (the first as in a Wayland session with
# Xwayland, which it says once): a second plain launch opens the first one's Preferences and leaves
# with status 1, naming the first (its window and process); --preferences does the same with status
# 0, and --about opens About; --about while Preferences are open says so and leaves with status 1; a
# client that floods it with requests gets every answer, and TARNO does not take the focus back
# again and again; a flood of unknown requests is one line and its count; a client that takes the instance selection is named on the first one's standard
# error and the selection taken back; one that insists is left with it; and a start while a client
# that is not TARNO holds the selection is refused, naming that client.
#
#   instance.test.sh PATH/TO/tarno PATH/TO/selection_thief PATH/TO/request_flood
# SPDX-License-Identifier: MIT
set -euo pipefail
tarno=${1:?usage: instance.test.sh PATH/TO/tarno PATH/TO/selection_thief}
thief=${2:?usage: instance.test.sh PATH/TO/tarno PATH/TO/selection_thief PATH/TO/request_flood}
flood=${3:?usage: instance.test.sh PATH/TO/tarno PATH/TO/selection_thief PATH/TO/request_flood}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2034 # read by tests/harness.sh
HARNESS_LOGS=("*.err")
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-instance . "$here/../harness.sh"

start_xvfb 1024x768 || exit 1
openbox --sm-disable >/dev/null 2>&1 &
remember $!
wm_running() { xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 20 wm_running || fail "openbox did not start"
write_seed_settings "$WORK/config"
export XDG_CONFIG_HOME="$WORK/config"
selection="_TARNO_INSTANCE_S0"

# Started as in a Wayland session with Xwayland: it says once what it can arrange there.
TARNO_DEBUG_LINES=1 WAYLAND_DISPLAY=wayland-0 "$tarno" >"$WORK/first.out" 2>"$WORK/first.err" &
first=$!
remember "$first"
wait_until 20 grep -qsx '\[55, 59\]' "$WORK/first.out" || fail "the first TARNO did not start"
[ "$(grep -c 'Wayland session: TARNO arranges only X11 (Xwayland) windows, and only while one of them has the focus' \
    "$WORK/first.err")" = 1 ] || fail "the Wayland session was not said once"

# TARNO's own windows: Preferences is the tall one, About the small one.
window_of_height() {
    local id height
    for id in $(xdotool search --onlyvisible --class tarno 2>/dev/null); do
        height=$(xwininfo -id "$id" | awk '/Height:/{print $2}')
        [ "$height" -ge "$1" ] && [ "$height" -le "$2" ] && { echo "$id"; return 0; }
    done
    return 1
}
shown() {
    case "$1" in
        Preferences) window_of_height 400 2000 >/dev/null ;;
        About) window_of_height 150 399 >/dev/null ;;
    esac
}
# Closed with its own close disc at the top left, as a user closes it.
close_windows() {
    local id x y
    for id in $(xdotool search --onlyvisible --class tarno 2>/dev/null); do
        [ "$(xwininfo -id "$id" | awk '/Height:/{print $2}')" -ge 150 ] || continue
        read -r x y < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
        xdotool mousemove $((x + 19)) $((y + 20)) click 1
    done
}
not() { ! "$@"; }
quietly() { "$@" >/dev/null 2>&1; }
window_count() {
    local id height count=0
    for id in $(xdotool search --onlyvisible --class tarno 2>/dev/null); do
        height=$(xwininfo -id "$id" | awk '/Height:/{print $2}')
        [ "$height" -ge "$1" ] && [ "$height" -le "$2" ] && count=$((count + 1))
    done
    echo "$count"
}
shown Preferences && fail "Preferences are open before anything asked for them"

# Each case: windows closed first or not | arguments | status of the later launch | the window
# shown after it | what it says (a pattern).
for case in "close||1|Preferences|Preferences open there" "close|--preferences|0|Preferences|Preferences open there" \
    "keep|--preferences|0|Preferences|Preferences are open there already" \
    "keep|--about|1|Preferences|Preferences are open there( and come to the front)?; the About window opens only once they are closed" \
    "close|--about|0|About|About window opens there"; do
    IFS='|' read -r closing launch want window said <<<"$case"
    if [ "$closing" = close ]; then
        close_windows
        wait_until 10 not shown Preferences || fail "Preferences did not close"
        wait_until 10 not shown About || fail "About did not close"
    fi
    status=0
    # shellcheck disable=SC2086 # no argument or one
    timeout 20 "$tarno" $launch >"$WORK/later.out" 2>"$WORK/later.err" || status=$?
    [ "$status" = "$want" ] || fail "tarno $launch ended with $status"
    [ ! -s "$WORK/later.out" ] || fail "tarno $launch printed $(cat "$WORK/later.out")"
    [ "$(wc -l <"$WORK/later.err")" = 1 ] || fail "tarno $launch said not one line"
    grep -qE "already runs.*\(window 0x[0-9a-f]*, process $first\); its $said\$" "$WORK/later.err" ||
        fail "tarno $launch said: $(cat "$WORK/later.err")"
    wait_until 10 shown "$window" || fail "tarno $launch did not open $window in the first TARNO"
    [ "$window" = About ] || not shown About || fail "tarno $launch opened About beside $window"
done
kill -0 "$first" || fail "the first TARNO stopped"

# A flood of requests for the open window: every one is answered, and once another window has the
# focus, TARNO leaves it there.
close_windows
wait_until 10 not shown About || fail "About did not close"
timeout 20 "$tarno" --preferences 2>/dev/null || fail "Preferences did not open"
wait_until 10 shown Preferences || fail "Preferences did not open"
xterm -title other -geometry 40x10+500+300 &
remember $!
wait_until 10 quietly xdotool search --onlyvisible --name '^other$' || fail "the other window did not open"
other=$(xdotool search --onlyvisible --name '^other$' | head -n 1)
other_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]; }
activate_other() { xdotool windowactivate "$other" 2>/dev/null; other_active; }
wait_until 10 activate_other || fail "the other window did not take the focus"
"$flood" 1 3 >"$WORK/flood.out" &
flooding=$!
wait "$flooding" || fail "the flood could not be sent"
read -r _ sent _ answered <"$WORK/flood.out"
{ [ "$sent" -gt 100 ] && [ "$answered" = "$sent" ]; } || fail "of $sent requests, $answered were answered"
[ "$(xdotool getactivewindow)" = "$other" ] || fail "TARNO took the focus back during the flood"
[ "$(window_count 400 2000)" = 1 ] || fail "the flood opened more than one Preferences window"
# Served again a moment after the flood.
wait_until 5 timeout 20 "$tarno" --preferences >/dev/null 2>"$WORK/after.err" || fail "after the flood: $(cat "$WORK/after.err")"
grep -q "Preferences are open there already" "$WORK/after.err" || fail "after the flood: $(cat "$WORK/after.err")"

# A flood of requests TARNO does not know, each of another code: one line says so, and one more
# how many came after it.
"$flood" unknown 100000 >"$WORK/unknown.out" || fail "the unknown requests could not be sent"
counted() { grep -qx 'tarno: (... repeated 99999 times, with other values)' "$WORK/first.err"; }
wait_until 20 counted || fail "the unknown requests were not counted: $(tail -n 3 "$WORK/first.err")"
[ "$(grep -c 'a request TARNO does not know' "$WORK/first.err")" = 1 ] ||
    fail "the unknown requests were said more than once: $(grep -m 3 'does not know' "$WORK/first.err")"

# A client takes the selection: the first one names it and takes it back.
"$thief" "$selection" >"$WORK/thief.out" &
remember $!
wait_until 10 test -s "$WORK/thief.out" || fail "the thief did not start"
read -r thief_window thief_pid <"$WORK/thief.out"
took_back() { grep -q "another client (window $thief_window, process $thief_pid) took the selection.*TARNO took it back" "$WORK/first.err"; }
wait_until 10 took_back || fail "the stolen selection was not named and taken back"
timeout 20 "$tarno" >/dev/null 2>"$WORK/again.err" || true
grep -q "process $first" "$WORK/again.err" || fail "after taking it back, a later launch said: $(cat "$WORK/again.err")"

# One that insists gets it in the end, and the first one says it runs on without it.
"$thief" "$selection" 10 >"$WORK/insisting.out" &
remember $!
gave_up() { grep -q "keeps taking the selection" "$WORK/first.err"; }
wait_until 10 gave_up || fail "a client that insists was not left with the selection"
kill -0 "$first" || fail "the first TARNO stopped"
[ "$(grep -c 'took the selection\|keeps taking' "$WORK/first.err")" -le 5 ] || fail "the first TARNO said too much"

# A new start while that client holds the selection is refused, naming the client.
read -r insisting_window insisting_pid <"$WORK/insisting.out"
status=0
timeout 20 "$tarno" >/dev/null 2>"$WORK/refused.err" || status=$?
[ "$status" = 1 ] || fail "a start beside the holder ended with $status"
grep -q "already runs.*(window $insisting_window, process $insisting_pid); .*did not answer" "$WORK/refused.err" ||
    fail "the refusal said: $(cat "$WORK/refused.err")"
echo "one instance: ok"
