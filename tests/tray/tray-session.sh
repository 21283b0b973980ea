#!/usr/bin/env bash
# Runs a command on a private X display: Xvfb with openbox and, unless --no-tray, the trayer panel as
# the system tray host. The command runs with DISPLAY set to that display; everything started here is
# stopped afterwards, and the command's exit status is the script's.
#
#   tray-session.sh [--no-tray] [--size WxH] COMMAND [ARGS...]
# SPDX-License-Identifier: MIT
set -euo pipefail

tray=1
size=640x480
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tray) tray=0; shift ;;
    --size) size="$2"; shift 2 ;;
    --) shift; break ;;
    -*) echo "tray-session.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: tray-session.sh [--no-tray] [--size WxH] COMMAND [ARGS...]" >&2; exit 2; }

for tool in Xvfb openbox xprop xdotool trayer; do
  command -v "$tool" >/dev/null || { echo "tray-session.sh: $tool is not installed (tools/install-deps.sh)" >&2; exit 2; }
done

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2034 # read by tests/harness.sh
HARNESS_LOGS=(openbox.log)
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-tray-session . "$here/../harness.sh"
# shellcheck source=tests/tray/tray-lib.sh
. "$here/tray-lib.sh"
export XS_LOGS=$WORK

# shellcheck disable=SC2317 # called through wait_until
wm_running() { xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_xvfb "$size" || exit 1
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
remember $!
wait_until 20 wm_running || { echo "tray-session.sh: openbox did not start on $DISPLAY" >&2; cat "$WORK/openbox.log" >&2; exit 1; }

# The panel window shows once trayer holds the tray. An icon offered in the moment between the two may
# be dropped; TARNO offers it again, and the tests count on that.
if [ $tray = 1 ]; then
  start_trayer "$WORK/trayer.log" || exit 1
  remember "$TRAYER_PID"
fi

status=0
"$@" || status=$?
exit $status
