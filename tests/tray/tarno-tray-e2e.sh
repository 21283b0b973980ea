#!/usr/bin/env bash
# The tray icon of a running tarno, end to end (run inside tray-session.sh, with the tray): the icon
# appears in the trayer panel, turns light red while Super and Control are held and back when they
# are released, a click opens TARNO's menu, and its last line quits TARNO.
#
#   tarno-tray-e2e.sh [--later-start] PATH/TO/tarno [SHOT_FOLDER]
#
# By default TARNO starts for the first time (its Welcome window opens); --later-start gives it the
# settings of an earlier run. With SHOT_FOLDER the pictures it looked at are kept there.
# SPDX-License-Identifier: MIT
set -euo pipefail

later=0
if [ "${1:-}" = --later-start ]; then later=1; shift; fi
tarno=${1:?usage: tarno-tray-e2e.sh [--later-start] PATH/TO/tarno [SHOT_FOLDER]}
shots=${2:-}
[ -n "${DISPLAY:-}" ] || { echo "tarno-tray-e2e.sh: no DISPLAY; run it inside tray-session.sh" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2034 # read by tests/harness.sh
HARNESS_LOGS=(out err)
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-tray . "$here/../harness.sh"
tarno_pid=
stop_tarno() {
  xdotool keyup Super_L Control_L 2>/dev/null || true
  if [ -n "$tarno_pid" ] && kill -0 "$tarno_pid" 2>/dev/null; then kill "$tarno_pid"; wait "$tarno_pid" 2>/dev/null || true; fi
}
at_exit stop_tarno
# shellcheck source=tests/tray/tray-lib.sh
. "$here/tray-lib.sh"

red_in_panel() { shoot panel; [ "$(count_colour panel "$region" '#FF7676')" -gt "$1" ]; }
no_red_in_panel() { shoot panel; [ "$(count_colour panel "$region" '#FF7676')" -le "$1" ]; }

# A configuration of its own: empty for a first start, its Welcome window in the middle of the screen.
mkdir -p "$WORK/config/tarno"
export XDG_CONFIG_HOME="$WORK/config"
if [ $later = 1 ]; then
  cat >"$WORK/config/tarno/settings.json" <<'EOF'
{ "isNotFirstTime": true, "activationKeys": [55, 59], "maximizingEnabled": true, "centeringEnabled": true,
  "deminimizeButton": 8, "LoadsOnStartup": false }
EOF
fi
TARNO_DEBUG_LINES=1 "$tarno" >"$WORK/out" 2>"$WORK/err" &
tarno_pid=$!

# 1. The icon appears: the panel grows from nothing to hold it, with the white glyph in it.
icon_shown() { kill -0 "$tarno_pid" && icon_in_panel; }
wait_until 20 quietly icon_shown || fail "the tray icon did not appear"
kill -0 "$tarno_pid" || fail "tarno stopped"
read -r px py pw ph < <(panel_geometry)
region="${pw}x${ph}+${px}+${py}"
no_red_in_panel 6 || fail "the icon is armed before any key is held"
[ -n "$shots" ] && cp "$WORK/panel.png" "$WORK/waiting.png"

# 2. Super and Control held: the icon turns light red; released: back again.
xdotool keydown Super_L
xdotool keydown Control_L
wait_until 10 quietly red_in_panel 30 || fail "the icon did not change while Super and Control were held"
[ -n "$shots" ] && cp "$WORK/panel.png" "$WORK/armed.png"
xdotool keyup Control_L
xdotool keyup Super_L
wait_until 10 quietly no_red_in_panel 6 || fail "the icon stayed armed after the keys were released"

# 3. A click on the icon opens the menu: a new window below the panel in the menu's dark colour.
menu_window() {
  local id
  for id in $(xdotool search --onlyvisible --class tarno 2>/dev/null); do
    local g
    g=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2}
                                  /Height:/{h=$2} END{print x, y, w, h}')
    read -r mx my mw mh <<<"$g"
    # Tall enough for the shortcut lines, Preferences, About and Quit.
    if [ "$mh" -ge 200 ] && [ "$mw" -ge 150 ]; then echo "$g"; return 0; fi
  done
  return 1
}
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
wait_until 10 quietly menu_window || fail "a click on the icon did not open the menu"
read -r mx my mw mh < <(menu_window)
shoot menu
dark=$(count_colour menu "${mw}x${mh}+${mx}+${my}" '#2C3038')
[ "$dark" -gt $((mw * mh / 3)) ] || fail "the window that opened is not TARNO's menu"
[ -n "$shots" ] && cp "$WORK/menu.png" "$WORK/menu-open.png"

# 4. The last line, Quit, ends TARNO.
xdotool mousemove $((mx + mw / 2)) $((my + mh - 14)) click 1
stopped() { ! kill -0 "$tarno_pid"; }
wait_until 10 quietly stopped || fail "choosing the last line of the menu did not quit TARNO"
wait "$tarno_pid" || true
tarno_pid=

# With a tray at hand nothing was said about it.
if grep -i 'tray' "$WORK/err" >&2; then fail "tarno complained about the tray"; fi

if [ -n "$shots" ]; then
  mkdir -p "$shots"
  convert "$WORK/waiting.png" -crop "${pw}x${ph}+${px}+${py}" +repage -scale 400% "$shots/tray-waiting.png"
  convert "$WORK/armed.png" -crop "${pw}x${ph}+${px}+${py}" +repage -scale 400% "$shots/tray-armed.png"
  # The menu with the panel above it.
  top=$(( py < my ? py : my ))
  left=$(( mx < px ? mx : px ))
  right=$(( mx + mw > px + pw ? mx + mw : px + pw ))
  convert "$WORK/menu-open.png" -crop "$((right - left + 8))x$((my + mh - top + 8))+$((left > 8 ? left - 8 : 0))+$top" \
    +repage "$shots/menu.png"
  cp "$WORK/menu-open.png" "$shots/screen-with-menu.png"
fi
echo "tray icon and menu: ok"
