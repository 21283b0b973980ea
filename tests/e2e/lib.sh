# shellcheck shell=bash
# Shared steps of the end-to-end tests: a private X server, a window manager, the test's own
# windows and TARNO, real input through XTEST, geometry read back from the X server.
# Every wait is a bounded poll; nothing sleeps in the hope that something happened.
#
# Needs: TARNO (the program), E2E_TOOL (tests/e2e/e2e_tool). The work folder, its end, fail and
# skip are tests/harness.sh's (KEEP=1 keeps the folder).
# SPDX-License-Identifier: MIT

# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-e2e source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

: "${TARNO:?TARNO must name the tarno program}"
: "${E2E_TOOL:?E2E_TOOL must name the e2e tool}"

# shellcheck disable=SC2034 # read by xsession.sh
XS_LOGS=$WORK
TARNO_PID=
# TARNO writes its debug lines into a file only when asked; the tests read them.
export TARNO_DEBUG_LINES=1

wm_runs() { "$E2E_TOOL" wm 0.1; }
wm_ready() { "$E2E_TOOL" wm-ready "$WAIT"; }

# start_wm [NAME]: a window manager (openbox by default) in a process group of its own, with a
# private home and configuration; the ones that want a session bus get a private one inside that
# group, so that stopping the group stops the bus and all it started. Sets WM_PID (the group).
start_wm() {
    local wm=${1:-openbox} command
    mkdir -p "$WORK/home" "$WORK/wm-config" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    case "$wm" in
    openbox) command=(openbox --sm-disable) ;;
    fluxbox)
        # A quiet fluxbox: no wallpaper (whose failure pops up a message window), focus by click.
        mkdir -p "$WORK/home/.fluxbox"
        echo "background: none" >"$WORK/home/.fluxbox/overlay"
        printf '%s\n' "session.screen0.focusModel: ClickFocus" "session.screen0.toolbar.visible: false" \
            "session.screen0.rootCommand: true" >"$WORK/home/.fluxbox/init"
        command=(fluxbox)
        ;;
    pekwm) command=(pekwm) ;;
    icewm) command=(icewm) ;;
    xfwm4) command=(dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
    xfwm4-composited) command=(dbus-run-session -- xfwm4 --compositor=on --sm-client-disable) ;;
    mutter) command=(dbus-run-session -- mutter --x11 --replace --sm-disable) ;;
    i3)
        # A tiling window manager that cannot iconify; no bar, nothing started with it.
        printf '%s\n' "font pango:monospace 8" "focus_follows_mouse no" >"$WORK/wm-config/i3.config"
        command=(i3 -c "$WORK/wm-config/i3.config")
        ;;
    herbstluftwm)
        # Every client floating, so that windows keep the frames they are given; nothing else started.
        mkdir -p "$WORK/wm-config/herbstluftwm"
        printf '%s\n' '#!/bin/sh' 'herbstclient floating on' 'herbstclient rule focus=on' 'herbstclient rule floating=on' \
            'herbstclient set focus_follows_mouse 0' >"$WORK/wm-config/herbstluftwm/autostart"
        chmod +x "$WORK/wm-config/herbstluftwm/autostart"
        command=(herbstluftwm --autostart "$WORK/wm-config/herbstluftwm/autostart")
        ;;
    *) fail "unknown window manager $wm" ;;
    esac
    # Settings in memory and no accessibility bus: nothing outlives the window manager's group.
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/wm-config" XDG_RUNTIME_DIR="$WORK/runtime" \
        GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 spawn_group "$WORK/wm.log" "${command[@]}"
    WM_PID=$SPAWNED_PID
    wm_ready || fail "$wm did not start: $(tail -n 5 "$WORK/wm.log")"
}

# stop_wm: stops the window manager and all it started.
stop_wm() {
    kill -- "-$WM_PID" 2>/dev/null || true
    wait_until "$WAIT" bash -c "! kill -0 -- -$WM_PID 2>/dev/null" || fail "the window manager did not stop"
}

# start_client NAME [X Y W H] [--no-pid]: opens one of the test's windows and waits until it is
# mapped, framed and active. Sets CLIENT (its window id) and CLIENT_PID; its log is $WORK/NAME.log.
start_client() {
    local name=$1
    shift
    "$E2E_TOOL" window "$name" "$WORK/$name.log" "$@" &
    client_opened "$name" $!
}

