#!/usr/bin/env bash
# Runs a command on a private X display: Xvfb with openbox and, unless --no-tray, the trayer panel as
# the system tray host. The command runs with DISPLAY set to that display; everything started here is
# stopped afterwards, and the command's exit status is the script's.
#
#   tray-session.sh [--no-tray] [--size WxH] COMMAND [ARGS...]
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

for tool in Xvfb openbox xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "tray-session.sh: $tool is not installed (tools/install-deps.sh)" >&2; exit 2; }
done
if [ $tray = 1 ] && ! command -v trayer >/dev/null; then
  echo "tray-session.sh: trayer is not installed (tools/install-deps.sh)" >&2; exit 2
fi

work=$(mktemp -d)
pids=()
xvfb_pid=
openbox_pid=
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/wait-for.sh"

wm_running() { xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Xvfb picks a free display itself and writes its number once it accepts clients; openbox then runs on
# it. Test runs beside others may lose a display in the moment it is taken, so a failed start is tried
# again on a new display.
start_display() {
  rm -f "$work/displayfd"
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  pids+=($xvfb_pid)
  local number
  read -r -t 20 number <"$work/displayfd" || { echo "tray-session.sh: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$number"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  pids+=($openbox_pid)
  wait_for 20 wm_running || { echo "tray-session.sh: openbox did not start on $DISPLAY" >&2; return 1; }
}
attempt=1
until start_display; do
  cat "$work/xvfb.log" "$work/openbox.log" >&2 || true
  kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
  wait "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
  attempt=$((attempt + 1))
  [ $attempt -le 3 ] || exit 1
done

# The panel window shows once trayer holds the tray. An icon offered in the moment between the two may
# be dropped; TARNO offers it again, and the tests count on that. A panel that does not come up is
# started again.
tray_shown() { xdotool search --onlyvisible --name '^panel$' | grep -q .; }
if [ $tray = 1 ]; then
  attempt=1
  while :; do
    trayer --edge top --align right --widthtype request --height 28 >"$work/trayer.log" 2>&1 &
    trayer_pid=$!
    pids+=($trayer_pid)
    wait_for 10 tray_shown && break
    echo "tray-session.sh: trayer did not start on $DISPLAY" >&2
    cat "$work/trayer.log" >&2 || true
    kill "$trayer_pid" 2>/dev/null || true
    wait "$trayer_pid" 2>/dev/null || true
    attempt=$((attempt + 1))
    [ $attempt -le 3 ] || exit 1
  done
fi

status=0
"$@" || status=$?
exit $status
