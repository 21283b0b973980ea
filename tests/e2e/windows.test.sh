#!/usr/bin/env bash
# Dragging, minimizing and reopening, a window that vanishes mid-drag, a window manager restart.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x800
start_wm openbox
start_client A 100 100 400 300
A=$CLIENT
seed_settings
start_tarno

# drag WINDOW X Y STEPS DX DY: presses the left button at (X, Y) and moves in STEPS steps of
# (DX, DY), waiting after each step (from the second on) until the window followed it.
drag_follows() {
    local window=$1 x=$2 y=$3 steps=$4 dx=$5 dy=$6 i fx fy fw fh
    xdotool mousemove "$x" "$y" mousedown 1
    # The first step starts the drag; from then on the window keeps its offset to the pointer.
    x=$((x + dx)) y=$((y + dy))
    xdotool mousemove "$x" "$y"
    for ((i = 1; i < steps; i++)); do
        read -r fx fy fw fh < <(frame_of "$window")
        x=$((x + dx)) y=$((y + dy))
        xdotool mousemove "$x" "$y"
        expect_frame "$window" $((fx + dx)) $((fy + dy)) "$fw" "$fh" "drag step $i"
    done
    xdotool mouseup 1
}

arm A
drag_follows "$A" 300 300 6 15 10
# A long drag (a second and more of moves): the grab stays, and the window ends where the pointer says.
read -r sx sy sw sh < <(frame_of "$A")
moves=(mousemove 200 200 mousedown 1)
for ((i = 1; i <= 3000; i++)); do moves+=(mousemove $((200 + i / 15)) 200 sleep 0.0005); done
xdotool "${moves[@]}" mouseup 1
[ "$(count_lines A ungrab)" -eq 0 ] || fail "a long drag lost the grab"
# It follows from the first move it sees, a pixel or two after the press.
"$E2E_TOOL" wait-frame "$A" $((sx + 198)) "$sy" "$sw" "$sh" "$WAIT" 2 2>"$WORK/frame.err" ||
    fail "the long drag: $(cat "$WORK/frame.err")"
# A drag only follows while armed: disarmed, the same gesture leaves the window alone.
read -r ax ay aw ah < <(frame_of "$A")
disarm A
cx=$((ax + aw / 2)) cy=$((ay + ah / 2))
xdotool mousemove $cx $cy mousedown 1 mousemove $((cx + 20)) $((cy + 20)) mousemove $((cx + 40)) $((cy + 40)) mouseup 1
before=$(count_lines A "button 1")
xdotool click 1
wait_until "$WAIT" is_more A "button 1" "$before" || fail "disarmed clicks do not reach the window"
[ "$(frame_of "$A")" = "$ax $ay $aw $ah" ] || fail "a disarmed drag moved the window to $(frame_of "$A")"

# Right click minimizes; the reopen letter (C) restores and activates it.
arm A
xdotool click 3
wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$A" 1 0.2 || fail "right click did not minimize"
xdotool key c
wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$A" 0 0.2 || fail "C did not reopen the window"
"$E2E_TOOL" wait-active "$A" "$WAIT" || fail "the reopened window is not active"
disarm A

# A window killed in the middle of a drag: no crash, no X error, and the next command works.
start_client B 600 300 300 200
B_PID=$CLIENT_PID
arm B
xdotool mousemove 700 350 mousedown 1 mousemove 710 360 mousemove 720 370
kill "$B_PID"
for i in 1 2 3 4 5 6; do xdotool mousemove $((720 + i * 5)) 370; done
xdotool mouseup 1
disarm A
"$E2E_TOOL" wait-active "$A" "$WAIT" || fail "A did not become active after B vanished"
arm A
xdotool key Left
expect_frame "$A" 0 0 640 800 "Left after a window vanished mid-drag"
disarm A
kill -0 "$TARNO_PID" || fail "TARNO died when a window vanished"

# The window manager restarted while TARNO runs.
kill "$WM_PID"
wait_until "$WAIT" bash -c "! kill -0 $WM_PID 2>/dev/null" || fail "openbox did not stop"
start_wm openbox
"$E2E_TOOL" wait-active "$A" 1 || xdotool windowactivate "$A" 2>/dev/null || true
wait_until "$WAIT" "$E2E_TOOL" wait-active "$A" 0.2 || fail "A is not active under the new window manager"
arm A
xdotool key Right
expect_frame "$A" 640 0 640 800 "Right after the window manager restarted"
disarm A
kill -0 "$TARNO_PID" || fail "TARNO died when the window manager restarted"
if grep -v -e "no system tray" "$WORK/tarno.err" | grep -q .; then
    fail "TARNO said on standard error: $(cat "$WORK/tarno.err")"
fi
echo "windows: ok"
