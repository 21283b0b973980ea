# shellcheck shell=bash
# Shared steps of the KWin end-to-end tests: a headless KWin on a private session bus with private
# home and XDG folders, the tests' own Wayland windows and fake input (kwin_tool), frames read back
# from KWin itself (getWindowInfo), and TARNO. Every wait is a bounded poll.
#
#   start_kwin [OUTPUTS]        KWin with OUTPUTS virtual outputs of 1280x800 side by side (1 if
#                               not given) and Plasma's stock shortcuts (see there), at the scales
#                               KWIN_SCALES ("2", "1,2") where set; exports WAYLAND_DISPLAY and
#                               DBUS_SESSION_BUS_ADDRESS
#   open_window NAME [W H [maximized]]   a test window titled NAME; sets WINDOW (KWin's id of it);
#                               what it receives goes to $WORK/NAME.log
#   start_panel EDGE SIZE       a panel along EDGE of the first output that reserves SIZE pixels
#   send LINE...                fake input lines (see kwin_tool input), each taken before the next
#   frame_of WINDOW             "X Y W H" of the window's frame, as KWin has it
#   expect_frame WINDOW X Y W H [WHAT]   waits until the frame is that one
#   window_info WINDOW KEY      one value of KWin's window information
#   start_tarno [NAME]          TARNO on the seed settings as a Plasma session starts it, waited for
#                               until it met the agent; output in $WORK/NAME.out and .err; on Qt's
#                               offscreen platform, or TARNO_QPA's (wayland: its windows in KWin)
#
# Sets KWIN_PID, the group of KWin and its bus.
# Needs: KWIN_TOOL (tests/e2e/kwin/kwin_tool). Skips (77) where it or kwin_wayland is missing.
# The work folder, its end, fail and skip are tests/harness.sh's (KEEP=1 keeps the folder).
# SPDX-License-Identifier: MIT

# shellcheck disable=SC2034 # read by tests/harness.sh
HARNESS_LOGS=(kwin.log "tarno*.out" "tarno*.err")
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-kwin source "$(dirname "${BASH_SOURCE[0]}")/../../harness.sh"

[ -n "${KWIN_TOOL:-}" ] || skip "the KWin test client was not built (wayland-client or the protocol files missing)"
command -v kwin_wayland >/dev/null || skip "kwin_wayland is not installed"
command -v gdbus >/dev/null || skip "gdbus is not installed"

INPUT_PID=
close_input() { if [ -n "$INPUT_PID" ]; then exec {INPUT_IN}>&-; fi; }
at_exit close_input

# The session's folders, exported before the bus starts so that nothing it starts writes into the
# real home.
mkdir -p "$WORK/home" "$WORK/config" "$WORK/data" "$WORK/cache" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
export XDG_CACHE_HOME="$WORK/cache" XDG_RUNTIME_DIR="$WORK/runtime"
unset DISPLAY WAYLAND_DISPLAY

kwin_ready() {
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && [ -s "$WORK/bus" ] &&
        DBUS_SESSION_BUS_ADDRESS=$(cat "$WORK/bus") gdbus introspect --session -d org.kde.KWin -o /KWin >/dev/null 2>&1
}

# The major version of the KWin installed (5, 6). The installed program carries a file capability
# that these machines' bounding set lacks; a plain copy runs.
kwin_major() {
    [ -x "$WORK/kwin_wayland" ] || cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
    "$WORK/kwin_wayland" --version 2>/dev/null | grep -oE '[0-9]+' | head -1
}

