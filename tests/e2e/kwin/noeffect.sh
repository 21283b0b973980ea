#!/usr/bin/env bash
# KWin without TARNO's effect (a build without kwin-dev, or a KWin started before it was
# installed): TARNO says once what does not work and why, the keys still snap, and a click with the
# chord held goes to the window.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

TARNO_KWIN_PLUGINS=
for dir in /usr/lib/*/qt5/plugins; do
    [ -e "$dir/kwin/effects/plugins/tarnochord.so" ] && skip "TARNO's effect is installed here, so KWin always finds it"
done
start_kwin
open_window A 400 300
A=$WINDOW
start_tarno
# D, not Left: a stock Plasma keeps Meta+Ctrl+Left for KWin's own desktop switch.
arm
tap d
expect_frame "$A" 640 0 640 800 "D without the effect"
key_pause
read -r x y _ _ < <(frame_of "$A")
send "move $((x + 30)) $((y + 30))"
click "$BUTTON_LEFT"
disarm
wait_until "$WAIT" grep -qx "button $BUTTON_LEFT 1" "$WORK/A.log" || fail "a chord click without the effect did not reach the window"
said=$(grep -c "mouse chord .* does not work" "$WORK/tarno.err" || true)
[ "$said" -eq 1 ] || fail "TARNO said $said times that the mouse chord does not work: $(cat "$WORK/tarno.err")"
echo PASS