# start_csd_client NAME [X Y W H]: the same with a GTK window that draws its own decorations (and,
# where the screen is composited, its shadow); X Y W H are what is seen. Skips the test (status 77)
# where that window was not built.
start_csd_client() {
    local name=$1
    shift
    [ -n "${CSD_WINDOW:-}" ] || skip "the GTK test window was not built (no gtk+-3.0 development files)"
    NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory "$CSD_WINDOW" "$name" "$WORK/$name.log" "$@" 2>"$WORK/$name.err" &
    client_opened "$name" $!
    "$E2E_TOOL" watch-focus "$CLIENT" "$WORK/$name.log" &
    remember $!
    wait_until "$WAIT" grep -qx watching "$WORK/$name.log" || fail "the focus of $name is not watched"
}

# framed_or_mapped_again WINDOW: true once the window manager framed the window. A window manager
# busy with the window mapped just before (pekwm with a panel) may drop the map request and leave
# the window unmapped for good: such a window is mapped again, as its program would.
framed_or_mapped_again() {
    "$E2E_TOOL" framed "$1" && return 0
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsUnMapped' && xdotool windowmap "$1" 2>/dev/null
    return 1
}

client_opened() {
    local name=$1
    CLIENT_PID=$2
    remember "$CLIENT_PID"
    wait_until "$WAIT" grep -qs '^window ' "$WORK/$name.log" || fail "window $name did not open"
    CLIENT=$(awk '/^window /{print $2; exit}' "$WORK/$name.log")
    # The first request gets its time; only a window still unmapped after it is mapped again.
    wait_until 2 "$E2E_TOOL" framed "$CLIENT" || wait_until "$WAIT" framed_or_mapped_again "$CLIENT" ||
        fail "window $name got no frame"
    activate "$CLIENT" || fail "window $name did not become active"
}

# activate WINDOW: waits until the window is active, asking the window manager for it where it
# does not give a new window the focus by itself soon (mutter, on a loaded machine).
activate() {
    "$E2E_TOOL" wait-active "$1" 2 && return 0
    wait_until "$WAIT" activate_once "$1"
}
activate_once() { "$E2E_TOOL" activate "$1" && "$E2E_TOOL" wait-active "$1" 0.5; }