# write_output_scales COUNT SCALES: KWin 6's output settings for COUNT outputs of 1280x800 side by side
# at the scales SCALES ("2", "1,2": one each, the last for the rest); KWin 6 takes --scale only
# from there. Each output's width in the layout is its logical one.
write_output_scales() {
    python3 - "$1" "$2" >"$XDG_CONFIG_HOME/kwinoutputconfig.json" <<'PY'
import json, sys
count, scales = int(sys.argv[1]), [float(s) for s in sys.argv[2].split(",")]
scale = lambda i: scales[min(i, len(scales) - 1)]
# Every key KWin 6 writes there itself: it passes over an entry that lacks one.
outputs = [{"allowSdrSoftwareBrightness": True, "autoRotation": "InTabletMode", "brightness": 1,
            "colorPowerTradeoff": "PreferEfficiency", "colorProfileSource": "sRGB", "connectorName": f"Virtual-{i}",
            "highDynamicRange": False, "iccProfilePath": "",
            "mode": {"width": 1280, "height": 800, "refreshRate": 60000}, "overscan": 0, "rgbRange": "Automatic",
            "scale": scale(i), "sdrBrightness": 200, "sdrGamutWideness": 0, "transform": "Normal",
            "vrrPolicy": "Never", "wideColorGamut": False} for i in range(count)]
x, placed = 0, []
for i in range(count):
    placed.append({"enabled": True, "outputIndex": i, "position": {"x": x, "y": 0}, "priority": i})
    x += round(1280 / scale(i))
print(json.dumps([{"name": "outputs", "data": outputs}, {"name": "setups", "data": [{"lidClosed": False, "outputs": placed}]}]))
PY
}

