# shellcheck shell=bash
# Shared steps of the end-to-end tests: a private X server, a window manager, the test's own
# windows and TARNO, real input through XTEST, geometry read back from the X server.
# Every wait is a bounded poll; nothing sleeps in the hope that something happened.
#
# Needs: TARNO (the program), E2E_TOOL (tests/e2e/e2e_tool). Set KEEP=1 to keep the work folder.

set -euo pipefail

: "${TARNO:?TARNO must name the tarno program}"
: "${E2E_TOOL:?E2E_TOOL must name the e2e tool}"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarno-e2e.XXXXXX")
PIDS=()
TARNO_PID=
WAIT=${E2E_WAIT:-20}  # seconds any one condition may take on a loaded machine

cleanup() {
    local status=$?
    local i
    # Last started, first stopped; whatever does not stop on being asked (fluxbox, when its server
    # is gone) is killed.
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        kill "${PIDS[i]}" 2>/dev/null || continue
        poll 3 gone "${PIDS[i]}" || kill -9 "${PIDS[i]}" 2>/dev/null || true
        wait "${PIDS[i]}" 2>/dev/null || true
    done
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

# poll SECONDS COMMAND...: runs COMMAND until it succeeds; false after SECONDS.
poll() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# start_server NAME ARGS...: an X server on a free display number of its own, far from the ones
# people use, so that tests may run side by side. Sets DISPLAY.
start_server() {
    local name=$1 number pid
    shift
    for _ in 1 2 3 4 5 6 7 8; do
        number=$((300 + RANDOM % 600))
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
        # -noreset: the server must not reset (and refuse clients) each time its last client leaves.
        "$name" ":$number" "$@" -noreset -nolisten tcp >"$WORK/$name.log" 2>&1 &
        pid=$!
        PIDS+=("$pid")
        # Ours once the lock names our server and the display answers.
        if poll "$WAIT" server_ready "$number" "$pid"; then
            export DISPLAY=":$number"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
    done
    fail "$name did not start"
}
server_ready() {
    kill -0 "$2" 2>/dev/null || return 1
    [ "$(tr -d " " 2>/dev/null <"/tmp/.X$1-lock")" = "$2" ] || return 1
    DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

start_xvfb() { start_server Xvfb -screen 0 "${1:-1280x800}x24"; }

# Two heads side by side inside the running Xvfb, through Xinerama (Xvfb alone shows one monitor).
start_xephyr_two_heads() { start_server Xephyr +xinerama -screen "$1" -screen "$2" -ac; }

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
    PIDS+=("$WM_PID")
    wm_ready || fail "$wm did not start"
}

# start_client NAME [X Y W H] [--no-pid]: opens one of the test's windows and waits until it is
# mapped and active. Sets CLIENT (its window id) and CLIENT_PID; its log is $WORK/NAME.log.
start_client() {
    local name=$1
    shift
    "$E2E_TOOL" window "$name" "$WORK/$name.log" "$@" &
    CLIENT_PID=$!
    PIDS+=("$CLIENT_PID")
    poll "$WAIT" grep -qs '^window ' "$WORK/$name.log" || fail "window $name did not open"
    CLIENT=$(awk '/^window /{print $2; exit}' "$WORK/$name.log")
    poll "$WAIT" "$E2E_TOOL" wait-active "$CLIENT" 0.2 || fail "window $name did not become active"
    # The window manager has framed it once its frame extents are set.
    poll "$WAIT" frame_known "$CLIENT" || fail "window $name got no frame"
}

frame_known() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# start_tarno [NAME]: TARNO with a private home; its output goes to $WORK/NAME.out and .err.
start_tarno() {
    local name=${1:-tarno}
    mkdir -p "$WORK/home" "$WORK/config" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" "$TARNO" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    TARNO_PID=$!
    PIDS+=("$TARNO_PID")
    poll "$WAIT" grep -qE '^(Opened for First Time!|\[.*\])$' "$WORK/$name.out" ||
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
    poll "$WAIT" is_more "$name" grab "$before" || fail "arming took no grab"
}
is_more() { [ "$(count_lines "$1" "$2")" -gt "$3" ]; }

# disarm NAME: releases the keys and waits until the focus came back to NAME's window.
disarm() {
    local name=$1 before
    before=$(count_lines "$name" ungrab)
    xdotool keyup ctrl
    xdotool keyup super
    poll "$WAIT" is_more "$name" ungrab "$before" || fail "disarming released no grab"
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

# seed_settings: the settings of an earlier run, so TARNO starts as on any later day (no Welcome
# window, whose being open keeps drags from moving windows).
seed_settings() {
    mkdir -p "$WORK/config/tarno"
    cat >"$WORK/config/tarno/settings.json" <<'JSON'
{"LoadsOnStartup": false, "activationKeys": [55, 59], "centeringEnabled": true, "deminimizeButton": 8,
 "isNotFirstTime": true, "maximizingEnabled": true}
JSON
}

# start_check: the seam-level checker, fed through a pipe; its answers go to $WORK/check.out.
start_check() {
    mkfifo "$WORK/check.in"
    # Appending, so that a test may empty the file between steps.
    "$X11_CHECK" <"$WORK/check.in" >>"$WORK/check.out" 2>"$WORK/check.err" &
    CHECK_PID=$!
    PIDS+=("$CHECK_PID")
    exec 7>"$WORK/check.in"
}
check_send() { echo "$*" >&7; }
# check_expect REGEX [WHAT]: waits until the checker has written a line matching REGEX.
check_expect() {
    poll "$WAIT" grep -q -x -E "$1" "$WORK/check.out" ||
        fail "${2:-the checker} did not say \"$1\"; it said: $(tr '\n' '|' <"$WORK/check.out")"
}
# check_ask COMMAND: sends one command and prints the line it answered.
check_ask() {
    local before
    before=$(wc -l <"$WORK/check.out")
    check_send "$@"
    poll "$WAIT" more_lines "$WORK/check.out" "$before" || fail "the checker did not answer $*"
    sed -n "$((before + 1))p" "$WORK/check.out"
}
more_lines() { [ "$(wc -l <"$1")" -gt "$2" ]; }
# count_in FILE LINE: how many lines of FILE are exactly LINE.
count_in() { grep -c -x -F "$2" "$1" 2>/dev/null || true; }
count_is() { [ "$(count_in "$1" "$2")" -eq "$3" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
