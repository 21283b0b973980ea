#!/usr/bin/env bash
# A monitor deleted without a word from the server (xrandr --delmonitor alone): the next snap of a
# window left where it was goes to the monitor nearest it, not to the one that is gone.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

# One output of 1600 x 800 on a root of 2400 x 800, and a monitor of its own on the rest.
start_xvfb 2400x800
xrandr --setmonitor S 1600/423x800/212+0+0 screen >/dev/null 2>&1 || skip "this server sets no monitors"
xrandr --setmonitor R 800/211x800/212+1600+0 none >/dev/null 2>&1 || skip "this server sets no monitors"
start_wm openbox
seed_settings
start_client A 1700 100 400 300
A=$CLIENT
start_tarno

arm A
xdotool key Right
expect_frame "$A" 2000 0 400 800 "Right on the monitor of its own"
disarm A

xrandr --delmonitor R 2>/dev/null || true
arm A
xdotool key Left
expect_frame "$A" 0 0 800 800 "Left once that monitor is gone"
xdotool key Right
expect_frame "$A" 800 0 800 800 "Right once that monitor is gone"
disarm A
no_complaints
echo "monitor-deleted: ok"
