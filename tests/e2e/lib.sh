# shellcheck shell=bash
# Shared steps of the end-to-end tests: a private X server, a window manager, the test's own
# windows and TARNO, real input through XTEST, geometry read back from the X server.
# Every wait is a bounded poll; nothing sleeps in the hope that something happened.
#
# Needs: TARNO (the program), E2E_TOOL (tests/e2e/e2e_tool). Set KEEP=1 to keep the work folder.

set -euo pipefail

: "${TARNO:?TARNO must name the tarno program}"
: "${E2E_TOOL:?E2E_TOOL must name the e2e tool}"

# shellcheck source=tools/lib/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xsession.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarno-e2e.XXXXXX")
# shellcheck disable=SC2034 # read by xsession.sh
XS_LOGS=$WORK
TARNO_PID=
WAIT=${E2E_WAIT:-20}  # seconds any one condition may take on a loaded machine

cleanup() {
    local status=$?
    stop_remembered
    if [ "$status" -ne 0 ] || [ -n "${KEEP:-}" ]; then
        echo "work folder: $WORK" >&2
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/tarno*.out "$WORK"/tarno*.err; do
        [ -f "$f" ] || continue
        echo "--- $(basename "$f") (last lines)" >&2
        tail -n 20 "$f" >&2
    done
    exit 1
}

wm_runs() { "$E2E_TOOL" wm 0.1; }
wm_ready() { "$E2E_TOOL" wm-ready "$WAIT"; }

start_wm() {
    local wm=${1:-openbox}
    case "$wm" in
    openbox) openbox --sm-disable >"$WORK/wm.log" 2>&1 & ;;
    fluxbox)
        # A quiet fluxbox: no wallpaper (whose failure pops up a message window), focus by click.
        mkdir -p "$WORK/home/.fluxbox"
        echo "background: none" >"$WORK/home/.fluxbox/overlay"
        printf '%s\n' "session.screen0.focusModel: ClickFocus" "session.screen0.toolbar.visible: false" \
            "session.screen0.rootCommand: true" >"$WORK/home/.fluxbox/init"
        HOME="$WORK/home" fluxbox >"$WORK/wm.log" 2>&1 &
        ;;
    *) fail "unknown window manager $wm" ;;
    esac
    WM_PID=$!
    remember "$WM_PID"
    wm_ready || fail "$wm did not start"
}

# start_client NAME [X Y W H] [--no-pid]: opens one of the test's windows and waits until it is
# mapped and active. Sets CLIENT (its window id) and CLIENT_PID; its log is $WORK/NAME.log.
start_client() {
    local name=$1
    shift
    "$E2E_TOOL" window "$name" "$WORK/$name.log" "$@" &
    CLIENT_PID=$!
    remember "$CLIENT_PID"
    wait_until "$WAIT" grep -qs '^window ' "$WORK/$name.log" || fail "window $name did not open"
    CLIENT=$(awk '/^window /{print $2; exit}' "$WORK/$name.log")
    wait_until "$WAIT" "$E2E_TOOL" wait-active "$CLIENT" 0.2 || fail "window $name did not become active"
    # The window manager has framed it once its frame extents are set.
    wait_until "$WAIT" frame_known "$CLIENT" || fail "window $name got no frame"
}

frame_known() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# start_tarno [NAME]: TARNO with a private home; its output goes to $WORK/NAME.out and .err.
# shellcheck disable=SC2120 # the name is optional
start_tarno() {
    local name=${1:-tarno}
    mkdir -p "$WORK/home" "$WORK/config" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" "$TARNO" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    TARNO_PID=$!
    remember "$TARNO_PID"
    wait_until "$WAIT" grep -qE '^(Opened for First Time!|\[.*\])$' "$WORK/$name.out" ||
        fail "TARNO did not start"
}

tarno_gone() { ! kill -0 "$TARNO_PID" 2>/dev/null; }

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

# The eight positions on one screen of SW x SH, by arrows and by letters, as halves and quarters.
# check_positions NAME WINDOW SW SH (armed).
check_positions() {
    local name=$1 window=$2 sw=$3 sh=$4
    local hw=$((sw / 2)) hh=$((sh / 2))
    local cases=(
        "Left|0 0 $hw $sh" "Right|$hw 0 $hw $sh" "Up|0 0 $sw $hh" "Down|0 $hh $sw $hh"
        "Left+Up|0 0 $hw $hh" "Right+Up|$hw 0 $hw $hh" "Left+Down|0 $hh $hw $hh" "Right+Down|$hw $hh $hw $hh"
        "a|0 0 $hw $sh" "d|$hw 0 $hw $sh" "w|0 0 $sw $hh" "s|0 $hh $sw $hh"
        "a+w|0 0 $hw $hh" "w+d|$hw 0 $hw $hh" "a+s|0 $hh $hw $hh" "s+d|$hw $hh $hw $hh"
    )
    local c keys
    for c in "${cases[@]}"; do
        keys=${c%%|*}
        xdotool key "$keys"
        # shellcheck disable=SC2086
        expect_frame "$window" ${c#*|} "$keys"
    done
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
more_lines() { [ "$(wc -l <"$1")" -gt "$2" ]; }
# count_in FILE LINE: how many lines of FILE are exactly LINE.
count_in() { grep -c -x -F "$2" "$1" 2>/dev/null || true; }
count_is() { [ "$(count_in "$1" "$2")" -eq "$3" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
