#!/usr/bin/env bash
# What counts as held is what the keyboard the grab takes holds, as the server says:
#   second-master  the chord typed on a second master keyboard (xinput create-master) neither arms
#                  nor grabs the first one, whose keys go on reaching the window; the chord on the
#                  first one still arms, and disarms
#   keymap         a key map that swaps Control and Alt while the chord is held: once the keys are
#                  up, Super alone does not arm, and the chord by the new map does
#
#   keyboards.sh second-master|keymap
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"
case_name=${1:?usage: keyboards.sh second-master|keymap}

# Presses physical keys, on a device of choice.
XKB_KEYS=${XKB_KEYS:-$(dirname "$TARNO")/xkb_keys}
[ -x "$XKB_KEYS" ] || fail "no key presser at $XKB_KEYS"
SUPER=133 LEFT_CTRL=37 LEFT_ALT=64 J=44

# reaches_window: a key typed on the first keyboard reaches window A (nothing swallows it).
reaches_window() {
    local before
    before=$(count_lines A "key [0-9]+")
    "$XKB_KEYS" key "$J"
    wait_until "$WAIT" is_more A "key [0-9]+" "$before"
}

start_xvfb 1280x800
openbox_window_and_tarno
case "$case_name" in
second-master)
    command -v xinput >/dev/null || skip "xinput is not installed"
    xinput create-master second || fail "no second master keyboard"
    second=(--device "second XTEST keyboard")
    "$XKB_KEYS" "${second[@]}" down "$SUPER" "$LEFT_CTRL" || fail "no keys on the second keyboard"
    reaches_window || fail "the chord on the second keyboard kept the first one's keys from the window"
    "$E2E_TOOL" grabbed && fail "the chord on the second keyboard grabbed the first one"
    "$XKB_KEYS" "${second[@]}" up "$LEFT_CTRL" "$SUPER"
    arm A
    disarm A
    reaches_window || fail "after the chord on the first keyboard, its keys do not reach the window"
    ;;
keymap)
    "$XKB_KEYS" down "$SUPER" "$LEFT_CTRL"
    wait_until "$WAIT" is_more A grab 0 || fail "the chord took no grab"
    setxkbmap -option ctrl:swap_lalt_lctl || fail "setxkbmap could not swap Control and Alt"
    "$XKB_KEYS" up "$LEFT_CTRL" "$SUPER"
    wait_until "$WAIT" is_more A ungrab 0 || fail "letting the chord go after the key map changed kept the grab"
    "$XKB_KEYS" down "$SUPER"
    reaches_window || fail "Super alone arms after the key map changed"
    "$XKB_KEYS" up "$SUPER"
    # The left Alt key gives Control now.
    "$XKB_KEYS" down "$SUPER" "$LEFT_ALT"
    wait_until "$WAIT" is_more A grab 1 || fail "the chord by the new key map took no grab"
    "$XKB_KEYS" up "$LEFT_ALT" "$SUPER"
    wait_until "$WAIT" is_more A ungrab 1 || fail "letting the chord by the new key map go kept the grab"
    ;;
*) fail "unknown case $case_name" ;;
esac
no_complaints
echo "keyboards ($case_name): ok"
