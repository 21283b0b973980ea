#!/usr/bin/env bash
# The chord let go a moment before the arrow: the arrow that comes up after the modifiers is no
# longer held, so the next chord's Right and Up snap to the right and the top half.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
openbox_window_and_tarno

arm A
xdotool keydown Left
expect_frame "$CLIENT" 0 0 640 800 "Left"
disarm A
xdotool keyup Left

arm A
xdotool key Right
expect_frame "$CLIENT" 640 0 640 800 "Right after an arrow let go once the chord was up"
xdotool key Up
expect_frame "$CLIENT" 0 0 1280 400 "Up after an arrow let go once the chord was up"
disarm A
no_complaints
echo "chord_release: ok"
