#!/usr/bin/env bash
# TARNO's own windows on KWin, TARNO a Wayland client of it as in a Plasma session: its Preferences
# window snaps to the left and the right edge, and minimizes, as any window does.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || /usr/lib/qt6/bin/qtpaths6 --plugin-dir 2>/dev/null || true)
compgen -G "$plugins/platforms/libqwayland*.so" >/dev/null || skip "Qt's Wayland platform (qt6-wayland) is not installed"

start_kwin
TARNO_QPA=wayland start_tarno
XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland timeout "$WAIT" "$TARNO" --preferences \
    >"$WORK/second.out" 2>"$WORK/second.err" || true
P=$("$KWIN_TOOL" find "TARNO Preferences" "$WAIT") || fail "KWin does not list TARNO's Preferences window"
read -r x y _ _ < <(frame_of "$P")
send "move $((x + 40)) $((y + 10))"
click "$BUTTON_LEFT"
at_left() { read -r x y _ _ < <(frame_of "$P") && [ "$x $y" = "0 0" ]; }
at_right() { read -r x _ w _ < <(frame_of "$P") && [ $((x + w)) -eq 1280 ]; }
arm
tap Left
wait_until "$WAIT" at_left || fail "Left: TARNO's Preferences window is at $(frame_of "$P"), not at the left edge"
key_pause
tap Right
wait_until "$WAIT" at_right || fail "Right: TARNO's Preferences window is at $(frame_of "$P"), not at the right edge"
key_pause
disarm
if effect_built; then
    read -r x y _ _ < <(frame_of "$P")
    send "move $((x + 40)) $((y + 40))"
    arm
    click "$BUTTON_RIGHT"
    disarm
    minimized() { [ "$(window_info "$P" minimized)" = true ]; }
    wait_until "$WAIT" minimized || fail "a right click did not minimize TARNO's Preferences window"
fi
echo PASS
