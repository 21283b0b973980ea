#!/usr/bin/env bash
# A StatusNotifierItem tray that comes late (run inside tray-session.sh --no-tray, on a session bus of
# its own): tarno starts without any tray, and its icon registers with a watcher that appears on the
# session bus once tarno said there is none; the watcher is stopped and started again, and the icon registers anew.
#
#   tarno-sni-tray-e2e.sh PATH/TO/tarno PATH/TO/fake_sni_watcher
# SPDX-License-Identifier: MIT
set -euo pipefail

tarno=${1:?usage: tarno-sni-tray-e2e.sh PATH/TO/tarno PATH/TO/fake_sni_watcher}
watcher=${2:?usage: tarno-sni-tray-e2e.sh PATH/TO/tarno PATH/TO/fake_sni_watcher}
[ -n "${DISPLAY:-}" ] || { echo "tarno-sni-tray-e2e.sh: no DISPLAY; run it inside tray-session.sh --no-tray" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/lib/xsession.sh
. "$here/../../tools/lib/xsession.sh"

work=$(mktemp -d)
# shellcheck disable=SC2317 # called by the trap
cleanup() { stop_remembered; rm -rf "$work"; }
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- tarno standard error" >&2; cat "$work/err" >&2 || true
  exit 1
}

# A session bus of this test's own.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" ||
  fail "no session bus"
remember "$(cat "$work/bus.pid")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

write_seed_settings "$work/config"
TARNO_DEBUG_LINES=1 XDG_CONFIG_HOME="$work/config" "$tarno" >"$work/out" 2>"$work/err" &
remember $!
wait_until 20 grep -qsx '\[55, 59\]' "$work/out" || fail "start-up did not finish"

for round in 1 2; do
  # The watcher comes once TARNO has said there is no tray (2 s after start-up).
  if [ "$round" = 1 ]; then
    wait_until 20 grep -q 'no system tray' "$work/err" || fail "nothing said that there is no tray"
  fi
  "$watcher" >"$work/watcher-$round.out" 2>&1 &
  pid=$!
  remember "$pid"
  wait_until 10 grep -qs '^watching$' "$work/watcher-$round.out" || fail "the watcher did not start"
  wait_until 20 grep -qs '^registered ' "$work/watcher-$round.out" ||
    fail "the icon did not register with the watcher (round $round)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
echo "StatusNotifierItem watcher that comes late and restarts: ok"
