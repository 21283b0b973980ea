#!/usr/bin/env bash
# TARNO against KWin's own gestures on one headless KWin (1280x800), side by side in one run, and
# a table of the figures for docs/speed.md:
#   a snap, key press to KWin's last report of the window's new frame: TARNO (Super+Control+←/→)
#   against KWin's own quick tiling (Super+←/→);
#   a drag of 5,000 pointer moves at 1 kHz: CPU of KWin and TARNO against KWin's own Super+drag,
#   and where the window ends against the pointer's travel;
#   KWin's CPU while idle, with and without the agent loaded.
#
#   bench/kwin/run.sh [BUILD_DIR] [SNAPS] [DRAGS] [IDLE_SECONDS]     (defaults: build 100 5 30)
# SPDX-License-Identifier: MIT
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build}" && pwd)
snaps=${2:-100} drags=${3:-5} idle=${4:-30}
# No debug lines: they cost TARNO time on every move.
export KWIN_TOOL=$build/bin/kwin_tool TARNO=$build/bin/tarno TARNO_KWIN_PLUGINS=$build/agents/kwin/plugins TARNO_LOG_RULES=
# shellcheck source=tests/e2e/kwin/lib.sh
source "$root/tests/e2e/kwin/lib.sh"

# 600 px of travel: the half-wide window dragged from the left half stays on the screen, which TARNO
# keeps a dragged window on.
motions=5000 hz=1000 step=0.12
travel=$(awk -v n=$motions -v d=$step 'BEGIN {printf "%d", n * d}')

# cpu PID...: user + system time of the processes, in ms (the kernel counts in 10 ms steps).
cpu() {
    local pid total=0
    for pid in "$@"; do total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat"))); done
    echo $((total * 1000 / $(getconf CLK_TCK)))
}

# stats FILE: n, median, p95 and max of the numbers in FILE.
stats() {
    sort -g "$1" | awk '{v[NR] = $1} END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        p = v[int(NR * 0.95 + 0.999)]; if (p == "") p = v[NR]
        printf "%d %.2f %.2f %.2f\n", NR, m, p, v[NR]}'
}
median() { stats "$1" | cut -d' ' -f2; }
row() { # WHAT WHO FILE [RATIO GOAL MET]
    local n m p x
    read -r n m p x < <(stats "$3")
    echo "| $1 | $2 | $n | $m | $p | $x | ${4:-} | ${5:-} | ${6:-} |"
}
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN {printf "%.2f", b ? a / b : 0}'; }
met() { awk -v r="$1" -v g="$2" 'BEGIN {print (r <= g) ? "yes" : "no"}'; }

# drags WHO MODS: DRAGS drags of the window there and back, each its CPU and its end's distance
# from the pointer's travel.
drags() {
    local who=$1 mods=$2 i x0 x1 before after dx pid
    # From the left half, so that the pointer's travel stays on the screen both ways.
    "$KWIN_TOOL" snap A 1 "$mods" "${KEY[Left]}" "${KEY[Left]}" >/dev/null
    for ((i = 0; i < drags; i++)); do
        read -r x0 y0 _ _ < <(frame_of "$A")
        dx=$step
        [ $((i % 2)) -eq 1 ] && dx=-$step
        before=$(cpu "${pids[@]}")
        for pid in "${pids[@]}" "$bus"; do cpu "$pid"; done >"$WORK/drag-before"
        "$KWIN_TOOL" drag $motions $hz "$mods" $((x0 + 50)) $((y0 + 100)) "$dx" >/dev/null
        after=$(cpu "${pids[@]}")
        echo $((after - before)) >>"$WORK/drag-cpu-$who"
        # Each process's share, and the session bus's, which carries TARNO's side.
        paste "$WORK/drag-before" <(for pid in "${pids[@]}" "$bus"; do cpu "$pid"; done) |
            awk '{printf "%s%d", (NR > 1 ? " " : ""), $2 - $1} END {print ""}' >>"$WORK/drag-parts-$who"
        read -r x1 _ _ _ < <(frame_of "$A")
        awk -v a="$x1" -v b="$x0" -v t="$travel" -v s="$dx" 'BEGIN {d = a - b - (s > 0 ? t : -t); print d < 0 ? -d : d}' \
            >>"$WORK/drag-end-$who"
    done
}

