#!/usr/bin/env bash
# Faults of the desktop around a running TARNO: what it depends on goes away mid-way.
#
#   faults.sh CASE
#     wm-restart     the window manager killed and started again: the next snap works
#     server-killed  the X server killed while TARNO is idle, armed, or in a drag: TARNO ends soon,
#                    with status 1 and one line on standard error
#     window-gone    the focused window destroyed in the middle of a drag and of snaps: no crash, no
#                    X error printed, the next snap on another window works
#     settings-kill  TARNO killed (SIGKILL) at moments spread over its settings writes: the settings
#                    file is always one whole version, the old one or one TARNO wrote
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

case=${1:?usage: faults.sh CASE}


# snap_works NAME WINDOW: Left, then Right, on that window.
snap_works() {
    activate "$2" || fail "$1 could not be activated"
    arm "$1"
    xdotool key Left
    expect_frame "$2" 0 0 640 800 "Left ($3)"
    xdotool key Right
    expect_frame "$2" 640 0 640 800 "Right ($3)"
    disarm "$1"
}

case "$case" in
wm-restart)
    xvfb_openbox_window_and_tarno
    snap_works A "$A" "before the window manager went"
    for signal in KILL TERM; do
        kill "-$signal" -- "-$WM_PID"
        wait_until "$WAIT" bash -c "! kill -0 -- -$WM_PID 2>/dev/null" || fail "openbox did not stop"
        start_wm openbox
        snap_works A "$A" "after the window manager was stopped by $signal and started again"
    done
    ;;
server-killed)
    # Each state on a server of its own; the keys held are let go with the server.
    for state in idle armed drag; do
        start_xvfb 1280x800
        start_wm openbox
        start_client "A-$state" 100 100 400 300
        write_seed_settings "$WORK/config"
        start_tarno "tarno-$state"
        case "$state" in
        armed) arm "A-$state" ;;
        drag) arm "A-$state" && xdotool mousemove 300 250 mousedown 1 mousemove 310 255 mousemove 320 260 ;;
        esac
        # A write to the dead server may raise SIGPIPE before the connection reports it: that must
        # not end TARNO unheard (it would end with status 141 below).
        kill -PIPE "$TARNO_PID"
        # What it says from now on: the file is still open for writing, so it is read past its end.
        said_before=$(stat -c %s "$WORK/tarno-$state.err")
        kill -KILL "$X_SERVER_PID"
        wait "$X_SERVER_PID" 2>/dev/null || true
        wait_until "$WAIT" tarno_gone || fail "$state: TARNO still runs after its X server went"
        status=0
        wait "$TARNO_PID" || status=$?
        [ "$status" -eq 1 ] || fail "$state: TARNO ended with status $status after its X server went"
        said=$(tail -c +$((said_before + 1)) "$WORK/tarno-$state.err")
        if [ "$(printf '%s\n' "$said" | wc -l)" -ne 1 ] || [[ "$said" != "tarno: "* ]]; then
            fail "$state: after its X server went TARNO said: $said"
        fi
        stop_remembered
    done
    ;;
window-gone)
    xvfb_openbox_window_and_tarno
    # Mid-drag: the window's client goes while the pointer moves on.
    start_client B 600 300 300 200
    arm B
    xdotool mousemove 700 350 mousedown 1 mousemove 710 360 mousemove 720 370
    kill "$CLIENT_PID"
    for i in 1 2 3 4 5 6; do xdotool mousemove $((720 + i * 5)) 370; done
    xdotool mouseup 1
    disarm A
    snap_works A "$A" "after a window vanished mid-drag"
    # Mid-snap: the key press and the window's end meet, one way and the other.
    for order in key-first kill-first; do
        start_client "C-$order" 600 300 300 200
        arm "C-$order"
        if [ "$order" = key-first ]; then
            xdotool key Left && kill -KILL "$CLIENT_PID"
        else
            kill -KILL "$CLIENT_PID" && xdotool key Left key Right
        fi
        disarm A
        snap_works A "$A" "after a window vanished mid-snap ($order)"
    done
    ;;
