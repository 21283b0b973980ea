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
# shellcheck source=tools/lib/xsession.sh
. "$here/../../tools/lib/xsession.sh"

work=$(mktemp -d)
tarno_pid=
cleanup() {
  if [ -n "$tarno_pid" ] && kill -0 "$tarno_pid" 2>/dev/null; then kill "$tarno_pid"; wait "$tarno_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- tarno standard error" >&2; cat "$work/err" >&2 || true
  exit 1
}

mkdir -p "$work/config/tarno"
cat >"$work/config/tarno/settings.json" <<'EOF'
{ "isNotFirstTime": true, "activationKeys": [55, 59], "maximizingEnabled": true, "centeringEnabled": true,
  "deminimizeButton": 8, "LoadsOnStartup": false }
EOF
TARNO_DEBUG_LINES=1 XDG_CONFIG_HOME="$work/config" "$tarno" >"$work/out" 2>"$work/err" &
tarno_pid=$!

said_or_stopped() { grep -q 'no system tray' "$work/err" || ! kill -0 "$tarno_pid" 2>/dev/null; }
wait_until 20 said_or_stopped || fail "nothing said that there is no tray"
kill -0 "$tarno_pid" 2>/dev/null || fail "tarno stopped"
[ "$(grep -ci 'tray' "$work/err")" = 1 ] || fail "more than one line about the tray"
# Start-up went on to its end: it printed the loaded activation keys, and the process still serves.
grep -qx '\[55, 59\]' "$work/out" || fail "start-up did not load the settings: $(cat "$work/out")"
kill -0 "$tarno_pid" 2>/dev/null || fail "tarno stopped without a tray"
echo "no tray: ok"
