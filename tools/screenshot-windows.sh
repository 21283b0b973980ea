#!/usr/bin/env bash
# Screenshots of TARNO's own windows (Preferences, the four Welcome pages, About) on a private X
# display with a window manager: Xvfb + openbox. Saves PNG files into screenshots/windows/ (or the
# folder given as the first argument). BUILD_DIR picks another build tree (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots/windows}"
build="${BUILD_DIR:-build}"

if [ "$build" = build ]; then
  tools/install-deps.sh
  tools/build.sh >/dev/null
fi
cmake --build "$build" --target tarno-window-shots >/dev/null

display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "screenshot-windows: no free X display number" >&2; exit 1; }

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X${display#:}" ] || { echo "screenshot-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY="$display"

openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
xsetroot -solid '#48506a'
sleep 0.5

mkdir -p "$out"
runtime="$(mktemp -d)"
XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" QT_QPA_PLATFORM=xcb "$build/bin/tarno-window-shots" "$out"
rm -rf "$runtime"
echo "screenshots in $out/"
