#!/usr/bin/env bash
# A minute of seeded random gestures on two monitors under openbox, with windows opened and closed
# and keyboard layouts switched while TARNO runs: snaps, drags, double-clicks, minimize and reopen,
# half-held chords. After each gesture no window may lie wholly off every monitor; TARNO must run
# through all of it and end cleanly when asked, and the keyboard must reach a window at the end.
#
#   soak.sh                 SOAK_SECONDS (60) of gestures, seeded by SOAK_SEED (else a new seed)
#   SOAK_SEED=N soak.sh     replays the gestures of seed N (their timing may differ)
#
# Needs what the end-to-end tests need (TARNO, E2E_TOOL; tests/e2e/lib.sh). Run against the
# sanitize build, a sanitizer's report in what TARNO says fails it too.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/../e2e/lib.sh"

seconds=${SOAK_SECONDS:-60}
seed=${SOAK_SEED:-$(((RANDOM << 15) | RANDOM))}
[[ $seconds =~ ^[1-9][0-9]{0,4}$ ]] || fail "SOAK_SECONDS must be a whole number of seconds, not \"$seconds\""
[[ $seed =~ ^[0-9]{1,10}$ ]] || fail "SOAK_SEED must be a whole number, not \"$seed\""
echo "soak: seed $seed, $seconds s (replay with SOAK_SEED=$seed)"
RANDOM=$seed

# The monitors, in root coordinates: Xephyr's two Xinerama heads side by side (a strip of the root
# below the smaller one is on no monitor).
MONITORS=("0 0 640 480" "640 0 800 600")
start_xvfb 1600x800
start_xephyr 640x480 800x600
start_wm openbox
seed_settings

GESTURES=$WORK/gestures.log
: >"$GESTURES"
soak_fail() {
    echo "seed $seed; the last gestures (all in $GESTURES):" >&2
    tail -n 15 "$GESTURES" >&2
    fail "$@"
}
said() { echo "$*" >>"$GESTURES"; }
said "seed $seed"
# A step that fails says which one and replays nothing silently.
set -E
trap 'soak_fail "line $LINENO failed: $BASH_COMMAND"' ERR

# pick N: a number from 0 to N-1 into R, from the seeded sequence (no subshell: it would reseed).
pick() { R=$((RANDOM % $1)); }

# The windows open now: ids, names and the processes that show them.
WINDOWS=()
NAMES=()
PIDS=()
opened=0
open_window() {
    local name="W$opened" x y w h log
    opened=$((opened + 1))
    pick 900 && x=$R
    pick 400 && y=$R
    pick 500 && w=$((120 + R))
    pick 350 && h=$((90 + R))
    log="$WORK/$name.log"
    said "open $name $x $y $w $h"
    "$E2E_TOOL" window "$name" "$log" "$x" "$y" "$w" "$h" &
    remember $!
    PIDS+=($!)
    wait_until "$WAIT" grep -qs '^window ' "$log" || soak_fail "window $name did not open"
    WINDOWS+=("$(awk '/^window /{print $2; exit}' "$log")")
    NAMES+=("$name")
    wait_until "$WAIT" "$E2E_TOOL" framed "${WINDOWS[-1]}" || soak_fail "window $name got no frame"
}
close_window() {
    local i=$1
    said "close ${NAMES[i]}"
    kill "${PIDS[i]}" 2>/dev/null || true
    wait "${PIDS[i]}" 2>/dev/null || true
    WINDOWS=("${WINDOWS[@]:0:i}" "${WINDOWS[@]:i+1}")
    NAMES=("${NAMES[@]:0:i}" "${NAMES[@]:i+1}")
    PIDS=("${PIDS[@]:0:i}" "${PIDS[@]:i+1}")
}