settings-kill)
    start_xvfb 1280x800
    start_wm openbox
    start_client A 100 100 400 300
    settings="$WORK/config/tarno/settings.json"
    mkdir -p "$WORK/home" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    # whole_version: the file is the old one byte for byte, or a JSON object that kept every key of
    # the old one (TARNO rewrites all it holds on each change).
    whole_version() {
        [ -e "$settings" ] || { [ ! -e "$WORK/old.json" ] && return 0; }
        cmp -s "$settings" "$WORK/old.json" && return 0
        python3 - "$settings" "$WORK/old.json" <<'PY'
import json, os, sys
new = json.load(open(sys.argv[1]))
old = json.load(open(sys.argv[2])) if os.path.exists(sys.argv[2]) else {}
sys.exit(0 if isinstance(new, dict) and set(old) <= set(new) else 1)
PY
    }
    # kill_after_change DELAY: kills TARNO DELAY seconds after the settings file first differs from
    # the old one (or DELAY seconds after it started when DELAY starts with "+", whatever it wrote by then).
    kill_after_change() {
        python3 - "$TARNO_PID" "$settings" "$WORK/old.json" "$1" <<'PY'
import os, signal, sys, time
pid, path, old_path, delay = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
def read(p):
    try:
        with open(p, "rb") as f:
            return f.read()
    except OSError:
        return None
old = read(old_path)
if not delay.startswith("+"):
    deadline = time.monotonic() + 30
    while read(path) == old and time.monotonic() < deadline:
        time.sleep(0.0005)
time.sleep(float(delay.lstrip("+")))
os.kill(pid, signal.SIGKILL)
PY
    }
    # A first start (every setting written one after another), from no file and from an old one
    # of a first start that never finished, with a key of a later version; killed as it starts,
    # before any write, early in start-up, and at moments spread over the writes.
    kept=0 rewritten=0
    for old in none unfinished; do
        for delay in now +0.05 0 0.001 0.003 0.008 0.02; do
            rm -rf "$WORK/config" "$WORK/old.json"
            mkdir -p "$WORK/config/tarno"
            if [ "$old" = unfinished ]; then
                echo '{"isNotFirstTime": false, "activationKeys": [58, 59], "aLaterKey": [1, 2]}' >"$WORK/old.json"
                cp "$WORK/old.json" "$settings"
            fi
            HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" "$TARNO" \
                >"$WORK/tarno.out" 2>"$WORK/tarno.err" &
            TARNO_PID=$!
            if [ "$delay" = now ]; then
                kill -KILL "$TARNO_PID"
            else
                kill_after_change "$delay" || fail "TARNO could not be killed ${delay}s after its first write"
            fi
            wait "$TARNO_PID" 2>/dev/null || true
            whole_version || fail "killed ${delay}s after its first write (old file: $old), the settings read: $(cat "$settings")"
            if cmp -s "$settings" "$WORK/old.json" || [ ! -e "$settings" ]; then
                kept=$((kept + 1))
            else
                rewritten=$((rewritten + 1))
            fi
        done
    done
    # The kills fell both before and after writes, or the cases tested less than they say.
    echo "$kept kills left the old file, $rewritten a version TARNO wrote"
    if [ "$kept" -eq 0 ] || [ "$rewritten" -eq 0 ]; then
        fail "every kill fell on the same side of the writes ($kept left the old file, $rewritten a new one)"
    fi
    left=$(find "$WORK/config/tarno" -name 'settings.json?*' | wc -l)
    [ "$left" -eq 0 ] || echo "note: $left temporary file(s) left beside the settings by the last kill"
    # After it all, a start that runs to its end still reads and writes the file.
    start_tarno
    wait_until "$WAIT" grep -qs isNotFirstTime "$settings" || fail "the last start wrote no settings"
    ;;
*) fail "unknown case $case" ;;
esac
[ -z "$TARNO_PID" ] || tarno_gone || no_complaints
echo "faults $case: ok"
