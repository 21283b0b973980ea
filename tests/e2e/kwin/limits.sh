#!/usr/bin/env bash
# Windows with limits on KWin: one with a least size goes to the target's own edge and stays wholly
# on the monitor, one of a fixed size goes to the target's edge at its own size, and a fullscreen one
# leaves fullscreen before it takes a half.
# shellcheck source=tests/e2e/kwin/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

start_kwin
# name size kind | key | frame after
cases=(
    "M 900 600 minimum|Left|0 0 900 800" "M 900 600 minimum|Right|380 0 900 800"
    "F 500 300 fixed|Right|780 0 500 300" "F 500 300 fixed|Left|0 0 500 300"
    "S 400 300 fullscreen|Left|0 0 640 800"
)
tarno_started=
for c in "${cases[@]}"; do
    IFS='|' read -r window key frame <<<"$c"
    read -r name w h kind <<<"$window"
    if [ ! -f "$WORK/$name.log" ]; then
        open_window "$name" "$w" "$h" "$kind"
        eval "W_$name=$WINDOW"
    fi
    id_var="W_$name"
    [ -n "$tarno_started" ] || { start_tarno && tarno_started=1; }
    # Focus the window by a click on it.
    read -r fx fy _ _ < <(frame_of "${!id_var}")
    send "move $((fx + 20)) $((fy + 20))"
    click "$BUTTON_LEFT"
    arm
    tap "$key"
    # shellcheck disable=SC2086
    expect_frame "${!id_var}" $frame "$name ($kind) $key"
    key_pause
    disarm
    [ "$(window_info "${!id_var}" fullscreen)" = false ] || fail "$name ($kind) $key: still fullscreen with a half's frame"
done
echo PASS
