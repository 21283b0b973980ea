#!/usr/bin/env bash
# A tray host that comes late and one that restarts (run inside tray-session.sh --no-tray): tarno starts
# without a tray, says so once, and shows its icon when a trayer panel starts after that; the panel is
# stopped and started again, and the icon comes back in the new one.
#
#   tarno-late-tray-e2e.sh PATH/TO/tarno
# SPDX-License-Identifier: MIT
set -euo pipefail

tarno=${1:?usage: tarno-late-tray-e2e.sh PATH/TO/tarno}
[ -n "${DISPLAY:-}" ] || { echo "tarno-late-tray-e2e.sh: no DISPLAY; run it inside tray-session.sh --no-tray" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2034 # read by tests/harness.sh
HARNESS_LOGS=(err)
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-tray . "$here/../harness.sh"
# shellcheck source=tests/tray/tray-lib.sh
. "$here/tray-lib.sh"

write_seed_settings "$WORK/config"
TARNO_DEBUG_LINES=1 XDG_CONFIG_HOME="$WORK/config" "$tarno" >"$WORK/out" 2>"$WORK/err" &
tarno_pid=$!
remember "$tarno_pid"
wait_until 20 grep -qsx '\[55, 59\]' "$WORK/out" || fail "start-up did not finish: $(cat "$WORK/out")"

# The host comes once TARNO has said there is no tray (2 s after start-up).
wait_until 20 grep -q 'no system tray' "$WORK/err" || fail "nothing said that there is no tray"
start_trayer "$WORK/trayer-1.log" || fail "trayer did not start"
first=$TRAYER_PID
wait_until 20 quietly icon_in_panel || fail "the icon did not come with the tray that started late"

# The host restarts: a new panel, and the icon in it.
kill "$first"
wait "$first" 2>/dev/null || true
wait_until 10 quietly bash -c '! xdotool search --onlyvisible --name "^panel$"' || fail "the first panel did not go"
start_trayer "$WORK/trayer-2.log" || fail "trayer did not start again"
remember "$TRAYER_PID"
wait_until 20 quietly icon_in_panel || fail "the icon did not come back when the tray host restarted"

kill -0 "$tarno_pid" 2>/dev/null || fail "tarno stopped"
[ "$(grep -ci 'tray' "$WORK/err")" = 1 ] || fail "not one line about the tray"
echo "late and restarted tray host: ok"
