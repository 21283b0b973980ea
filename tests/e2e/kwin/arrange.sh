#!/usr/bin/env bash
# Undo and redo of a snap and of a drag, the next and previous output, gaps, the wheel and a window
# left alone on KWin: two outputs side by side, a panel along the bottom of the first.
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
 "isNotFirstTime": true, "maximizingEnabled": true, "gapPixels": 10,
 "leftAloneApplications": ["tarno-left-alone"]}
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

# The wheel: a tenth of the free area (128 x 76) around the centre, a step a notch; the window under
# the pointer scrolls nothing.
if [ "$(kwin_major)" -ge 6 ]; then
    send "move 900 300" "axis 0 15"
    expect_frame "$A" 709 48 497 664 "the wheel down shrinks by a tenth"
    send "axis 0 -15"
    expect_frame "$A" 645 10 625 740 "the wheel up grows it by as much"
    [ "$(count_lines A axis)" = 0 ] || fail "the wheel with the chord held reached the window"
else
    echo "KWin 5's effect sees no wheel without a chord click: the wheel is not tried" >&2
fi
disarm

# A window left alone: the chord does not arm over it, its clicks reach it, and on KWin 6 its keys.
open_window B 400 300 app=tarno-left-alone
B=$WINDOW
wait_until "$WAIT" grep -qsx "focus 1" "$WORK/B.log" || fail "window B did not get the focus"
read -r -a alone < <(frame_of "$B")
chord_dropped() {
    [ "$(gdbus call --session -d org.kde.KWin -o /io/github/tarno/KWinChord -m io.github.tarno.KWinChord1.Chord)" = "('',)" ]
}
wait_until "$WAIT" chord_dropped || fail "the effect still holds the chord over a window left alone"
# D, which KWin binds to nothing of its own (Plasma 6 switches desktops with the arrows).
arm
tap d
disarm
if [ "$(kwin_major)" -ge 6 ]; then
    got_d() { [ "$(count_lines B "key ${KEY[d]} [01]")" = 2 ]; }
    wait_until "$WAIT" got_d || fail "the window left alone did not get the chord's key: $(cat "$WORK/B.log")"
else
    # KWin 5 runs its shortcuts ahead of the effect: a bound key stays KWin's, which TARNO ignores.
    key_pause
fi
expect_frame "$B" "${alone[@]}" "a window left alone is not snapped"
# Its chord clicks are its own too, on both releases.
arm
send "move $((alone[0] + alone[2] / 2)) $((alone[1] + alone[3] / 2))"
click "$BUTTON_LEFT"
disarm
got_click() { [ "$(count_lines B "button $BUTTON_LEFT [01]")" = 2 ]; }
wait_until "$WAIT" got_click || fail "the window left alone did not get the chord's click: $(cat "$WORK/B.log")"
expect_frame "$B" "${alone[@]}" "a window left alone is not moved by a chord click"
grep -v -e "no system tray" -e "^tarno: met" "$WORK/tarno.err" | grep '^tarno:' && fail "TARNO complained: $(cat "$WORK/tarno.err")"
echo PASS
