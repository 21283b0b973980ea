# shellcheck shell=bash
# Private X sessions for the scripts that run TARNO off the user's display: sourced, not run.
#
#   wait_until SECONDS COMMAND...  runs COMMAND every 0.05 s until it succeeds; status 1 once
#                                  SECONDS have passed without success (nothing is printed)
#   remember PID                   stops PID with the others in stop_remembered
#   remember_group PID             the same for PID's whole process group (see spawn_group)
#   spawn_group LOG COMMAND...     starts COMMAND in the background as the leader of a process group
#                                  of its own, output to LOG, and remembers the group, so that what
#                                  it starts (a session bus and its services, a window manager's
#                                  helpers) is stopped with it; sets SPAWNED_PID
#   stop_remembered                stops what was remembered, newest first: TERM, up to 3 s, then
#                                  KILL; reaps what it can. Safe to call more than once
#   start_x_server SERVER ARGS...  an X server (Xvfb, Xephyr, ...) that picks a free display itself
#                                  (-displayfd) and says its number once it accepts clients; exports
#                                  DISPLAY, sets X_SERVER_PID; status 1, and the server's last log
#                                  lines on stderr, when it did not start
#   start_xvfb [SIZE]              Xvfb with one screen of SIZE (WxH, 1280x800 if not given), 24 bits
#   start_xephyr [OPTION|SCREEN]...  Xephyr on the current DISPLAY, one Xinerama head per SCREEN
#                                  (WxH) side by side (one screen: no Xinerama, RandR changes work,
#                                  e.g. with -resizeable); OPTIONs (-...) go to Xephyr as they are;
#                                  DISPLAY is then the Xephyr's
#   write_seed_settings CONFIG_DIR CONFIG_DIR/tarno/settings.json as an earlier run leaves it, so
#                                  TARNO starts as on any later day (no Welcome window)
#
# Set XS_LOGS to a folder to keep each server's output there as SERVER.log (else it is dropped).
# Servers run with -noreset (a server that resets when its last client leaves refuses clients for a
# moment) and -nolisten tcp. Callers set their own EXIT trap and call stop_remembered from it.
# SPDX-License-Identifier: MIT

XS_PIDS=()
XS_GROUPS=()

wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

remember() {
    XS_PIDS+=("$1")
    XS_GROUPS+=(0)
}
remember_group() {
    XS_PIDS+=("$1")
    XS_GROUPS+=(1)
}

spawn_group() {
    local log=$1
    shift
    # A background job of a script without job control shares the script's group, so setsid makes
    # the new group without forking: $! is its leader.
    setsid "$@" >"$log" 2>&1 &
    SPAWNED_PID=$!
    remember_group "$SPAWNED_PID"
}

xs_signal() {
    local signal=$1 pid=$2 group=$3
    if [ "$group" = 1 ]; then
        kill "-$signal" -- "-$pid" 2>/dev/null
    else
        kill "-$signal" "$pid" 2>/dev/null
    fi
}
xs_gone() {
    local pid=$1 group=$2
    if [ "$group" = 1 ]; then
        ! kill -0 -- "-$pid" 2>/dev/null
    else
        ! kill -0 "$pid" 2>/dev/null
    fi
}

stop_remembered() {
    local i
    for ((i = ${#XS_PIDS[@]} - 1; i >= 0; i--)); do
        xs_signal TERM "${XS_PIDS[i]}" "${XS_GROUPS[i]}" || continue
        # Some clients do not stop on being asked once their server is gone (fluxbox).
        wait_until 3 xs_gone "${XS_PIDS[i]}" "${XS_GROUPS[i]}" || xs_signal KILL "${XS_PIDS[i]}" "${XS_GROUPS[i]}" || true
        wait "${XS_PIDS[i]}" 2>/dev/null || true
    done
    XS_PIDS=()
    XS_GROUPS=()
}

# Done waiting once the server said its number, or once it is gone.
xs_said_or_gone() { grep -qs '^[0-9][0-9]*$' "$1" || ! kill -0 "$2" 2>/dev/null; }

start_x_server() {
    local server=$1 log=/dev/null said status=0
    shift
    [ -z "${XS_LOGS:-}" ] || log="$XS_LOGS/$server.log"
    said=$(mktemp "${TMPDIR:-/tmp}/tarno-display.XXXXXX")
    "$server" -displayfd 3 "$@" -noreset -nolisten tcp 3>"$said" >"$log" 2>&1 &
    X_SERVER_PID=$!
    remember "$X_SERVER_PID"
    wait_until 20 xs_said_or_gone "$said" "$X_SERVER_PID" || true
    grep -qs '^[0-9][0-9]*$' "$said" || status=1
    if [ "$status" -eq 0 ]; then
        DISPLAY=":$(cat "$said")"
        export DISPLAY
    else
        echo "$server did not start" >&2
        [ "$log" = /dev/null ] || tail -n 5 "$log" >&2
    fi
    rm -f "$said"
    return "$status"
}

# shellcheck disable=SC2120 # the size is optional
start_xvfb() { start_x_server Xvfb -screen 0 "${1:-1280x800}x24"; }

start_xephyr() {
    local arg screens=0 args=()
    for arg in "$@"; do
        case "$arg" in
        -*) args+=("$arg") ;;
        *) args+=(-screen "$arg") screens=$((screens + 1)) ;;
        esac
    done
    # Xinerama only where there are heads to join: it turns RandR's screen changes off.
    [ "$screens" -lt 2 ] || args+=(+xinerama)
    start_x_server Xephyr "${args[@]}" -ac
}

write_seed_settings() {
    mkdir -p "$1/tarno"
    cat >"$1/tarno/settings.json" <<'JSON'
{"LoadsOnStartup": false, "activationKeys": [55, 59], "centeringEnabled": true, "deminimizeButton": 8,
 "isNotFirstTime": true, "maximizingEnabled": true}
JSON
}
