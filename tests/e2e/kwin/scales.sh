#!/usr/bin/env bash
# TARNO on scaled KWin outputs: the snaps cut the free area in the compositor's logical pixels and
# the drag follows the pointer, at a whole scale, a fractional one, and on two outputs of different
# scales (each in its own).
#   scales.sh SCALES OUTPUTS     SCALES as KWIN_SCALES ("2", "1.5", "1,2")
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"
scales=$1 outputs=$2
[ "$(kwin_major)" -ge 6 ] || [ "$scales" = 2 ] ||
    skip "KWin 5 scales its virtual outputs only all alike, by whole numbers"

KWIN_SCALES=$scales start_kwin "$outputs"
# free_area_at X Y: FREE becomes the free area of the output there, "X Y W H", as KWin has it: the
# frame of a window it maximizes there.
free_area_at() {
    send "move $1 $2"
    open_window "probe$1" 200 200 maximized
    FREE=$(frame_of "$WINDOW")
}
# near X Y W H: the frame within a pixel of that (a fractional scale puts edges on device pixels).
near() {
    local f i
    read -r -a f < <(frame_of "$A")
    local want=("$@")
    for i in 0 1 2 3; do
        [ $((f[i] - want[i])) -le 1 ] && [ $((want[i] - f[i])) -le 1 ] || return 1
    done
}
expect_near() { wait_until "$WAIT" near "$2" "$3" "$4" "$5" || fail "$1: the frame is $(frame_of "$A"), not about $2 $3 $4 $5"; }

# The last output: the one a different scale was given to.
free_area_at 10 10
read -r ox _ ow _ <<<"$FREE"
at_x=$((outputs > 1 ? ox + ow + 20 : 20))
free_area_at "$at_x" 20
read -r x y w h <<<"$FREE"
# KWin runs its outputs at the scales asked (its layout stays in logical pixels, 1280x800 each).
taken=$(gdbus call --session -d org.kde.KWin -o /KWin -m org.kde.KWin.supportInformation |
    sed 's/\\n/\n/g' | grep -E '^Scale: [0-9.]+$' | cut -d' ' -f2 | paste -sd, -)
asked=$(awk -v s="$scales" -v n="$outputs" 'BEGIN {k = split(s, a, ","); for (i = 1; i <= n; i++) printf "%s%g", (i > 1 ? "," : ""), a[i <= k ? i : k]}')
[ "$taken" = "$asked" ] || fail "KWin runs its outputs at the scales $taken, not $asked"
send "move $((at_x + 30)) 40"
open_window A 300 200
A=$WINDOW
start_tarno
read -r fx fy _ _ < <(frame_of "$A")
send "move $((fx + 20)) $((fy + 20))"
click "$BUTTON_LEFT"
arm
hw=$(half "$w") hh=$(half "$h")
for c in "Left|$x $y $hw $h" "Right|$((x + w - hw)) $y $hw $h" "Up|$x $y $w $hh" "Left+Down|$x $((y + h - hh)) $hw $hh"; do
    keys "${c%%|*}"
    # shellcheck disable=SC2086
    expect_near "${c%%|*} at scale $scales" ${c#*|}
    key_pause
done
if effect_built; then
    read -r fx fy fw fh < <(frame_of "$A")
    send "move $((fx + 40)) $((fy + 40))" "button $BUTTON_LEFT 1" "move $((fx + 50)) $((fy + 40))"
    send "move $((fx + 80)) $((fy + 20))"
    expect_near "the drag at scale $scales" $((fx + 30)) $((fy - 20)) "$fw" "$fh"
    send "button $BUTTON_LEFT 0"
fi
disarm
echo PASS
