#!/usr/bin/env bash
# Screenshots of TARNO's tray icon (waiting and armed) and of its open menu, made on a private X display
# (Xvfb, openbox, the trayer panel) with the tarno program of a build tree.
#
#   tools/screenshot-tray.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR defaults to build; the pictures go to OUT_DIR, by default BUILD_DIR/screenshots/tray:
#   tray-waiting.png, tray-armed.png   the icon in the panel, enlarged four times
#   menu.png                           the open menu under the icon
#   screen-with-menu.png               the whole screen at that moment
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/screenshots/tray}
[ -x "$build/bin/tarno" ] || { echo "screenshot-tray.sh: no $build/bin/tarno; build first (tools/build.sh)" >&2; exit 2; }
mkdir -p "$out"
tests/tray/tray-session.sh --size 800x600 tests/tray/tarno-tray-e2e.sh --later-start "$build/bin/tarno" "$out"
echo "screenshots in $out"
