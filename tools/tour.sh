#!/usr/bin/env bash
# A short tour of TARNO on a private virtual desktop (Xvfb, openbox, a tint2 panel with a tray, a
# wallpaper colour, two sample windows), played with real input; a screenshot after each step, with
# TARNO's log, lands in OUT_DIR. The previous tour there is replaced only once the new one succeeded.
#
#   tools/tour.sh [BUILD_DIR] [OUT_DIR]   (from the repository root; defaults: build, BUILD_DIR/screenshots/tour)
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/screenshots/tour}
# Absolute: TARNO takes a relative XDG_CONFIG_HOME or HOME for none at all.
out=$(realpath -m "$out")
tarno="$build/bin/tarno"
[ -x "$tarno" ] || { echo "tour.sh: no $tarno; build it first (tools/run.sh does)" >&2; exit 2; }
for tool in Xvfb openbox tint2 xterm xdotool xprop xwininfo xsetroot import convert compare; do
    command -v "$tool" >/dev/null || { echo "tour.sh: $tool is not installed (tools/install-deps.sh run)" >&2; exit 2; }
done

# shellcheck source=tools/lib/xsession.sh
. tools/lib/xsession.sh
new="$out.new"
rm -rf "$new"
mkdir -p "$new/home" "$new/config" "$new/runtime"
chmod 700 "$new/runtime"
export XS_LOGS="$new"
finish() {
    local status=$?
    xdotool keyup ctrl keyup super 2>/dev/null || true
    stop_remembered
    if [ "$status" -ne 0 ]; then
        echo "The tour failed; what it saw so far is in $new (the previous tour, if any, is still in $out)" >&2
    fi
}
trap finish EXIT

# Says what it waits for, then waits at most SECONDS for the condition; a TARNO that stopped ends the
# wait (and the tour) at once.
tarno_pid=
holds_or_stopped() {
    "$@" && return 0
    [ -z "$tarno_pid" ] || kill -0 "$tarno_pid" 2>/dev/null || tarno_gone=1
    [ -n "${tarno_gone:-}" ]
}
waiting() {
    local seconds=$1 what=$2
    shift 2
    echo "  waiting for $what"
    tarno_gone=
    wait_until "$seconds" holds_or_stopped "$@" || { echo "tour.sh: gave up waiting for $what" >&2; exit 1; }
    if [ -n "$tarno_gone" ] && ! "$@"; then
        echo "tour.sh: tarno stopped while waiting for $what:" >&2
        cat "$new/tarno.err" >&2
        exit 1
    fi
}
quietly() { "$@" >/dev/null 2>&1; }
not() { ! "$@"; }

echo "TARNO tour on a private desktop:"
echo "  starting a private X server (Xvfb)"
start_xvfb 1280x800 || exit 1
xsetroot -solid '#3b4a63'
openbox --sm-disable >"$new/openbox.log" 2>&1 &
remember $!
waiting 20 "openbox on $DISPLAY" quietly xprop -root -notype _NET_SUPPORTING_WM_CHECK
tint2 -c tools/tour/tint2rc >"$new/tint2.log" 2>&1 &
remember $!
# The panel reserves its strip: the work area starts below it.
panel_reserves() { xprop -root -notype _NET_WORKAREA 2>/dev/null | grep -Eq '= 0, [1-9][0-9]*, '; }
waiting 20 "the tint2 panel to reserve its space" panel_reserves

# Two sample windows in a font of their own (no bitmap fonts needed).
xterm -fa 'DejaVu Sans Mono' -fs 10 -title Notes -geometry 60x15+460+300 \
    -e sh -c 'echo "A sample window: TARNO moves it."; exec cat' >/dev/null 2>&1 &
remember $!
# A plain prompt: the pictures show no user, host or folder of the machine that made them.
xterm -fa 'DejaVu Sans Mono' -fs 10 -title Terminal -geometry 70x20+80+90 -e env PS1='$ ' sh >/dev/null 2>&1 &
remember $!
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
both_shown() { [ -n "$(named Notes)" ] && [ -n "$(named Terminal)" ]; }
waiting 20 "the sample windows" both_shown
window=$(named Terminal)
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
# The window the gestures act on is made the active one, then waited for.
activate() {
    xdotool windowactivate "$window" 2>/dev/null || true
    waiting 10 "the Terminal window to be active" active
}
activate

# A later start (the settings of an earlier run), so the tour is not held up by the Welcome window.
write_seed_settings "$new/config"
export HOME="$new/home" XDG_CONFIG_HOME="$new/config" XDG_RUNTIME_DIR="$new/runtime"
echo "  starting $tarno"
# Its debug lines too: the log shows what each step did.
TARNO_DEBUG_LINES=1 "$tarno" >"$new/tarno.log" 2>"$new/tarno.err" &
tarno_pid=$!
remember "$tarno_pid"
waiting 30 "TARNO's start-up" grep -qsx '\[55, 59\]' "$new/tarno.log"
# TARNO's icon: its small window docked in the panel's tray.
tray_icon() {
    local id
    for id in $(xdotool search --class tarno 2>/dev/null); do
        xwininfo -id "$id" | awk '/Map State:/{m=$3} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2}
            END{exit !(m == "IsViewable" && y >= 0 && y < 30 && w <= 32 && h <= 32)}' && { echo "$id"; return 0; }
    done
    return 1
}
waiting 20 "TARNO's icon in the tray" quietly tray_icon
icon=$(tray_icon)
activate

