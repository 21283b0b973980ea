#!/usr/bin/env bash
# tarno on a display without a system tray (run inside tray-session.sh --no-tray): one line on standard
# error says there is no tray, and TARNO runs on without its icon.
#
#   tarno-no-tray-e2e.sh PATH/TO/tarno
# SPDX-License-Identifier: MIT
set -euo pipefail

tarno=${1:?usage: tarno-no-tray-e2e.sh PATH/TO/tarno}
[ -n "${DISPLAY:-}" ] || { echo "tarno-no-tray-e2e.sh: no DISPLAY; run it inside tray-session.sh --no-tray" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2034 # read by tests/harness.sh
HARNESS_LOGS=(err)
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-tray . "$here/../harness.sh"
tarno_pid=
stop_tarno() {
  if [ -n "$tarno_pid" ] && kill -0 "$tarno_pid" 2>/dev/null; then kill "$tarno_pid"; wait "$tarno_pid" 2>/dev/null || true; fi
}
at_exit stop_tarno

mkdir -p "$WORK/config/tarno"
cat >"$WORK/config/tarno/settings.json" <<'EOF'
{ "isNotFirstTime": true, "activationKeys": [55, 59], "maximizingEnabled": true, "centeringEnabled": true,
  "deminimizeButton": 8, "LoadsOnStartup": false }
EOF
TARNO_DEBUG_LINES=1 XDG_CONFIG_HOME="$WORK/config" "$tarno" >"$WORK/out" 2>"$WORK/err" &
tarno_pid=$!

said_or_stopped() { grep -q 'no system tray' "$WORK/err" || ! kill -0 "$tarno_pid" 2>/dev/null; }
wait_until 20 said_or_stopped || fail "nothing said that there is no tray"
kill -0 "$tarno_pid" 2>/dev/null || fail "tarno stopped"
[ "$(grep -ci 'tray' "$WORK/err")" = 1 ] || fail "more than one line about the tray"
# Start-up went on to its end: it printed the loaded activation keys, and the process still serves.
grep -qx '\[55, 59\]' "$WORK/out" || fail "start-up did not load the settings: $(cat "$WORK/out")"
kill -0 "$tarno_pid" 2>/dev/null || fail "tarno stopped without a tray"
echo "no tray: ok"
