#!/usr/bin/env bash
# The move latency benchmark: TARNO's snap beside openbox's own key binding and wmctrl, on a
# private Xvfb with openbox. Usage: bench/x11/run-latency.sh [BUILD_FOLDER] [PRESSES]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
presses=${2:-200}
work=$(mktemp -d "${TMPDIR:-/tmp}/tarno-bench.XXXXXX")
. tools/private-desktop.sh
cleanup() {
    stop_remembered
    rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb 1280x800 "$work/xvfb.log"

# openbox's own binding for the same two moves: F9 the left half, F10 the right half.
binding() {
    printf '<keybind key="%s"><action name="MoveResizeTo"><x>%s</x><y>0</y><width>638</width>' "$1" "$2"
    printf '<height>775</height></action></keybind>'
}
sed "s|<keyboard>|<keyboard>$(binding F9 0)$(binding F10 640)|" /etc/xdg/openbox/rc.xml >"$work/rc.xml"
openbox --sm-disable --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
remember $!
until_true 20 "$build/bin/e2e_tool" wm-ready 1

mkdir -p "$work/config/tarno" "$work/runtime"
chmod 700 "$work/runtime"
echo '{"LoadsOnStartup": false, "activationKeys": [55, 59], "centeringEnabled": true, "deminimizeButton": 8,
 "isNotFirstTime": true, "maximizingEnabled": true}' >"$work/config/tarno/settings.json"
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$build/bin/tarno" \
    >"$work/tarno.out" 2>"$work/tarno.err" &
remember $!
until_true 30 grep -q '^\[55, 59\]$' "$work/tarno.out"

"$build/bin/bench-x11-latency" "$presses"
