#!/usr/bin/env bash
# Plasma's stock shortcuts (Meta+Ctrl and the arrows switch desktops, Meta+Ctrl+A): on KWin 6
# TARNO's chord has those keys while TARNO runs; KWin 5 runs its own shortcuts ahead of anything
# else, so there TARNO says once, in its alert as well as on standard error, which keys KWin keeps
# and what to do, and the keys it has still snap.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"
effect_built || skip "the KWin effect was not built (no kwin-dev): KWin 6's stock keys are the effect's to take"

KWIN_SHORTCUTS=stock start_kwin
open_window A 400 300
A=$WINDOW
start_tarno
desktop=$(current_desktop)
arm
if [ "$(kwin_major)" -ge 6 ]; then
    for c in "Left|0 0 640 800" "Right|640 0 640 800" "a|0 0 640 800" "Up|0 0 1280 400"; do
        tap "${c%%|*}"
        # shellcheck disable=SC2086
        expect_frame "$A" ${c#*|} "${c%%|*} with Plasma's stock shortcuts"
        key_pause
    done
    [ "$(current_desktop)" = "$desktop" ] || fail "KWin switched desktops on TARNO's keys"
else
    alerted() { grep -qs "alert: .*Meta+Ctrl+Left.*Switch One Desktop to the Left" "$WORK/tarno.err"; }
    wait_until "$WAIT" alerted || fail "TARNO's alert did not say that KWin keeps Meta+Ctrl+Left"
    tap d
    expect_frame "$A" 640 0 640 800 "D beside Plasma's stock shortcuts"
    key_pause
    [ "$(grep -c "alert: " "$WORK/tarno.err")" -eq 1 ] || fail "the alert of the keys KWin keeps came more than once"
fi
disarm
echo PASS
