#!/usr/bin/env bash
# Two monitors side by side, of different sizes: snaps and maximize on the screen holding the window.
# Xvfb shows one monitor; Xephyr inside it with Xinerama gives two heads.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1600x800
start_xephyr 640x480 800x600
start_wm openbox

# The seam sees both heads, the primary first, in screen coordinates (y up from the primary's bottom).
screens=$(echo screens | "$X11_CHECK")
[ "$screens" = "$(printf '0.0 0.0 640.0 480.0\n640.0 -120.0 800.0 600.0\nend')" ] ||
    fail "the screens read: $screens"

seed_settings
start_client L 100 100 300 200
# shellcheck disable=SC2034 # read by name below
L=$CLIENT
start_client R 900 100 300 200
R=$CLIENT
start_tarno

# Each case: window, its log, keys, expected frame.
cases=(
    "R|Right|1040 0 400 600" "R|Up|640 0 800 300" "R|Left|640 0 400 600" "R|Down|640 300 800 300"
    "L|Right|320 0 320 480" "L|Up|0 0 640 240"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name keys frame <<<"$c"
    window=${!name}
    xdotool windowactivate "$window" 2>/dev/null || true
    "$E2E_TOOL" wait-active "$window" "$WAIT" || fail "$name could not be activated"
    arm "$name"
    xdotool key "$keys"
    # shellcheck disable=SC2086
    expect_frame "$window" $frame "$name $keys"
    disarm "$name"
done

# Maximize on the right-hand head fills that head only.
xdotool windowactivate "$R" 2>/dev/null || true
"$E2E_TOOL" wait-active "$R" "$WAIT" || fail "R could not be activated"
arm R
xdotool mousemove 1000 200
xdotool click --repeat 2 --delay 60 1
expect_frame "$R" 640 0 800 600 "double-click on the right-hand head"
disarm R
echo "multihead: ok"
