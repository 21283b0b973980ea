# Shared by the scripts that run TARNO on a private X server: sourced, not run.
# Every process started with `remember` is stopped, newest first, by `stop_remembered`.
pids=()
remember() { pids+=("$1"); }
stop_remembered() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
}

# until_true SECONDS COMMAND...: a bounded wait for a condition; gives 1 when it never held.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$(basename "$0"): gave up waiting for: $*" >&2
            return 1
        fi
        sleep 0.05
    done
}

# start_private_xvfb SIZE LOG: an Xvfb of our own on a free display number, exported as DISPLAY.
start_private_xvfb() {
    local number
    for number in $(shuf -i 300-899 -n 20); do
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || break
    done
    Xvfb ":$number" -screen 0 "$1x24" -noreset -nolisten tcp >"$2" 2>&1 &
    remember $!
    export DISPLAY=":$number"
    until_true 20 xdpyinfo >/dev/null 2>&1
}