# A point on one of the monitors, into PX PY.
monitor_point() {
    local mx my mw mh
    pick ${#MONITORS[@]}
    read -r mx my mw mh <<<"${MONITORS[R]}"
    pick "$mw" && PX=$((mx + R))
    pick "$mh" && PY=$((my + R))
}

# A point of the active window that a monitor shows, into PX PY, once that window is shown and at
# rest; status 1 when there is none (the drag is left out: TARNO drags the focused window by the
# pointer's travel wherever the pointer is, which can take it off every monitor).
grab_point() {
    local active frame m mx my mw mh fx fy fw fh left top right bottom at_x at_y
    # Where in the window, drawn first and always, so that a replay draws the same numbers after it
    # whatever the window's frame and whether it has one.
    pick 10000 && at_x=$R
    pick 10000 && at_y=$R
    active=$("$E2E_TOOL" active) || return 1
    frame=$(at_rest "$active") || return 1
    [[ $frame =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] && [ "$("$E2E_TOOL" active)" = "$active" ] || return 1
    read -r fx fy fw fh <<<"$frame"
    said "  grab on $active at $frame"
    for m in "${MONITORS[@]}"; do
        read -r mx my mw mh <<<"$m"
        left=$((fx > mx ? fx : mx)) top=$((fy > my ? fy : my))
        right=$((fx + fw < mx + mw ? fx + fw : mx + mw)) bottom=$((fy + fh < my + mh ? fy + fh : my + mh))
        # A pixel in from the edges, for the first step's nudge.
        if ((left + 2 < right && top + 2 < bottom)); then
            PX=$((left + 1 + at_x * (right - left - 2) / 10000))
            PY=$((top + 1 + at_y * (bottom - top - 2) / 10000))
            return 0
        fi
    done
    return 1
}

SNAP_KEYS=(Left Right Up Down Left+Up Right+Up Left+Down Right+Down a d w s a+w w+d a+s s+d)
hold_chord() { xdotool keydown super keydown ctrl; }
let_go() { xdotool keyup ctrl keyup super; }

gesture() {
    local i n keys
    pick 100
    if ((R < 30)); then
        n=$((1 + RANDOM % 3)) keys=()
        for ((i = 0; i < n; i++)); do keys+=("${SNAP_KEYS[RANDOM % ${#SNAP_KEYS[@]}]}"); done
        said "snap ${keys[*]}"
        hold_chord
        xdotool key --delay 20 "${keys[@]}"
        let_go
    elif ((R < 50)); then
        # The button goes down on the focused window where a monitor shows it, as a hand grabs a
        # window, so that the grabbed point follows the pointer and stays on a monitor.
        if ! grab_point; then
            said "drag left out: no focused window at rest on a monitor"
            return
        fi
        # The drag's first step only says where it starts, so it is the 1 px a hand's first motion is.
        local moves=(mousemove "$PX" "$PY" mousedown 1 mousemove "$((PX + 1))" "$PY") path="$PX,$PY"
        n=$((2 + RANDOM % 7))
        for ((i = 0; i < n; i++)); do
            monitor_point
            moves+=(mousemove "$PX" "$PY")
            path+=" $PX,$PY"
        done
        said "drag $path"
        hold_chord
        xdotool "${moves[@]}" mouseup 1
        let_go
    elif ((R < 58)); then
        monitor_point
        said "double-click $PX,$PY"
        hold_chord
        xdotool mousemove "$PX" "$PY" click --repeat 2 --delay 60 1
        let_go
    elif ((R < 66)); then
        said "minimize and reopen"
        hold_chord
        xdotool click 3
        sleep 0.1  # a hand's pause between the click and the key: the gesture's own timing
        xdotool key c
        let_go
    elif ((R < 72)); then
        # Half a chord, let go in either order, and a chord let go in the middle of a snap.
        pick 3
        said "half chord $R"
        case $R in
        0) xdotool keydown ctrl keydown super keyup ctrl keyup super ;;
        1) xdotool keydown super key Left keyup super ;;
        2) xdotool keydown super keydown ctrl keydown Right keyup super keyup Right keyup ctrl ;;
        esac
    elif ((R < 80)); then
        if [ ${#WINDOWS[@]} -lt 6 ]; then open_window; fi
    elif ((R < 86)); then
        if [ ${#WINDOWS[@]} -gt 1 ]; then
            pick ${#WINDOWS[@]}
            close_window "$R"
        fi
    elif ((R < 96)); then
        pick ${#WINDOWS[@]}
        said "activate ${NAMES[R]}"
        "$E2E_TOOL" activate "${WINDOWS[R]}" || true
    else
        local layouts=(us "us,ru" fr "de,us")
        pick ${#layouts[@]}
        said "layout ${layouts[R]}"
        setxkbmap -layout "${layouts[R]}" || soak_fail "setxkbmap could not set ${layouts[R]}"
    fi
    # A pause of 0 to 39 ms before the next gesture, drawn from the seed: the pace is part of the
    # gestures, not a wait for what one caused.
    pick 40
    sleep "0.0$((R / 10))$((R % 10))"
}

# on_a_monitor X Y W H: the rectangle shares at least a pixel with one of the monitors.
on_a_monitor() {
    local m mx my mw mh
    for m in "${MONITORS[@]}"; do
        read -r mx my mw mh <<<"$m"
        if (($1 < mx + mw && $1 + $3 > mx && $2 < my + mh && $2 + $4 > my)); then return 0; fi
    done
    return 1
}

# at_rest WINDOW...: a line per window once none moves any more ("X Y W H", "hidden" or "gone"). A
# window manager may animate a window for a while after TARNO's request (openbox slides one back
# from minimized), and a frame read mid-flight says nothing of where TARNO put it.
at_rest() { "$E2E_TOOL" at-rest "$WAIT" "$@" 2>"$WORK/at-rest.err"; }

check_frames() {
    local i frame text frames seen=()
    text=$(at_rest "${WINDOWS[@]}") ||
        soak_fail "the windows did not come to rest in $WAIT s: $(tr '\n' ';' <"$WORK/at-rest.err")"
    mapfile -t frames <<<"$text"
    for i in "${!WINDOWS[@]}"; do
        frame=${frames[i]}
        [ "$frame" = hidden ] || [ "$frame" = gone ] && continue
        seen+=("${NAMES[i]} $frame")
        # shellcheck disable=SC2086
        on_a_monitor $frame || soak_fail "window ${NAMES[i]} lies wholly off every monitor: $frame"
    done
    said "  frames: $(IFS=';' && echo "${seen[*]}")"
}

sanitizer_said() { grep -E -q 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer' "$WORK/tarno.err"; }

for ((i = 0; i < 3; i++)); do open_window; done
start_tarno
gestures=0
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
    gesture
    gestures=$((gestures + 1))
    tarno_gone && soak_fail "TARNO ended after gesture $gestures"
    check_frames
done
let_go

# The keyboard is free: a key typed now reaches a new window, and no client holds the keyboard.
start_client final 200 150 300 200
xdotool key j
wait_until "$WAIT" grep -qx 'key [0-9]*' "$WORK/final.log" || soak_fail "the keyboard does not reach a window"
"$E2E_TOOL" grabbed && soak_fail "a client holds the keyboard after the soak"

# The quit key ends TARNO the way a user does, so that its end is checked too: a sanitizer's report
# (a leak found at the end among them) is a failure.
setxkbmap -layout us
said "quit"
hold_chord
xdotool key t
let_go
wait_until "$WAIT" tarno_gone || soak_fail "TARNO did not end on the quit key"
status=0
wait "$TARNO_PID" || status=$?
sanitizer_said && soak_fail "a sanitizer reported: $(grep -m 5 -E 'Sanitizer|runtime error' "$WORK/tarno.err")"
[ "$status" -eq 0 ] || soak_fail "TARNO ended with status $status on the quit key"
echo "soak: ok, $gestures gestures, $opened windows opened (seed $seed)"
