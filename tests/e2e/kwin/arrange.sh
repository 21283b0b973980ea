#!/usr/bin/env bash
# Undo and redo of a snap and of a drag, the next and previous output, and gaps on KWin: two outputs
# side by side, a panel along the bottom of the first.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

KEY[n]=49
start_kwin 2
start_panel bottom 40
open_window A 400 300
A=$WINDOW
mkdir -p "$XDG_CONFIG_HOME/tarno"
cat >"$XDG_CONFIG_HOME/tarno/settings.json" <<'JSON'
{"LoadsOnStartup": false, "activationKeys": [55, 59], "centeringEnabled": true, "deminimizeButton": 8,
 "isNotFirstTime": true, "maximizingEnabled": true, "gapPixels": 10}
JSON
start_tarno
read -r -a first < <(frame_of "$A")

# Free areas: (0, 0, 1280, 760) and (1280, 0, 1280, 800); a gap of 10 around every snapped frame.
arm
tap Left
expect_frame "$A" 10 10 625 740 "Left with a gap"
key_pause
tap z
expect_frame "$A" "${first[@]}" "Z undoes the snap"
key_pause
press shift
tap z
release shift
expect_frame "$A" 10 10 625 740 "Shift+Z redoes it"
key_pause
tap Right
expect_frame "$A" 645 10 625 740 "Right: one gap between it and a left half"
key_pause

# A whole drag is one step.
send "move 900 300" "button $BUTTON_LEFT 1" "move 910 310" "move 960 340" "move 1000 360" "button $BUTTON_LEFT 0"
dragged() { [ "$(frame_of "$A")" != "645 10 625 740" ]; }
wait_until "$WAIT" dragged || fail "the drag did not move the window: $(frame_of "$A")"
tap z
expect_frame "$A" 645 10 625 740 "Z undoes the whole drag"
key_pause

# The next output keeps the right half; Shift+N back.
tap n
expect_frame "$A" 1925 10 625 780 "N: the right half of the other output"
key_pause
press shift
tap n
release shift
expect_frame "$A" 645 10 625 740 "Shift+N: the previous output"
disarm
grep -v -e "no system tray" -e "^tarno: met" "$WORK/tarno.err" | grep '^tarno:' && fail "TARNO complained: $(cat "$WORK/tarno.err")"
echo PASS
