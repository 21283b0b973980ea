#!/usr/bin/env bash
# Installs what is needed, builds TARNO and runs it on your X display, in the foreground (quit with
# Super+Control+T or the menu). Where there is no display, it runs TARNO on a private virtual
# desktop instead (Xvfb, openbox, two sample windows), plays a short tour with real input and saves
# a screenshot after each step, with TARNO's log, in one folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec build/bin/tarno
fi

out="$PWD/build/tour"
rm -rf "$out"
mkdir -p "$out/home" "$out/config/tarno" "$out/runtime"
chmod 700 "$out/runtime"
tool=build/bin/e2e_tool
. tools/private-desktop.sh
trap stop_remembered EXIT

start_private_xvfb 1280x800 "$out/xvfb.log"
openbox --sm-disable >"$out/openbox.log" 2>&1 &
remember $!
until_true 20 "$tool" wm-ready 1
# A tray at the top edge for TARNO's icon.
trayer --edge top --align right --widthtype request --height 24 --transparent false --tint 0x303030 \
    >"$out/trayer.log" 2>&1 &
remember $!

xterm -title "Notes" -geometry 60x15+420+260 -e sh -c 'echo "A sample window: TARNO moves it."; exec cat' &
remember $!
xterm -title "Terminal" -geometry 70x20+80+80 &
remember $!
until_true 20 bash -c "[ \"\$(xdotool search --name '^Terminal$' 2>/dev/null | head -n 1)\" != '' ]"
window=$(xdotool search --name '^Terminal$' | head -n 1)
until_true 20 "$tool" wait-active "$window" 0.2
frame() { "$tool" frame "$window"; }

# A later start (the settings of an earlier run), so the tour is not held up by the Welcome window.
cat >"$out/config/tarno/settings.json" <<'JSON'
{"LoadsOnStartup": false, "activationKeys": [55, 59], "centeringEnabled": true, "deminimizeButton": 8,
 "isNotFirstTime": true, "maximizingEnabled": true}
JSON
HOME="$out/home" XDG_CONFIG_HOME="$out/config" XDG_RUNTIME_DIR="$out/runtime" build/bin/tarno \
    >"$out/tarno.log" 2>"$out/tarno.err" &
tarno=$!
remember "$tarno"
until_true 30 grep -q '^\[55, 59\]$' "$out/tarno.log"
until_true 10 bash -c "xwininfo -root -tree | grep -q -i tarno" || true

step=0
shot() {
    step=$((step + 1))
    local name
    name=$(printf '%02d-%s.png' "$step" "$1")
    import -window root "$out/$name"
    echo "  $name: $2"
}
# changed BEFORE: the window's frame is no longer BEFORE (the step has been carried out).
changed() { [ "$(frame)" != "$1" ]; }
act() {
    local before
    before=$(frame)
    "$@"
    until_true 10 changed "$before" || true
}

echo "TARNO tour on a private desktop ($DISPLAY):"
shot start "two windows, TARNO's icon in the tray"
xdotool keydown super keydown ctrl
until_true 10 "$tool" grabbed
act xdotool key Left
shot snap-left "Super+Control+Left: the left half"
act xdotool key Right+Up
shot top-right "Super+Control+Right+Up: the top-right quarter"
xdotool mousemove 900 150 mousedown 1
for i in $(seq 1 12); do
    xdotool mousemove $((900 - i * 20)) $((150 + i * 15))
    sleep 0.03  # a hand's pace, so the drag is seen step by step
done
xdotool mouseup 1
shot drag "Super+Control and a left-button drag: the window follows the pointer"
act xdotool click --repeat 2 --delay 60 1
shot maximize "a double-click: maximized"
sleep 0.5  # longer than the double-click time, so the next pair starts afresh
act xdotool click --repeat 2 --delay 60 1
shot center "the next double-click: centred"
xdotool click 3
until_true 10 bash -c "[ \"\$($tool hidden $window)\" = 1 ]" || true
shot minimize "a right click: minimized"
xdotool key c
until_true 10 bash -c "[ \"\$($tool hidden $window)\" = 0 ]" || true
shot reopen "C: the last minimized window is back"
xdotool key t
until_true 10 bash -c "! kill -0 $tarno 2>/dev/null" || true
xdotool keyup ctrl keyup super
shot quit "T: TARNO has quit, the keyboard is free"
echo "Screenshots and TARNO's log (tarno.log, tarno.err) are in $out"