step=0
shot() {
    step=$((step + 1))
    local name
    name=$(printf '%02d-%s.png' "$step" "$1")
    import -window root "$new/$name"
    echo "  $name: $2"
}
frame() { xdotool getwindowgeometry "$window" 2>/dev/null | tr -d '\n'; }
changed() { [ "$(frame)" != "$1" ]; }
# same_as_last NAME VALUE: VALUE is what NAME's previous look saw (a look ends each wait on a
# change in progress: the frame, a picture); the first look after forget NAME sees nothing to agree with.
declare -A last_look=()
same_as_last() {
    local name=$1 value=$2
    [ "${last_look[$name]+seen}" ] && [ "${last_look[$name]}" = "$value" ] && return 0
    last_look[$name]=$value
    return 1
}
forget() { unset "last_look[$1]"; }
# The frame has settled: two reads in a row agree.
settled() { same_as_last frame "$(frame)"; }
settle() {
    forget frame
    waiting 5 "the window to settle" settled
}
act() {
    local what=$1 before
    shift
    before=$(frame)
    "$@"
    waiting 10 "$what" changed "$before"
    settle
}
# drawn WINDOW: the window shows more than a plain fill, and the same picture as at the last look.
drawn() {
    local picture
    picture=$(import -window "$1" png:- 2>/dev/null | convert png:- -format '%k %#' info: 2>/dev/null) || return 1
    [ "${picture%% *}" -gt 2 ] && same_as_last "picture $1" "$picture"
}
wait_drawn() {
    forget "picture $2"
    waiting 10 "$1 to draw" drawn "$2"
}
icon_red() {
    import -window "$icon" "$new/icon.png" 2>/dev/null || return 1
    [ "$(convert "$new/icon.png" -fuzz 12% -fill black +opaque '#FF7676' -fill white -opaque '#FF7676' \
        -format '%[fx:round(mean*w*h)]' info:)" -gt 40 ]
}

shot start "two windows, the panel along the top, TARNO's icon in its tray"
echo "  holding Super+Control"
xdotool keydown super keydown ctrl
waiting 10 "TARNO to arm (its icon turns light red)" icon_red
act "the left half" xdotool key Left
shot snap-left "Super+Control+Left: the left half"
act "the top-right quarter" xdotool key Right+Up
shot top-right "Super+Control+Right+Up: the top-right quarter"
xdotool mousemove 900 170 mousedown 1
# Step by step, as a hand drags: each step waits until the window followed the one before (the
# first only says where the drag starts).
for i in $(seq 1 12); do
    before=$(frame)
    xdotool mousemove $((900 - i * 20)) $((170 + i * 15))
    [ "$i" -eq 1 ] || waiting 10 "the window to follow drag step $i" changed "$before"
done
xdotool mouseup 1
settle
shot drag "Super+Control and a left-button drag: the window follows the pointer"
act "the window to be maximized" xdotool click --repeat 2 --delay 60 1
shot maximize "a double-click: maximized"
# A click more than a few pixels from the last one starts a count of its own, however soon it comes.
act "the window to be centred" xdotool mousemove_relative 40 0 click --repeat 2 --delay 60 1
shot center "the next double-click: centred"
hidden() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
viewable() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
xdotool click 3
waiting 10 "the window to be minimized" hidden
waiting 10 "the window to leave the screen" not viewable
shot minimize "a right click: minimized"
xdotool key c
waiting 10 "the window to come back" not hidden
waiting 10 "the window to be on the screen again" viewable
settle
shot reopen "C: the last minimized window is back"
echo "  releasing Super+Control"
xdotool keyup ctrl keyup super
waiting 10 "TARNO to disarm" not icon_red

# The menu, opened from the icon: a window of TARNO's far bigger than its icon, and within the screen.
menu_window() {
    local id
    for id in $(xdotool search --onlyvisible --class tarno 2>/dev/null); do
        xwininfo -id "$id" | awk '/Height:/{h=$2} /Width:/{w=$2} END{exit !(h >= 200 && w >= 150 && h < 800)}' &&
            { echo "$id"; return 0; }
    done
    return 1
}
read -r ix iy < <(xwininfo -id "$icon" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((ix + 11)) $((iy + 11)) click 1
waiting 10 "the menu to open" quietly menu_window
wait_drawn "the menu" "$(menu_window)"
shot menu "a click on the icon: the menu with every shortcut"
xdotool key Escape
waiting 10 "the menu to close" not quietly menu_window

# Preferences, as a second launch opens them in the running TARNO.
preferences_window() {
    local id
    for id in $(xdotool search --onlyvisible --class tarno 2>/dev/null); do
        xwininfo -id "$id" | awk '/Height:/{h=$2} END{exit !(h >= 420)}' && { echo "$id"; return 0; }
    done
    return 1
}
echo "  launching tarno --preferences"
"$tarno" --preferences 2>>"$new/tarno.err"
waiting 10 "the Preferences window" quietly preferences_window
wait_drawn "the Preferences page" "$(preferences_window)"
shot preferences "tarno --preferences: the running TARNO opens Preferences"
read -r px py < <(xwininfo -id "$(preferences_window)" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((px + 19)) $((py + 20)) click 1
waiting 10 "Preferences to close" not quietly preferences_window

activate
xdotool keydown super keydown ctrl
waiting 10 "TARNO to arm" icon_red
xdotool key t
waiting 10 "TARNO to quit" not quietly kill -0 "$tarno_pid"
tarno_pid=
waiting 10 "its icon to leave the tray" not quietly tray_icon
xdotool keyup ctrl keyup super
shot quit "T: TARNO has quit, the keyboard is free"
rm -f "$new/icon.png"

rm -rf "$out"
mv "$new" "$out"
echo "Screenshots and TARNO's log (tarno.log, tarno.err) are in $out"
