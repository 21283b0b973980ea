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
# shellcheck disable=SC2034 # read by tests/harness.sh
HARNESS_LOGS=(err)
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-tray . "$here/../harness.sh"

# A session bus of this test's own.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$WORK/bus" 4>"$WORK/bus.pid" ||
  fail "no session bus"
remember "$(cat "$WORK/bus.pid")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/bus")
export DBUS_SESSION_BUS_ADDRESS

write_seed_settings "$WORK/config"
TARNO_DEBUG_LINES=1 XDG_CONFIG_HOME="$WORK/config" "$tarno" >"$WORK/out" 2>"$WORK/err" &
remember $!
wait_until 20 grep -qsx '\[55, 59\]' "$WORK/out" || fail "start-up did not finish"

for round in 1 2; do
  # The watcher comes once TARNO has said there is no tray (2 s after start-up).
  if [ "$round" = 1 ]; then
    wait_until 20 grep -q 'no system tray' "$WORK/err" || fail "nothing said that there is no tray"
  fi
  "$watcher" >"$WORK/watcher-$round.out" 2>&1 &
  pid=$!
  remember "$pid"
  wait_until 10 grep -qs '^watching$' "$WORK/watcher-$round.out" || fail "the watcher did not start"
  wait_until 20 grep -qs '^registered ' "$WORK/watcher-$round.out" ||
    fail "the icon did not register with the watcher (round $round)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
echo "StatusNotifierItem watcher that comes late and restarts: ok"
