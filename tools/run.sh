#!/usr/bin/env bash
# Installs what running TARNO needs, builds the tarno program (and the files installing it takes)
# and runs it on your X display, in the foreground (quit with Super+Control+T or the menu). Where
# there is no display, it plays a short tour of TARNO on a private virtual desktop instead
# (tools/tour.sh) and saves its screenshots, with TARNO's log, in build/screenshots/tour/.
#
#   tools/run.sh [TARNO_OPTION...]   (e.g. --debug: the options go to tarno)
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."

echo "Installing what building and running TARNO need (tools/install-deps.sh run)"
tools/install-deps.sh run
echo "Building the tarno program, and the files installing it takes, into build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNO_TESTS=OFF >/dev/null
# The manual page and the icons too, so that a later `sudo cmake --install build` finds them built
# and builds nothing as root in this tree.
cmake --build build --target tarno tarno-packaging

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    echo "Running TARNO on $DISPLAY (quit with Super+Control+T or the menu's last line)"
    exec build/bin/tarno "$@"
fi
echo "No X display here: a tour of TARNO on a private desktop instead"
exec tools/tour.sh build build/screenshots/tour
