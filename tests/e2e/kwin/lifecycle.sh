#!/usr/bin/env bash
# TARNO and its KWin agent over their lives, on one KWin: the agent loaded again while TARNO runs,
# TARNO killed and stopped while it holds the mouse, quit by T, and an agent of another version.
# Whatever happens to TARNO, the window gets its keys and clicks back.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_kwin
open_window A 400 300
A=$WINDOW
start_tarno
snap_left_then_right() {
    arm
    tap Left
    expect_frame "$A" 0 0 640 800 "$1: Left"
    key_pause
    tap Right
    expect_frame "$A" 640 0 640 800 "$1: Right"
    key_pause
    disarm
}
desktop=$(current_desktop)
snap_left_then_right "at start"
# KWin 6 has Plasma's stock Meta+Ctrl+arrows (one desktop over): while TARNO runs they are its own.
[ "$(current_desktop)" = "$desktop" ] || fail "KWin switched desktops on TARNO's Meta+Ctrl+Left and Right"

# One TARNO per session: a second launch asks the first to open Preferences and ends (status 1).
set +e
XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=offscreen timeout "$WAIT" "$TARNO" \
    >"$WORK/second.out" 2>"$WORK/second.err"
second=$?
set -e
[ "$second" -eq 1 ] || fail "a second TARNO ended with status $second: $(cat "$WORK/second.err")"
grep -q "another TARNO runs" "$WORK/second.err" || fail "the second TARNO did not say why it ended"
kill -0 "$TARNO_PID" || fail "the first TARNO ended"

# The agent loaded again while TARNO runs (as KWin's script settings do): it meets TARNO again.
script=$(tr '\0' '\n' </proc/"$TARNO_PID"/cmdline | head -1)
script=$(dirname "$script")/../agents/kwin/script/tarno/contents/code/main.js
# A stranger's Hello, after the agent's and while the agent is away, is refused: only KWin's own
# connection becomes the agent.
strangers_hello() {
    local said version
    version=$(sed -n 's/^const TarnoVersion = \([0-9]*\);/\1/p' "$script")
    if said=$(gdbus call --session -d io.github.tarno.Tarno -o /io/github/tarno/Agent \
        -m io.github.tarno.Agent1.Hello evil "$version" '{}' 2>&1); then
        fail "a stranger's Hello was answered: $said"
    fi
    grep -q AccessDenied <<<"$said" || fail "a stranger's Hello got: $said"
}
strangers_hello
grep -q "which is not the compositor's own connection" "$WORK/tarno.err" || fail "TARNO said nothing of the stranger"
gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript tarno >/dev/null
strangers_hello
id=$(gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript "$script" tarno | grep -oE -- '-?[0-9]+')
# KWin 6 serves the script at /Scripting/ScriptN, KWin 5 at /N.
gdbus call --session -d org.kde.KWin -o "/Scripting/Script$id" -m org.kde.kwin.Script.run >/dev/null 2>&1 ||
    gdbus call --session -d org.kde.KWin -o "/$id" -m org.kde.kwin.Script.run >/dev/null
# The old agent's shortcuts went with it: a snap that works is the new agent's, once it met TARNO.
snaps_left() { arm && tap Left && disarm && key_pause && frame_is "$A" 0 0 640 800; }
wait_until "$WAIT" snaps_left || fail "the agent loaded again does not snap"
snap_left_then_right "after the agent was loaded again"

# input_back WHAT: the window gets a click and a bound key's press again, TARNO or not (D: a stock
# Plasma gives Meta+Ctrl and the arrows back to KWin's own desktop switch).
presses() { grep -c -x -E "$1" "$WORK/A.log" || true; }
input_back() {
    local clicks keys started=$SECONDS
    clicks=$(presses "button $BUTTON_LEFT 1")
    keys=$(presses "key ${KEY[d]} 1")
    send "button $BUTTON_LEFT 0"
    disarm
    read -r x y _ _ < <(frame_of "$A")
    send "move $((x + 20)) $((y + 20))"
    wait_until "$WAIT" click_reaches "$clicks" || fail "$1: the window gets no click"
    wait_until "$WAIT" key_reaches "$keys" || fail "$1: the window gets no Meta+Ctrl+D"
    echo "$1: input back after $((SECONDS - started)) s"
}
click_reaches() { click "$BUTTON_LEFT" && [ "$(presses "button $BUTTON_LEFT 1")" -gt "$1" ]; }
key_reaches() { arm && tap d && disarm && [ "$(presses "key ${KEY[d]} 1")" -gt "$1" ]; }
hold_mouse() {
    read -r x y _ _ < <(frame_of "$A")
    send "move $((x + 50)) $((y + 50))"
    arm
    send "button $BUTTON_LEFT 1"
}

