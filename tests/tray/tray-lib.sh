# shellcheck shell=bash
# What the tray scripts share (sourced, after tests/harness.sh): the trayer panel as tray host,
# its place on the screen, and looking at it. Shots go to the test's folder $WORK.
#
#   start_trayer LOG     starts a trayer panel at the top right; sets TRAYER_PID once its panel shows
#                        (a panel that does not come up is started again, up to 3 times)
#   panel_geometry       the panel's place: X Y W H
#   shoot NAME           a screenshot of the whole screen into $WORK/NAME.png
#   count_colour NAME REGION COLOUR   pixels of REGION ("WxH+X+Y") of a shot that have about COLOUR
#   icon_in_panel        the panel holds an icon with TARNO's white glyph; sets region to the panel's
#   quietly COMMAND...   COMMAND with its output dropped (for conditions waited on)
# SPDX-License-Identifier: MIT

quietly() { "$@" >/dev/null 2>&1; }

panel_window() { xdotool search --onlyvisible --name '^panel$' 2>/dev/null | head -n 1; }
tray_shown() { [ -n "$(panel_window)" ]; }

start_trayer() {
  local log=$1 attempt
  for attempt in 1 2 3; do
    trayer --edge top --align right --widthtype request --height 28 >"$log" 2>&1 &
    TRAYER_PID=$!
    wait_until 10 tray_shown && return 0
    echo "trayer did not start on $DISPLAY (attempt $attempt)" >&2
    cat "$log" >&2 || true
    kill "$TRAYER_PID" 2>/dev/null || true
    wait "$TRAYER_PID" 2>/dev/null || true
  done
  return 1
}

panel_geometry() {
  local id
  id=$(panel_window)
  [ -n "$id" ] || return 1
  xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2}
                           END{print x, y, w, h}'
}

shoot() { import -window root "$WORK/$1.png"; }

count_colour() {
  convert "$WORK/$1.png" -crop "$2" +repage -fuzz 9% -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info:
}

icon_in_panel() {
  local px py pw ph
  read -r px py pw ph < <(panel_geometry) || return 1
  [ "$pw" -ge 16 ] && [ "$ph" -ge 16 ] || return 1
  region="${pw}x${ph}+${px}+${py}"
  shoot panel
  [ "$(count_colour panel "$region" '#FFFFFF')" -gt 20 ]
}