# shellcheck disable=SC2120 # the count is optional
start_kwin() {
    local outputs=${1:-1}
    # Plasma's own shortcuts as a fresh account has them, among them Meta+Ctrl and the arrows (one
    # desktop over, of two) and Meta+Ctrl+A: while TARNO runs its chord takes those keys, and KWin
    # has them again once it is gone. KWin 5 runs its shortcuts ahead of any effect, so TARNO cannot
    # take them there: its test Plasma has them moved off, as TARNO tells a user to do.
    # KWIN_SHORTCUTS=stock keeps the stock ones on KWin 5 too.
    if [ "$(kwin_major)" -lt 6 ] && [ "${KWIN_SHORTCUTS:-}" != stock ]; then
        cat >"$XDG_CONFIG_HOME/kglobalshortcutsrc" <<'EOF2'
[kwin]
Switch One Desktop to the Left=none,Meta+Ctrl+Left,Switch One Desktop to the Left
Switch One Desktop to the Right=none,Meta+Ctrl+Right,Switch One Desktop to the Right
Switch One Desktop Up=none,Meta+Ctrl+Up,Switch One Desktop Up
Switch One Desktop Down=none,Meta+Ctrl+Down,Switch One Desktop Down
Activate Window Demanding Attention=none,Meta+Ctrl+A,Activate Window Demanding Attention
EOF2
    else
        cat >"$XDG_CONFIG_HOME/kglobalshortcutsrc" <<'EOF2'
[kwin]
Switch One Desktop to the Left=Meta+Ctrl+Left,Meta+Ctrl+Left,Switch One Desktop to the Left
Switch One Desktop to the Right=Meta+Ctrl+Right,Meta+Ctrl+Right,Switch One Desktop to the Right
Switch One Desktop Up=Meta+Ctrl+Up,Meta+Ctrl+Up,Switch One Desktop Up
Switch One Desktop Down=Meta+Ctrl+Down,Meta+Ctrl+Down,Switch One Desktop Down
Window One Desktop to the Left=Meta+Ctrl+Shift+Left,Meta+Ctrl+Shift+Left,Window One Desktop to the Left
Window One Desktop to the Right=Meta+Ctrl+Shift+Right,Meta+Ctrl+Shift+Right,Window One Desktop to the Right
Activate Window Demanding Attention=Meta+Ctrl+A,Meta+Ctrl+A,Activate Window Demanding Attention
Kill Window=Meta+Ctrl+Esc,Meta+Ctrl+Esc,Kill Window
EOF2
    fi
    cat >"$XDG_CONFIG_HOME/kwinrc" <<'EOF2'
[Desktops]
Number=2
Rows=1
EOF2
    kwin_major >/dev/null
    [ -z "${KWIN_SCALES:-}" ] || write_output_scales "$outputs" "$KWIN_SCALES"
    export WAYLAND_DISPLAY=tarno-kwin
    # shellcheck disable=SC2016 # the inner shell expands them
    # KWin finds the agent's effect where the build put it.
    # KWin 6 started headless ends at once with both KDE_SESSION_VERSION=6 and KDE_FULL_SESSION set.
    QT_PLUGIN_PATH="${TARNO_KWIN_PLUGINS:-}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_COMPOSE=Q \
        spawn_group "$WORK/kwin.log" env -u KDE_SESSION_VERSION -u KDE_FULL_SESSION dbus-run-session -- bash -c \
        'echo "$DBUS_SESSION_BUS_ADDRESS" >"$1.tmp" && mv "$1.tmp" "$1" && shift && exec "$@"' _ "$WORK/bus" \
        "$WORK/kwin_wayland" --virtual --width 1280 --height 800 --output-count "$outputs" \
        ${KWIN_SCALES:+--scale "${KWIN_SCALES%%,*}"} --socket "$WAYLAND_DISPLAY" --no-lockscreen --no-kactivities
    export KWIN_PID=$SPAWNED_PID
    wait_until "$WAIT" kwin_ready || fail "KWin did not start"
    DBUS_SESSION_BUS_ADDRESS=$(cat "$WORK/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

open_window() {
    local name=$1 w=${2:-400} h=${3:-300}
    "$KWIN_TOOL" window "$name" "$w" "$h" ${4:+"$4"} >"$WORK/$name.log" 2>"$WORK/$name.err" &
    remember $!
    wait_until "$WAIT" grep -qsx ready "$WORK/$name.log" || fail "window $name did not open: $(cat "$WORK/$name.err")"
    # shellcheck disable=SC2034 # read by the tests
    WINDOW=$("$KWIN_TOOL" find "$name" "$WAIT") || fail "KWin does not list window $name"
}

start_panel() {
    # KWin 6 reserves room only for layer-shell panels (KWin 5 for Plasma's own panel surfaces).
    if [ "$(kwin_major)" -ge 6 ]; then
        GDK_BACKEND=wayland python3 "$(dirname "${BASH_SOURCE[0]}")/layer_panel.py" "$1" "$2" >"$WORK/panel.log" 2>"$WORK/panel.err" &
    else
        "$KWIN_TOOL" panel "$1" "$2" >"$WORK/panel.log" 2>"$WORK/panel.err" &
    fi
    remember $!
    wait_until "$WAIT" grep -qsx ready "$WORK/panel.log" || fail "the panel did not open: $(cat "$WORK/panel.err")"
}

# The fake input goes through one client that stays, so that a key held stays held.
start_input() {
    mkfifo "$WORK/input.in"
    "$KWIN_TOOL" input <"$WORK/input.in" >"$WORK/input.out" 2>"$WORK/input.err" &
    INPUT_PID=$!
    remember "$INPUT_PID"
    exec {INPUT_IN}>"$WORK/input.in"
    INPUT_SENT=0
}
input_taken() { [ "$(grep -c -x ok "$WORK/input.out" 2>/dev/null || true)" -ge "$INPUT_SENT" ]; }
send() {
    [ -n "$INPUT_PID" ] || start_input
    local line
    for line in "$@"; do
        echo "$line" >&"$INPUT_IN"
        INPUT_SENT=$((INPUT_SENT + 1))
        wait_until "$WAIT" input_taken || fail "KWin did not take the input line '$line': $(cat "$WORK/input.err")"
    done
}

# evdev codes of the keys and buttons the tests press.
declare -A KEY=([super]=125 [ctrl]=29 [shift]=42 [alt]=56 [Left]=105 [Right]=106 [Up]=103 [Down]=108
    [a]=30 [s]=31 [d]=32 [w]=17 [c]=46 [e]=18 [q]=16 [t]=20 [x]=45 [z]=44)
# shellcheck disable=SC2034 # read by the tests
BUTTON_LEFT=272 BUTTON_RIGHT=273
press() { send "key ${KEY[$1]} 1"; }
release() { send "key ${KEY[$1]} 0"; }
tap() { press "$1" && release "$1"; }
# KWin announces the release of a bound key also when a second one is pressed while it is held;
# TARNO tells the two apart by time (a press within 30 ms of the release keeps the first held). A
# user's separate strokes lie further apart; the tests' own keep this pause between them.
key_pause() { sleep 0.1; }
# keys A+B...: presses them in order and lets them go in the reverse order.
keys() {
    local names i
    IFS=+ read -r -a names <<<"$1"
    for ((i = 0; i < ${#names[@]}; i++)); do press "${names[i]}"; done
    for ((i = ${#names[@]} - 1; i >= 0; i--)); do release "${names[i]}"; done
}
arm() { press super && press ctrl; }
disarm() { release ctrl && release super; }
click() { send "button $1 1" "button $1 0"; }
# double_click X Y: a left double-click there; the next pair lies further apart than the
# double-click time, so it never continues this one.
double_click() {
    send "move $1 $2"
    click "$BUTTON_LEFT"
    click "$BUTTON_LEFT"
    sleep 0.5
}

# half N, quarter N: the share of N pixels, to the nearest pixel, as TARNO cuts frames.
half() { echo $((($1 + 1) / 2)); }

# check_positions WINDOW X Y W H (armed): the sixteen snap keys, by arrows and by letters, as halves
# and quarters of the free area X Y W H.
check_positions() {
    local window=$1 x=$2 y=$3 w=$4 h=$5
    local hw hh
    hw=$(half "$w") hh=$(half "$h")
    local r=$((x + hw)) b=$((y + hh))
    local cases=(
        "Left|$x $y $hw $h" "Right|$r $y $hw $h" "Up|$x $y $w $hh" "Down|$x $b $w $hh"
        "Left+Up|$x $y $hw $hh" "Right+Up|$r $y $hw $hh" "Left+Down|$x $b $hw $hh" "Right+Down|$r $b $hw $hh"
        "a|$x $y $hw $h" "d|$r $y $hw $h" "w|$x $y $w $hh" "s|$x $b $w $hh"
        "a+w|$x $y $hw $hh" "w+d|$r $y $hw $hh" "a+s|$x $b $hw $hh" "s+d|$r $b $hw $hh"
    )
    local c
    for c in "${cases[@]}"; do
        keys "${c%%|*}"
        # shellcheck disable=SC2086
        expect_frame "$window" ${c#*|} "${c%%|*}"
        key_pause
    done
}

# drag_follows WINDOW X Y STEPS DX DY (armed): presses the left button at (X, Y) and moves in STEPS
# steps of (DX, DY). The first step only records where the drag starts; after each later one the
# window must have followed the pointer by all the steps since.
drag_follows() {
    local window=$1 x=$2 y=$3 steps=$4 dx=$5 dy=$6 i fx fy fw fh
    read -r fx fy fw fh < <(frame_of "$window")
    send "move $x $y" "button $BUTTON_LEFT 1"
    for ((i = 1; i <= steps; i++)); do
        x=$((x + dx)) y=$((y + dy))
        send "move $x $y"
        [ "$i" -eq 1 ] && continue
        expect_frame "$window" $((fx + (i - 1) * dx)) $((fy + (i - 1) * dy)) "$fw" "$fh" "drag step $i"
    done
    send "button $BUTTON_LEFT 0"
}

# effect_built: whether the build made the agent's effect (the mouse chord); tests of the mouse skip
# without it.
effect_built() { [ -f "${TARNO_KWIN_PLUGINS:-}/kwin/effects/plugins/tarnochord.so" ]; }

# KWin's window information, one "key value" line each (numbers without their fraction).
kwin_window_info() {
    gdbus call --session -d org.kde.KWin -o /KWin -m org.kde.KWin.getWindowInfo "$1" |
        grep -oE "'[a-zA-Z]+': <[^>]*>" | sed -E "s/^'([a-zA-Z]+)': <'?([^'>]*)'?>$/\\1 \\2/; s/^([a-z]+ -?[0-9]+)\\.0$/\\1/"
}
window_info() { kwin_window_info "$1" | awk -v key="$2" '$1 == key {print $2}'; }
frame_of() {
    kwin_window_info "$1" | awk '{v[$1] = $2} END {printf "%d %d %d %d\n", v["x"], v["y"], v["width"], v["height"]}'
}
frame_is() { [ "$(frame_of "$1")" = "$2 $3 $4 $5" ]; }
expect_frame() {
    local window=$1 what=${6:-frame}
    wait_until "$WAIT" frame_is "$window" "$2" "$3" "$4" "$5" ||
        fail "$what: the frame is $(frame_of "$window"), not $2 $3 $4 $5"
}

# The virtual desktop KWin shows (its id).
current_desktop() {
    gdbus call --session -d org.kde.KWin -o /VirtualDesktopManager -m org.freedesktop.DBus.Properties.Get \
        org.kde.KWin.VirtualDesktopManager current
}

# count_lines NAME REGEX: how many lines of the window's log match.
count_lines() { grep -c -x -E "$2" "$WORK/$1.log" 2>/dev/null || true; }

# TARNO in the Plasma session: it loads the agent into KWin itself.
# shellcheck disable=SC2120 # the name is optional
start_tarno() {
    local name=${1:-tarno}
    launch_tarno "$name"
    wait_until "$WAIT" tarno_met_agent "$name" || fail "TARNO did not meet the KWin agent"
}
# shellcheck disable=SC2120 # the name is optional
launch_tarno() {
    local name=${1:-tarno}
    [ -f "$XDG_CONFIG_HOME/tarno/settings.json" ] || write_seed_settings "$XDG_CONFIG_HOME"
    # TARNO's debug lines say when it met the agent (TARNO_LOG_RULES= keeps them off, as the
    # benchmark does).
    XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=${TARNO_QPA:-offscreen} \
        QT_LOGGING_RULES=${TARNO_LOG_RULES-tarno.debug=true} "$TARNO" >"$WORK/$name.out" 2>"$WORK/$name.err" &
    TARNO_PID=$!
    remember "$TARNO_PID"
}
# The agent met TARNO: TARNO's debug line says so; without debug lines, once KWin 6's effect has
# TARNO's chord, or KWin's shortcut registry gives TARNO's Meta+Ctrl+Left a key (which it keeps for
# an agent unloaded, so this serves only the first TARNO of a session).
tarno_met_agent() {
    if [ -n "${TARNO_LOG_RULES-x}" ]; then
        grep -qs "met KWin" "$WORK/$1.err"
    elif [ "$(kwin_major)" -ge 6 ] && effect_built; then
        # KWin 6's effect takes the keys itself: the chord is set once the agent met TARNO.
        gdbus call --session -d org.kde.KWin -o /io/github/tarno/KWinChord -m io.github.tarno.KWinChord1.Chord \
            2>/dev/null | grep -q "'[A-Z]"
    else
        gdbus call --session -d org.kde.kglobalaccel -o /kglobalaccel -m org.kde.KGlobalAccel.shortcut \
            "['kwin', 'TARNO Meta+Ctrl+Left', '', '']" 2>/dev/null | grep -qE '^\(\[[1-9]'
    fi
}
# TARNO meets the agent before it asks for its keys: they are bound (on KWin 5 by the script) once
# the effect has TARNO's chord. A test that presses at once after start_tarno waits for it.
wait_for_chord() {
    effect_built || return 0
    wait_until "$WAIT" eval "gdbus call --session -d org.kde.KWin -o /io/github/tarno/KWinChord \
        -m io.github.tarno.KWinChord1.Chord 2>/dev/null | grep -q \"'[A-Z]\"" ||
        fail "the effect was given no chord"
}
tarno_gone() { ! kill -0 "$TARNO_PID" 2>/dev/null; }
