#!/usr/bin/env bash
# Undo and redo of a snap, a drag and a minimize, the next screen, the wheel, gaps, a window left
# alone and the keys another client holds, on two RandR monitors of different sizes with a panel
# along the top, read back from the X server.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

# A monitor of 1600 x 900 and one of 800 x 600 right of it, on a root of 2400 x 900.
start_xvfb 2400x900
xrandr --setmonitor S 1600/423x900/238+0+0 screen >/dev/null 2>&1 || skip "this server sets no monitors"
xrandr --setmonitor R 800/211x600/159+1600+0 none >/dev/null 2>&1 || skip "this server sets no monitors"
start_wm openbox
start_panel top 30
mkdir -p "$WORK/config/tarno"
cat >"$WORK/config/tarno/settings.json" <<'JSON'
{"LoadsOnStartup": false, "activationKeys": [55, 59], "centeringEnabled": true, "deminimizeButton": 8,
 "isNotFirstTime": true, "maximizingEnabled": true, "gapPixels": 10, "leftAloneApplications": ["LeftAlone"]}
JSON
start_client A 100 100 400 300
A=$CLIENT
start_tarno

# Free areas: (0, 30, 1600, 870) and (1600, 30, 800, 570); a gap of 10 around every snapped frame.
read -r -a first <<<"$(frame_of "$A")"
arm A
xdotool key Left
expect_frame "$A" 10 40 785 850 "Left with a gap"
xdotool key z
expect_frame "$A" "${first[@]}" "Z undoes the snap"
xdotool key shift+z
expect_frame "$A" 10 40 785 850 "Shift+Z redoes it"
xdotool key Right
expect_frame "$A" 805 40 785 850 "Right: one gap between it and a left half"

# A whole drag is one step.
xdotool mousemove 1000 300 mousedown 1 mousemove 1010 310 mousemove 1100 350 mousemove 1200 400
wait_until "$WAIT" bash -c "[ \"\$($E2E_TOOL frame $A | cut -d' ' -f1)\" -ge 985 ]" ||
    fail "the drag did not move the window: $(frame_of "$A")"
xdotool mouseup 1
xdotool key z
expect_frame "$A" 805 40 785 850 "Z undoes the whole drag"

# The next screen keeps the place: the right half there; Shift+N back.
xdotool key n
expect_frame "$A" 2005 40 385 550 "N: the right half of the other monitor"
xdotool key n
expect_frame "$A" 805 40 785 850 "N again: past the last monitor, the first"
xdotool key shift+n
expect_frame "$A" 2005 40 385 550 "Shift+N: the previous monitor"
xdotool key z
expect_frame "$A" 805 40 785 850 "Z undoes the move to another monitor"

# The wheel: a tenth of the free area (160 x 87) around the centre, a step a click.
xdotool key Left
expect_frame "$A" 10 40 785 850 "Left again"
xdotool keydown Left key Up keyup Left
expect_frame "$A" 10 40 785 420 "the top-left quarter"
xdotool mousemove 400 300 click 5
expect_frame "$A" 90 84 625 333 "the wheel down shrinks by a tenth"
xdotool click 4
# Its centre lies at y = 250.5 now: the top edge of the grown frame is 40.5, written as 41.
expect_frame "$A" 10 41 785 420 "the wheel up grows it by as much"

# A minimize undone opens the window again, where it was.
xdotool click 3
wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$A" 1 0.2 || fail "right click did not minimize"
xdotool key z
wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$A" 0 0.2 || fail "Z did not reopen the window minimized"
"$E2E_TOOL" wait-active "$A" "$WAIT" || fail "the window Z reopened is not active"
expect_frame "$A" 10 41 785 420 "the window Z reopened"
disarm A

# A window left alone: the chord does not arm over it and its keys reach it.
start_client B 300 300 400 300
B=$CLIENT
xdotool set_window --class LeftAlone "$B"
wait_until "$WAIT" bash -c "xprop -id $B WM_CLASS | grep -q LeftAlone" || fail "the class was not set"
read -r -a alone <<<"$(frame_of "$B")"
before=$(count_lines B 'key [0-9]+')
xdotool keydown super keydown ctrl key Left keyup ctrl keyup super
wait_until "$WAIT" is_more B 'key [0-9]+' "$((before + 2))" || fail "the window left alone got no keys: $(cat "$WORK/B.log")"
[ "$(count_lines B grab)" -eq 0 ] || fail "TARNO took the keys of the window left alone"
expect_frame "$B" "${alone[@]}" "the window left alone stays where it is"

# Another window focused, the chord is TARNO's again.
activate "$A"
arm A
xdotool key Right
expect_frame "$A" 805 40 785 850 "Right after the window left alone lost the focus"
disarm A
# The keys openbox binds itself (Super+D and Super+Shift+Right in its stock rc.xml) are found held
# by another program; the chord's arrows are free.
start_check
[ "$(check_ask start)" = started ] || fail "the checker did not start"
for c in "held|2 55" "held|124 55 56" "free|123 55 59"; do
    IFS='|' read -r want keys <<<"$c"
    # shellcheck disable=SC2086
    answer=$(check_ask held $keys)
    [ "$answer" = "$want" ] || fail "the key $keys: $answer, wanted $want"
done
[ "$(check_ask appid)" = TarnoE2E ] || fail "the focused window's application id: $(tail -1 "$WORK/check.out")"
no_complaints
echo "arrange: ok"