# Stopped past the script's limit (6.5 s without an answer): the script unloads itself; TARNO,
# running again, notices, says so once and loads it again.
arm
tap Left
disarm
expect_frame "$A" 0 0 640 800 "Left before TARNO is stopped"
kill -STOP "$TARNO_PID"
script_unloaded() {
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.isScriptLoaded tarno | grep -q false
}
wait_until 20 script_unloaded || fail "the script did not give a stopped TARNO up"
kill -CONT "$TARNO_PID"
started=$SECONDS
snaps_right() { arm && tap d && disarm && key_pause && frame_is "$A" 640 0 640 800; }
wait_until "$WAIT" snaps_right || fail "TARNO running again after its script gave it up does not snap"
echo "stopped past the script's limit: snapping again after $((SECONDS - started)) s"
said=$(grep -c "TARNO loads it again" "$WORK/tarno.err" || true)
[ "$said" -eq 1 ] || fail "TARNO said $said times that it loads its script again: $(cat "$WORK/tarno.err")"

if effect_built; then
    # Stopped while it holds the mouse: the effect lets go once TARNO answers nothing for 1.5 s,
    # and quick chord clicks reach the window from then on, long before the script gives TARNO up
    # (6.5 s): the script is still loaded when they do.
    hold_mouse
    kill -STOP "$TARNO_PID"
    clicks=$(presses "button $BUTTON_LEFT 1")
    send "button $BUTTON_LEFT 0"
    wait_until "$WAIT" click_reaches "$clicks" || fail "a stopped TARNO kept the chord's clicks"
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.isScriptLoaded tarno | grep -q true ||
        fail "the chord's clicks came back only once the script gave a stopped TARNO up"
    disarm
    kill -CONT "$TARNO_PID"
    # Going on, TARNO has its chord again.
    drags() {
        read -r x y _ _ < <(frame_of "$A")
        arm
        send "move $((x + 50)) $((y + 50))" "button $BUTTON_LEFT 1" "move $((x + 60)) $((y + 50))" "move $((x + 70)) $((y + 50))"
        send "button $BUTTON_LEFT 0"
        disarm
        [ "$(frame_of "$A" | cut -d' ' -f1)" != "$x" ]
    }
    wait_until "$WAIT" drags || fail "TARNO going on does not drag"
    # Killed while it holds the mouse.
    hold_mouse
fi
kill -KILL "$TARNO_PID"
input_back "TARNO killed"

# Quit by T: TARNO ends, and its keys reach applications again.
start_tarno tarno2
wait_for_chord
arm
tap t
disarm
wait_until "$WAIT" tarno_gone || fail "T did not quit TARNO"
wait "$TARNO_PID" || fail "TARNO quit by T with status $?"
input_back "TARNO quit"
# And KWin's own Meta+Ctrl+Right switches desktops again once TARNO is gone.
if [ "$(kwin_major)" -ge 6 ]; then
    desktop=$(current_desktop)
    desktop_switched() { [ "$(current_desktop)" != "$desktop" ]; }
    arm
    tap Right
    disarm
    wait_until "$WAIT" desktop_switched || fail "KWin's own Meta+Ctrl+Right did not come back when TARNO quit"
    arm
    tap Left
    disarm
fi

# An agent of another version: one line that says what to do, and no agent met.
sed 's/^const TarnoVersion = [0-9]*;/const TarnoVersion = 99;/' "$script" >"$WORK/other-version.js"
TARNO_KWIN_SCRIPT="$WORK/other-version.js" launch_tarno tarno3
wait_until "$WAIT" grep -qs "version 99" "$WORK/tarno3.err" || fail "TARNO said nothing of the agent's version"
grep -q "met KWin" "$WORK/tarno3.err" && fail "TARNO met an agent of another version"
[ "$(grep -c "version 99" "$WORK/tarno3.err")" -eq 1 ] || fail "the version line was said more than once"
echo PASS