start_kwin
open_window A 400 300
A=$WINDOW
# The session's bus and KWin are children of its dbus-run-session, the group start_kwin made.
kwin=$(pgrep -P "$KWIN_PID" -f kwin_wayland | head -n 1)
bus=$(pgrep -P "$KWIN_PID" dbus-daemon | head -n 1)

# KWin alone: its quick tiling, its Super+drag, its idle CPU.
echo "KWin alone: $snaps snaps, $drags drags, $idle s idle" >&2
"$KWIN_TOOL" snap A "$snaps" 125 "${KEY[Left]}" "${KEY[Right]}" >"$WORK/snap-kwin"
pids=("$kwin")
drags kwin 125
before=$(cpu "$kwin")
sleep "$idle"
echo $(($(cpu "$kwin") - before)) >"$WORK/idle-kwin"

# With TARNO and its agent.
start_tarno
sleep 2
tarno=$TARNO_PID
echo "with TARNO: $snaps snaps, $drags drags, $idle s idle" >&2
"$KWIN_TOOL" snap A "$snaps" 125,29 "${KEY[Left]}" "${KEY[Right]}" >"$WORK/snap-tarno"
pids=("$kwin" "$tarno")
drags tarno 125,29
before=$(cpu "$kwin")
tarno_before=$(cpu "$tarno")
sleep "$idle"
echo $(($(cpu "$kwin") - before)) >"$WORK/idle-kwin-agent"
echo $(($(cpu "$tarno") - tarno_before)) >"$WORK/idle-tarno"

snap_ratio=$(ratio "$WORK/snap-tarno" "$WORK/snap-kwin")
drag_ratio=$(ratio "$WORK/drag-cpu-tarno" "$WORK/drag-cpu-kwin")
# Idle: the agent's share of one core over the idle time, in percent points.
idle_extra=$(awk -v a="$(cat "$WORK/idle-kwin-agent")" -v b="$(cat "$WORK/idle-kwin")" -v s="$idle" \
    'BEGIN {printf "%.2f", (a - b) / (s * 10)}')
echo "| measure | made by | n | median | p95 | max | ÷ reference (median) | goal | met |"
echo "|---|---|--:|--:|--:|--:|--:|---|---|"
row "snap: key press → KWin's last report of the new frame (ms)" "TARNO (Super+Control+←/→)" "$WORK/snap-tarno" \
    "${snap_ratio}×" "median ≤ 1.10×" "$(met "$snap_ratio" 1.1)"
row "" "KWin's quick tiling (Super+←/→)" "$WORK/snap-kwin"
row "drag, $motions moves at 1 kHz: CPU of KWin + TARNO (ms)" "TARNO (Super+Control+left button)" \
    "$WORK/drag-cpu-tarno" "${drag_ratio}×" "median ≤ 1.10×" "$(met "$drag_ratio" 1.1)"
for part in 1 2 3; do cut -d' ' -f$part "$WORK/drag-parts-tarno" >"$WORK/drag-part-$part"; done
row "" "… KWin" "$WORK/drag-part-1"
row "" "… TARNO" "$WORK/drag-part-2"
row "" "… the session bus (not counted)" "$WORK/drag-part-3"
row "" "KWin's Super+drag, no TARNO" "$WORK/drag-cpu-kwin"
end_max=$(stats "$WORK/drag-end-tarno" | cut -d' ' -f4)
row "drag: the window's end from the pointer's travel (px)" "TARNO" "$WORK/drag-end-tarno" "" \
    "max ≤ 1 px" "$(awk -v m="$end_max" 'BEGIN {print (m <= 1) ? "yes" : "no"}')"
row "" "KWin's Super+drag" "$WORK/drag-end-kwin"
row "KWin idle ${idle} s: CPU (ms)" "KWin with the agent" "$WORK/idle-kwin-agent" "+${idle_extra} %" "≤ +1 %" \
    "$(met "$idle_extra" 1)"
row "" "KWin without it" "$WORK/idle-kwin"
row "" "TARNO itself" "$WORK/idle-tarno"
