#!/usr/bin/env bash
# The first snap of a window mapped while TARNO runs lands, under herbstluftwm with every client
# floating: it lists _NET_MOVERESIZE_WINDOW and ignores it, and nothing moves to wake TARNO when
# the request was ignored, so TARNO looks again at the request's deadline and sends it the other
# way. Its frame extents, written again at every request, bring no request more.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

command -v herbstluftwm >/dev/null || skip "herbstluftwm is not installed"
start_xvfb 1280x800
start_wm herbstluftwm
seed_settings
export TARNO_X11_TRACE=1
start_tarno
# name|keys|frame: a window opened now, and its first snap.
for c in "A|Left|0 0 640 800" "B|Right|640 0 640 800"; do
    IFS='|' read -r name keys frame <<<"$c"
    start_client "$name" 200 150 400 300
    # One quick chord, as a hand snaps: nothing after it wakes TARNO.
    xdotool keydown super keydown ctrl key "$keys" keyup ctrl keyup super
    # shellcheck disable=SC2086
    expect_frame "$CLIENT" $frame "the first snap ($keys) of window $name"
done
# One request for each snap, and one more for the first, sent again; not one after another for
# extents that did not change.
requests=$(grep -c -E 'x11: (_NET_MOVERESIZE_WINDOW|ConfigureWindow) ' "$WORK/tarno.err")
[ "$requests" -le 4 ] || fail "TARNO sent $requests requests for two snaps: $(grep -m 8 'x11: ' "$WORK/tarno.err")"
no_complaints "x11: " "repeated"
echo "new window: ok"
