#!/usr/bin/env bash
# The keys on KWin, through the agent's bound shortcuts: the sixteen snap keys against the free area
# beside a panel, and windows of other applications get none of the keys bound while armed; the
# status icon goes to the session's tray.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_kwin
start_panel bottom 40
open_window A 400 300
A=$WINDOW
# The tests run TARNO on Qt's offscreen platform, which from Qt 6.5 on offers no D-Bus tray (in a
# Plasma session TARNO runs on the Wayland platform, which does): the tray is checked below 6.5.
qt_version=$(qtpaths6 --qt-version 2>/dev/null || /usr/lib/qt6/bin/qtpaths6 --qt-version 2>/dev/null || true)
if [ -n "$qt_version" ] && [ "$(printf '%s\n6.5\n' "$qt_version" | sort -V | head -1)" != "$qt_version" ]; then
    SNI_WATCHER=
fi
if [ -n "${SNI_WATCHER:-}" ]; then
    "$SNI_WATCHER" >"$WORK/tray.log" 2>&1 &
    remember $!
    wait_until "$WAIT" gdbus introspect --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher >/dev/null 2>&1 ||
        fail "the tray's watcher did not start"
fi
start_tarno
if [ -n "${SNI_WATCHER:-}" ]; then
    wait_until "$WAIT" grep -qs '^registered ' "$WORK/tray.log" || fail "TARNO's status icon did not come to the tray"
fi

arm
check_positions "$A" 0 0 1280 760
disarm

# Swallowing: of the keys typed while armed, the window got only the modifiers' own presses (KWin
# gives a window the releases of keys it bound, never their presses); after, it gets them all.
presses() { grep -c -x -E "key ($1) 1" "$WORK/A.log" || true; }
[ "$(presses '105|106|103|108|30|31|32|17')" -eq 0 ] || fail "window A got $(presses '105|106|103|108|30|31|32|17') snap key presses made while armed"
tap Left
tap a
wait_until "$WAIT" grep -qx "key 30 1" "$WORK/A.log" || fail "window A did not get a key after TARNO was disarmed"
[ "$(presses 105)" -eq 1 ] || fail "window A did not get Left once after TARNO was disarmed"
# A key that is not TARNO's, pressed with the chord, reaches no application either (as on X11);
# once the chord is let go it does.
if effect_built; then
    arm
    tap z
    disarm
    tap x
    wait_until "$WAIT" grep -qx "key 45 1" "$WORK/A.log" || fail "window A did not get a key after the chord"
    [ "$(presses 44)" -eq 0 ] || fail "window A got a key that is not TARNO's pressed with the chord"
    tap z
    wait_until "$WAIT" grep -qx "key 44 1" "$WORK/A.log" || fail "window A did not get Z after the chord"
fi
echo PASS
