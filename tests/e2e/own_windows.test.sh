#!/usr/bin/env bash
# TARNO's own windows on a 2x display (1440x900 pixels, Xft.dpi 192) with a 60-pixel panel at the
# bottom: each opens inside the free part of the screen, made smaller where it must be (the Welcome
# window is 918 pixels tall at 2x), and clicks reach its buttons there. Each says who it is (its
# title, TARNO's icon, the class the desktop entry names); Escape and Ctrl+W close Preferences and
# About, and leave the Welcome pages be.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"
entry="$(dirname "$0")/../../packaging/io.github.tarno.Tarno.desktop"

start_xvfb 1440x900
echo "Xft.dpi: 192" | xrdb -merge
start_wm openbox
start_panel bottom 60
free_bottom=840

# own_window: TARNO's one window that is shown and bigger than a pixel.
own_window() {
    local id
    for id in $(xdotool search --onlyvisible --class '^tarno$' 2>/dev/null); do
        [ "$(xwininfo -id "$id" | awk '/Height:/ {print $2}')" -gt 40 ] && { echo "$id"; return 0; }
    done
    return 1
}
no_own_window() { ! own_window >/dev/null; }
# geometry WINDOW: "X Y W H" on the root window.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# check_window TITLE: the window shown is named TITLE, carries TARNO's icon and class, and lies
# inside the free part of the screen. Sets WINDOW and its X Y W H.
# titled TITLE: TARNO's window shown under that title.
titled() {
    local id
    for id in $(xdotool search --onlyvisible --class '^tarno$' 2>/dev/null); do
        xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$1\"" && { echo "$id"; return 0; }
    done
    return 1
}
has_icon() { xprop -id "$1" _NET_WM_ICON | grep -q 'Icon ('; }
check_window() {
    wait_until "$WAIT" own_window >/dev/null || fail "no window of TARNO's was shown for $1"
    wait_until "$WAIT" titled "$1" >/dev/null || fail "no window is named $1: $(xprop -id "$(own_window)" _NET_WM_NAME)"
    WINDOW=$(titled "$1")
    wait_until "$WAIT" has_icon "$WINDOW" || fail "$1 has no icon of its own"
    local class
    class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    xprop -id "$WINDOW" WM_CLASS | grep -qF "\"$class\"" ||
        fail "$1 is of class $(xprop -id "$WINDOW" WM_CLASS), the desktop entry names $class"
    read -r X Y W H < <(geometry "$WINDOW")
    if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + W)) -gt 1440 ] || [ $((Y + H)) -gt "$free_bottom" ]; then
        fail "$1 at $X,$Y ${W}x$H is not inside the free part 0,0 1440x$free_bottom"
    fi
}

# The first start opens the Welcome window: 310x459 points do not fit 720x420.
launch_tarno
check_window "Welcome to TARNO"
[ "$H" -gt $((free_bottom - 10)) ] || fail "the Welcome window was made smaller than it must: ${W}x$H"
xdotool key Escape
synced
own_window >/dev/null || fail "Escape closed the Welcome window"
# The Next button, 0.5 points right of the middle and 42 points above the bottom of 459, at the
# window's own scale: a click there turns to page two (the dots under the text move).
before="$WORK/page1.png"
import -window "$WINDOW" "$before"
xdotool mousemove $((X + W / 2)) $((Y + H - H * 42 / 459)) click 1
changed() { import -window "$WINDOW" "$WORK/page.png" && ! compare -metric AE "$before" "$WORK/page.png" null: 2>/dev/null; }
wait_until "$WAIT" changed || fail "a click on the scaled Next button did nothing"
# The close disc, 12 points from the left and 13 from the top, 15 across.
xdotool mousemove $((X + W * 19 / 310)) $((Y + H * 20 / 459)) click 1
wait_until "$WAIT" no_own_window || fail "a click on the scaled close disc did not close the Welcome window"

for way in "--preferences|TARNO Preferences|Escape" "--about|About TARNO|ctrl+w"; do
    IFS='|' read -r option title key <<<"$way"
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" "$TARNO" "$option" \
        >>"$WORK/launch.out" 2>&1 || true
    check_window "$title"
    "$E2E_TOOL" wait-active "$WINDOW" "$WAIT" || fail "$title did not get the focus"
    xdotool key "$key"
    wait_until "$WAIT" no_own_window || fail "$key did not close $title"
done
kill -0 "$TARNO_PID" || fail "TARNO did not run on"
echo "own windows: ok"
