#!/usr/bin/env bash
# Keyboard layouts: under a Russian layout (alone, or the second of us,ru) and with French (AZERTY)
# as the third layout, the keys the layout puts the letters on snap, reopen and quit, and the
# Russian keys stand for the letters at their places.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

# Presses physical keys without switching the layout (xdotool sends each key in the first one).
XKB_KEYS=${XKB_KEYS:-$(dirname "$TARNO")/xkb_keys}
[ -x "$XKB_KEYS" ] || fail "no key presser at $XKB_KEYS"

# X key codes of a PC keyboard, by the letter a US keyboard has there.
SUPER=133 CTRL=37 US_A=38 US_D=40 US_Q=24 US_T=28

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
# Reopen with Q, which AZERTY has where a US keyboard has A.
mkdir -p "$WORK/config/tarno"
cat >"$WORK/config/tarno/settings.json" <<'JSON'
{"LoadsOnStartup": false, "activationKeys": [55, 59], "centeringEnabled": true, "deminimizeButton": 12,
 "isNotFirstTime": true, "maximizingEnabled": true}
JSON

# use_layout LAYOUTS N: the key map of LAYOUTS (comma-separated) with the Nth one active.
use_layout() {
    setxkbmap -layout "$1" || fail "setxkbmap could not set $1"
    "$XKB_KEYS" group "$2" >/dev/null || fail "layout $2 of $1 did not become active"
}

arm_keys() {
    local before
    before=$(count_lines A grab)
    "$XKB_KEYS" down "$SUPER" "$CTRL"
    wait_until "$WAIT" is_more A grab "$before" || fail "$what: arming took no grab"
}

# check_layout WHAT LAYOUTS N A D Q T: once the Nth of LAYOUTS is active, the keys at these codes are
# the letters A, D, Q and T: D snaps right, A left, Q reopens what a right click minimized, T quits.
check_layout() {
    what=$1
    local a=$4 d=$5 q=$6 t=$7
    # The layouts change while TARNO runs: it follows the new key map and the active layout.
    setxkbmap -layout us
    start_tarno "tarno-$3"
    use_layout "$2" "$3"
    arm_keys
    "$XKB_KEYS" key "$d"
    expect_frame "$CLIENT" 640 0 640 800 "$what: D snaps right"
    "$XKB_KEYS" key "$a"
    expect_frame "$CLIENT" 0 0 640 800 "$what: A snaps left"
    xdotool click 3
    wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$CLIENT" 1 0.2 || fail "$what: a right click did not minimize"
    "$XKB_KEYS" key "$q"
    wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$CLIENT" 0 0.2 || fail "$what: Q did not reopen the window"
    "$XKB_KEYS" key "$t"
    wait_until "$WAIT" tarno_gone || fail "$what: T did not quit"
    "$XKB_KEYS" up "$CTRL" "$SUPER"
    "$E2E_TOOL" wait-active "$CLIENT" "$WAIT" || fail "$what: the window is not active after quitting"
}

check_layout "Russian alone" ru 1 "$US_A" "$US_D" "$US_Q" "$US_T"
check_layout "Russian beside US" us,ru 2 "$US_A" "$US_D" "$US_Q" "$US_T"
# AZERTY: A and Q trade places.
check_layout "French as the third layout" us,de,fr 3 "$US_Q" "$US_D" "$US_A" "$US_T"

grep -qi "error" "$WORK"/tarno-*.err && fail "TARNO reported errors: $(cat "$WORK"/tarno-*.err)"
echo "layouts: ok"
