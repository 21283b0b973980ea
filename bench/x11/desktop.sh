# shellcheck shell=bash
# The X11 benchmarks' private desktop, sourced by run-all.sh and run-latency.sh from the repository
# root with $build set (the build folder). Sourcing it makes $work, a scratch folder removed on exit
# with everything started through it (tools/lib/xsession.sh).
#
#   bench_desktop        Xvfb 1280x800 and openbox with two key bindings of its own (F9: the left
#                        half, F10: the right half, the moves TARNO's snaps make); sets XVFB_PID and
#                        OPENBOX_PID; TARNO's settings seeded as an earlier run leaves them, HOME and
#                        the XDG folders exported into $work
#   start_bench_tarno    TARNO in the background, once it is ready; sets TARNO_PID (status 1
#                        and its last words on stderr when it does not start)
#   stop_bench_tarno     stops it again
#   bench_spawned PID    a child of the script's own to stop on exit, unless bench_stop PID came first
# shellcheck disable=SC2154 # build is the caller's
# SPDX-License-Identifier: MIT

# shellcheck source=tools/lib/xsession.sh
. tools/lib/xsession.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/tarno-bench.XXXXXX")
# Children that stop before the end (TARNO, the tray) are kept apart from what tools/lib/xsession.sh
# remembers: once reaped, their process ids may belong to anyone, so they are never signalled again.
bench_children=()
bench_spawned() { bench_children+=("$1"); }
bench_stop() {
    local pid=$1 i
    for i in "${!bench_children[@]}"; do
        [ "${bench_children[i]}" = "$1" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        unset 'bench_children[i]'
    done
}
bench_cleanup() {
    local pid
    for pid in "${bench_children[@]}"; do bench_stop "$pid"; done
    stop_remembered
    rm -rf "$work"
}
trap bench_cleanup EXIT

bench_fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

bench_desktop() {
    start_xvfb 1280x800 || bench_fail "Xvfb did not start"
    # shellcheck disable=SC2034 # for the caller
    XVFB_PID=$X_SERVER_PID
    binding() {
        printf '<keybind key="%s"><action name="MoveResizeTo"><x>%s</x><y>0</y><width>638</width>' "$1" "$2"
        printf '<height>775</height></action></keybind>'
    }
    sed "s|<keyboard>|<keyboard>$(binding F9 0)$(binding F10 640)|" /etc/xdg/openbox/rc.xml >"$work/rc.xml"
    openbox --sm-disable --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    remember "$OPENBOX_PID"
    "$build/bin/e2e_tool" wm-ready 20 || bench_fail "openbox did not start: $(tail -n 3 "$work/openbox.log")"

    export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
    # Its debug lines say when TARNO is ready (here and in bench-x11-startup); into a file only when asked.
    export TARNO_DEBUG_LINES=1
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    write_seed_settings "$XDG_CONFIG_HOME"
}

start_bench_tarno() {
    "$build/bin/tarno" >"$work/tarno.out" 2>>"$work/tarno.err" &
    TARNO_PID=$!
    bench_spawned "$TARNO_PID"
    wait_until 30 grep -sqx '\[55, 59\]' "$work/tarno.out" && return
    echo "$(basename "$0"): TARNO did not start: $(tail -n 3 "$work/tarno.err")" >&2
    return 1
}

stop_bench_tarno() { bench_stop "$TARNO_PID"; }