# start_panel EDGE SIZE: a dock of the test's own along EDGE that reserves SIZE pixels there.
# Sets PANEL (its window id) and PANEL_PID.
start_panel() {
    local log="$WORK/panel-$1.log"
    "$E2E_TOOL" panel "$log" "$1" "$2" &
    PANEL_PID=$!
    remember "$PANEL_PID"
    wait_until "$WAIT" grep -qs '^window ' "$log" || fail "the panel did not open"
    PANEL=$(awk '/^window /{print $2; exit}' "$log")
    wait_until "$WAIT" viewable "$PANEL" || fail "the panel was not shown"
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# openbox_window_and_tarno: on the display started last, openbox, window A (sets A) and TARNO on the
# seed settings; the session most tests begin with.
# shellcheck disable=SC2034 # A is read by the test that sources this
openbox_window_and_tarno() {
    start_wm openbox
    start_client A 100 100 400 300
    A=$CLIENT
    write_seed_settings "$WORK/config"
    start_tarno
}

# xvfb_openbox_window_and_tarno: the same on an Xvfb of its own, 1280x800.
xvfb_openbox_window_and_tarno() {
    start_xvfb 1280x800
    openbox_window_and_tarno
}

# start_tarno [NAME]: TARNO with a private home, started and waited for until it has read its
# settings; its output goes to $WORK/NAME.out and .err. launch_tarno [NAME] only starts it.
# shellcheck disable=SC2120 # the name is optional
start_tarno() {
    local name=${1:-tarno}
    launch_tarno "$name"
    wait_until "$WAIT" grep -qsE '^(Opened for First Time!|\[.*\])$' "$WORK/$name.out" ||
        fail "TARNO did not start"
}
# shellcheck disable=SC2120 # the name is optional
launch_tarno() {
    local name=${1:-tarno}
    mkdir -p "$WORK/home" "$WORK/config" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" "$TARNO" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    TARNO_PID=$!
    remember "$TARNO_PID"
}

tarno_gone() { ! kill -0 "$TARNO_PID" 2>/dev/null; }

# synced: waits until TARNO has handled everything the test caused before it (the input it sent,
# the windows it opened) and waits on the window manager for nothing it asked.
synced() {
    "$E2E_TOOL" sync "$WAIT" 2>"$WORK/sync.err" || fail "TARNO's sync: $(cat "$WORK/sync.err")"
}

# count_lines NAME REGEX: how many lines of the window's log match.
count_lines() { grep -c -x -E "$2" "$WORK/$1.log" 2>/dev/null || true; }

# arm NAME: holds Super and Control, and waits until TARNO's grab took the focus from NAME's window.
arm() {
    local name=$1 before
    before=$(count_lines "$name" grab)
    xdotool keydown super
    xdotool keydown ctrl
    wait_until "$WAIT" is_more "$name" grab "$before" || fail "arming took no grab"
}
is_more() { [ "$(count_lines "$1" "$2")" -gt "$3" ]; }

# disarm NAME: releases the keys and waits until the focus came back to NAME's window.
disarm() {
    local name=$1 before
    before=$(count_lines "$name" ungrab)
    xdotool keyup ctrl
    xdotool keyup super
    wait_until "$WAIT" is_more "$name" ungrab "$before" || fail "disarming released no grab"
}

# expect_frame WINDOW X Y W H [WHAT]: waits until the window's frame is that one.
expect_frame() {
    local window=$1 x=$2 y=$3 w=$4 h=$5 what=${6:-frame}
    "$E2E_TOOL" wait-frame "$window" "$x" "$y" "$w" "$h" "$WAIT" 2>"$WORK/frame.err" ||
        fail "$what: $(cat "$WORK/frame.err")"
}

frame_of() { "$E2E_TOOL" frame "$1"; }

# half N, quarter N: the share of N pixels, to the nearest pixel (a half pixel rounds up), as the
# X11 desktop writes frames.
half() { echo $((($1 + 1) / 2)); }
quarter() { echo $((($1 + 2) / 4)); }

# check_positions NAME WINDOW X Y W H (armed): the eight positions, by arrows and by letters, as
# halves and quarters of the free area X Y W H.
check_positions() {
    local name=$1 window=$2 x=$3 y=$4 w=$5 h=$6
    local hw hh
    hw=$(half "$w") hh=$(half "$h")
    local r=$((x + hw)) b=$((y + hh))
    local cases=(
        "Left|$x $y $hw $h" "Right|$r $y $hw $h" "Up|$x $y $w $hh" "Down|$x $b $w $hh"
        "Left+Up|$x $y $hw $hh" "Right+Up|$r $y $hw $hh" "Left+Down|$x $b $hw $hh" "Right+Down|$r $b $hw $hh"
        "a|$x $y $hw $h" "d|$r $y $hw $h" "w|$x $y $w $hh" "s|$x $b $w $hh"
        "a+w|$x $y $hw $hh" "w+d|$r $y $hw $hh" "a+s|$x $b $hw $hh" "s+d|$r $b $hw $hh"
    )
    local c keys
    for c in "${cases[@]}"; do
        keys=${c%%|*}
        xdotool key "$keys"
        # shellcheck disable=SC2086
        expect_frame "$window" ${c#*|} "$keys"
    done
}

# double_click X Y: a left double-click there; the next pair lies further apart than the
# double-click time, so it never continues this one.
double_click() {
    xdotool mousemove "$1" "$2" click --repeat 2 --delay 60 1
    click_gap
}

# click_gap: lets the desktop's double-click time pass (and a tenth of a second more), so that the
# next click starts a count of its own. The one wait on time alone: clicks are counted by it.
click_gap() {
    [ -n "${DOUBLE_CLICK_MS:-}" ] || DOUBLE_CLICK_MS=$("$E2E_TOOL" double-click-time) ||
        fail "the double-click time could not be read"
    sleep "$(((DOUBLE_CLICK_MS + 100) / 1000)).$(printf '%03d' $(((DOUBLE_CLICK_MS + 100) % 1000)))"
}

# held_maximized WINDOW: asks the window manager to maximize the window, and waits until it holds it so.
held_maximized() {
    "$E2E_TOOL" maximize "$1"
    wait_until "$WAIT" maximized "$1" || fail "the window manager did not maximize $1"
}
maximized() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_VERT; }

# drag_follows WINDOW X Y STEPS DX DY (armed): presses the left button at (X, Y) and moves in STEPS
# steps of (DX, DY). The first step only records where the drag starts; after each later one the
# window must have followed the pointer by all the steps since.
drag_follows() {
    local window=$1 x=$2 y=$3 steps=$4 dx=$5 dy=$6 i fx fy fw fh
    read -r fx fy fw fh < <(frame_of "$window")
    xdotool mousemove "$x" "$y" mousedown 1
    for ((i = 1; i <= steps; i++)); do
        x=$((x + dx)) y=$((y + dy))
        xdotool mousemove "$x" "$y"
        [ "$i" -eq 1 ] && continue
        expect_frame "$window" $((fx + (i - 1) * dx)) $((fy + (i - 1) * dy)) "$fw" "$fh" "drag step $i"
    done
    xdotool mouseup 1
}

# minimize_and_reopen WINDOW (armed): a right click minimizes it, C brings it back where it was,
# active.
minimize_and_reopen() {
    local window=$1 before
    before=$(frame_of "$window")
    xdotool click 3
    wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$window" 1 0.2 || fail "right click did not minimize"
    xdotool key c
    wait_until "$WAIT" "$E2E_TOOL" wait-hidden "$window" 0 0.2 || fail "C did not reopen the window"
    "$E2E_TOOL" wait-active "$window" "$WAIT" || fail "the reopened window is not active"
    # shellcheck disable=SC2086
    expect_frame "$window" $before "the reopened window"
}

# no_complaints [PATTERN...]: TARNO said nothing on standard error but that there is no tray (and
# lines matching the PATTERNs).
# shellcheck disable=SC2120 # the patterns are optional
no_complaints() {
    local allowed=(-e "no system tray") pattern
    for pattern in "$@"; do allowed+=(-e "$pattern"); done
    if grep -v "${allowed[@]}" "$WORK/tarno.err" | grep -q .; then
        fail "TARNO said on standard error: $(cat "$WORK/tarno.err")"
    fi
}

# seed_settings: the settings of an earlier run (no Welcome window, whose being open keeps drags
# from moving windows).
seed_settings() { write_seed_settings "$WORK/config"; }

# start_check: the seam-level checker, fed through a pipe; its answers go to $WORK/check.out.
start_check() {
    mkfifo "$WORK/check.in"
    # Appending, so that a test may empty the file between steps.
    "$X11_CHECK" <"$WORK/check.in" >>"$WORK/check.out" 2>"$WORK/check.err" &
    CHECK_PID=$!
    remember "$CHECK_PID"
    exec 7>"$WORK/check.in"
}
check_send() { echo "$*" >&7; }
# check_expect REGEX [WHAT]: waits until the checker has written a line matching REGEX.
check_expect() {
    wait_until "$WAIT" grep -q -x -E "$1" "$WORK/check.out" ||
        fail "${2:-the checker} did not say \"$1\"; it said: $(tr '\n' '|' <"$WORK/check.out")"
}
# check_ask COMMAND: sends one command and prints the line it answered.
check_ask() {
    local before
    before=$(wc -l <"$WORK/check.out")
    check_send "$@"
    wait_until "$WAIT" more_lines "$WORK/check.out" "$before" || fail "the checker did not answer $*"
    sed -n "$((before + 1))p" "$WORK/check.out"
}
# check_until ANSWER COMMAND...: asks until the checker answers ANSWER. It learns of the desktop's
# changes through events, which may reach it after another client has seen the change.
check_until() {
    local want=$1
    shift
    wait_until "$WAIT" check_answers "$want" "$@"
}
check_answers() {
    local want=$1
    shift
    [ "$(check_ask "$@")" = "$want" ]
}
more_lines() { [ "$(wc -l <"$1")" -gt "$2" ]; }
# count_in FILE LINE: how many lines of FILE are exactly LINE.
count_in() { grep -c -x -F "$2" "$1" 2>/dev/null || true; }
count_is() { [ "$(count_in "$1" "$2")" -eq "$3" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
