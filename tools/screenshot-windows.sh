#!/usr/bin/env bash
# Screenshots of TARNO's own windows (Preferences, the four Welcome pages, About) on a private X
# display with a window manager (Xvfb, openbox, a wallpaper colour). Saves PNG files into
# build/screenshots/windows/ (or the folder given as the first argument). BUILD_DIR picks another
# build tree (default build/).
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
out="${1:-$build/screenshots/windows}"

if [ "$build" = build ]; then
  tools/install-deps.sh
  tools/build.sh >/dev/null
fi
cmake --build "$build" --target tarno-window-shots >/dev/null

# shellcheck source=tools/lib/xsession.sh
. tools/lib/xsession.sh
runtime="$(mktemp -d)"
# shellcheck disable=SC2317 # called by the trap
cleanup() { stop_remembered; rm -rf "$runtime"; }
trap cleanup EXIT

start_xvfb 1024x768 || exit 1
openbox >/dev/null 2>&1 &
remember $!
# shellcheck disable=SC2317 # called through wait_until
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
wait_until 20 wm_running || { echo "screenshot-windows: openbox did not start" >&2; exit 1; }
xsetroot -solid '#48506a'

mkdir -p "$out"
XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" QT_QPA_PLATFORM=xcb "$build/bin/tarno-window-shots" "$out"
echo "screenshots in $out/"
