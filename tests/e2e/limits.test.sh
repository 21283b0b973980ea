#!/usr/bin/env bash
# Windows whose size limits keep them from filling a target: they take the size nearest it, against
# the target's own corner, in the part of the screen a 40 px top panel leaves free.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_panel top 40
seed_settings
start_client M 100 100 900 600 --min 800 500
M=$CLIENT
start_tarno

# decorations WINDOW CLIENT_W CLIENT_H: what the window manager adds to a client of that size.
decorations() {
    local fx fy fw fh
    read -r fx fy fw fh < <(frame_of "$1")
    echo "$((fw - $2)) $((fh - $3))"
}

# A window of the test's own with a minimum size of 800 x 500: the bottom-right quarter keeps its
# corner, the right half its right edge, all of it on the screen.
read -r dw dh < <(decorations "$M" 900 600)
mw=$((800 + dw)) mh=$((500 + dh))
arm M
xdotool key Right+Down
expect_frame "$M" $((1280 - mw)) $((800 - mh)) "$mw" "$mh" "Right+Down with a minimum size"
xdotool key Right
expect_frame "$M" $((1280 - mw)) 40 "$mw" 760 "Right with a minimum size"
xdotool key Left+Down
expect_frame "$M" 0 $((800 - mh)) "$mw" "$mh" "Left+Down with a minimum size"
disarm M

# A fixed 4:3 aspect: the largest exactly 4:3 client that fits, at the target's corner.
start_client F 100 100 400 300 --aspect 4 3
F=$CLIENT
read -r dw dh < <(decorations "$F" 400 300)
arm F
xdotool key Up
# fits W H: the number of 4 x 3 steps a client fits in a target of that visible size.
fits() {
    local w=$((($1 - dw) / 4)) h=$((($2 - dh) / 3))
    echo $((w < h ? w : h))
}
k=$(fits 1280 380)
expect_frame "$F" 0 40 $((4 * k + dw)) $((3 * k + dh)) "Up with a fixed aspect: the top-left corner"
xdotool key Right
k=$(fits 640 760)
expect_frame "$F" $((1280 - 4 * k - dw)) 40 $((4 * k + dw)) $((3 * k + dh)) "Right with a fixed aspect: the top-right corner"
disarm F

# Larger than the screen: its top-left corner at the free part's.
start_client L 100 100 1500 900 --min 1500 900
L=$CLIENT
read -r dw dh < <(decorations "$L" 1500 900)
arm L
xdotool key Right+Down
expect_frame "$L" 0 40 $((1500 + dw)) $((900 + dh)) "a window larger than the screen"
disarm L

# xterm's size steps: less than one step short of the target, no more, against the target's edge.
xterm -geometry 80x24+100+100 -e sleep 600 &
remember $!
X=
found_xterm() { X=$(xdotool search --class xterm 2>/dev/null | head -n 1) && [ -n "$X" ]; }
wait_until "$WAIT" found_xterm || fail "xterm did not open"
wait_until "$WAIT" "$E2E_TOOL" framed "$X" || fail "xterm got no frame"
activate "$X" || fail "xterm did not become active"
"$E2E_TOOL" watch-focus "$X" "$WORK/X.log" &
remember $!
wait_until "$WAIT" grep -qxs watching "$WORK/X.log" || fail "the focus of xterm is not watched"
read -r wstep hstep < <(xprop -id "$X" WM_NORMAL_HINTS | sed -n 's/.*resize increment: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
if [ -z "$wstep" ] || [ -z "$hstep" ]; then fail "xterm gave no size steps"; fi
within_a_step() {
    local fx fy fw fh
    read -r fx fy fw fh < <(frame_of "$X")
    [ $((fx + fw)) -eq 1280 ] && [ $((fy + fh)) -eq 800 ] && [ "$fw" -le 640 ] && [ $((640 - fw)) -lt "$wstep" ] &&
        [ "$fh" -le 380 ] && [ $((380 - fh)) -lt "$hstep" ]
}
arm X
xdotool key Right+Down
wait_until "$WAIT" within_a_step || fail "xterm's Right+Down: $(frame_of "$X"), steps $wstep x $hstep"
disarm X
no_complaints
echo "limits: ok"
