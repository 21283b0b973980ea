#!/usr/bin/env bash
# The command line without a display: --help and --version answer on standard output with status 0,
# and a word tarno does not know gives one line on standard error and status 2; none of them opens a
# display or touches the settings. Both speak the language the locale variables ask for.
#
#   cli.test.sh PATH/TO/tarno VERSION
# SPDX-License-Identifier: MIT
set -euo pipefail
tarno=${1:?usage: cli.test.sh PATH/TO/tarno VERSION}
version=${2:?usage: cli.test.sh PATH/TO/tarno VERSION}
# shellcheck source=tests/harness.sh
HARNESS_NAME=tarno-cli . "$(dirname "$0")/../harness.sh"

# Each case: arguments | status | what standard output holds ("" for nothing) | what the one line on
# standard error holds ("" for no line).
cases=(
    "--help|0|--preferences|"
    "-h|0|--about|"
    "--help|0|--debug|"
    "--help|0|GNOME and KDE Plasma Wayland sessions|"
    "--debug --version|0|tarno $version|"
    "--version|0|tarno $version|"
    "-v|0|tarno $version|"
    "--version --preferences|0|tarno $version|"
    "--bogus|2||Unknown option 'bogus'"
    "--preferences=yes|2||"
    "somefile|2||takes no file"
)
for case in "${cases[@]}"; do
    IFS='|' read -r args want_status want_out want_err <<<"$case"
    # A display that does not exist: touching it would show in the status and the line.
    for display in unset :4093; do
        rm -rf "${WORK:?}/config" "${WORK:?}/home"
        mkdir -p "$WORK/config" "$WORK/home"
        env=(env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE=en HOME="$WORK/home"
            XDG_CONFIG_HOME="$WORK/config")
        [ "$display" = unset ] || env+=(DISPLAY="$display")
        status=0
        # shellcheck disable=SC2086 # the case's arguments are words of their own
        "${env[@]}" "$tarno" $args >"$WORK/out" 2>"$WORK/err" || status=$?
        what="tarno $args (DISPLAY $display)"
        [ "$status" = "$want_status" ] || fail "$what: status $status; $(cat "$WORK/err")"
        if [ -n "$want_out" ]; then
            grep -qF -- "$want_out" "$WORK/out" || fail "$what printed: $(cat "$WORK/out")"
        else
            [ ! -s "$WORK/out" ] || fail "$what printed: $(cat "$WORK/out")"
        fi
        if [ "$want_status" = 0 ]; then
            [ ! -s "$WORK/err" ] || fail "$what said: $(cat "$WORK/err")"
        else
            [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$what said not one line: $(cat "$WORK/err")"
            grep -q '^tarno: ' "$WORK/err" || fail "$what: $(cat "$WORK/err")"
            [ -z "$want_err" ] || grep -qF -- "$want_err" "$WORK/err" || fail "$what said: $(cat "$WORK/err")"
        fi
        [ -z "$(find "$WORK/config" "$WORK/home" -mindepth 1)" ] || fail "$what touched the settings: $(find "$WORK/config" "$WORK/home")"
    done
done
# The command line in the desktop's language. Each case: the locale variables | arguments | status |
# what standard output or the one line on standard error holds.
language_cases=(
    "LANGUAGE=de|--help|0|Optionen:"
    "LANGUAGE=de|--help|0|Die Einstellungen öffnen"
    "LANG=fr_FR.UTF-8|--help|0|Afficher la version et quitter."
    "LANGUAGE=nl:es LANG=de_DE.UTF-8|-h|0|Mostrar estas opciones y salir."
    "LC_MESSAGES=es_ES.UTF-8 LANG=de_DE.UTF-8|--help|0|Uso:"
    "LC_ALL=fr_FR.UTF-8 LC_MESSAGES=de_DE.UTF-8|--help|0|Utilisation"
    "LANGUAGE=en:de LANG=de_DE.UTF-8|--help|0|Show these options and quit."
    "LANG=C.UTF-8|--help|0|Show these options and quit."
    "LANGUAGE=de|--bogus|2|Unbekannte Option"
    "LANGUAGE=fr|somefile|2|ne prend ni fichier"
    # What to do where TARNO cannot run, too.
    "LANGUAGE=de||1|kein X-Display: DISPLAY ist nicht gesetzt"
    "LANG=es_ES.UTF-8||1|no hay pantalla X"
)
for case in "${language_cases[@]}"; do
    IFS='|' read -r locale args want_status want <<<"$case"
    status=0
    # shellcheck disable=SC2086 # the case's variables and arguments are words of their own
    env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $locale "$tarno" $args \
        >"$WORK/out" 2>"$WORK/err" || status=$?
    what="$locale tarno $args"
    [ "$status" = "$want_status" ] || fail "$what: status $status; $(cat "$WORK/err")"
    grep -qF -- "$want" "$WORK/out" "$WORK/err" || fail "$what printed: $(cat "$WORK/out" "$WORK/err")"
done
[ "$("$tarno" --version)" = "tarno $version" ] || fail "the version line is $("$tarno" --version)"

# Where TARNO cannot run, one line says why and what to do, with status 1. Each case: the session's
# variables | what the line holds.
nowhere=(
    "|DISPLAY is not set; start TARNO inside an X11, GNOME or KDE Plasma session"
    "DISPLAY=:4093|cannot open the X display \":4093\" (no X server there, or it refused TARNO): start TARNO inside"
    "DISPLAY=:4093 --debug|cannot open the X display \":4093\""
    "WAYLAND_DISPLAY=wayland-9 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway|this Wayland session (sway) offers no X11 display (DISPLAY is not set): TARNO works in GNOME and KDE Plasma Wayland sessions"
    "WAYLAND_DISPLAY=wayland-9 XDG_SESSION_TYPE=wayland|this Wayland session offers no X11 display"
    "WAYLAND_DISPLAY=wayland-9 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_RUNTIME_DIR=$WORK|this session's Wayland display \"wayland-9\" is not there: start TARNO inside the GNOME or KDE Plasma session"
    "DISPLAY=:4093 WAYLAND_DISPLAY=wayland-9 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE|this session's X display \":4093\" (Xwayland) is not there"
    "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$WORK WAYLAND_DISPLAY=wayland-9 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-bus|the session bus does not answer"
    "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$WORK WAYLAND_DISPLAY=wayland-9 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-bus|start TARNO inside the GNOME or KDE Plasma session"
)
# Without Qt's Wayland platform, a compositor's socket alone does not open TARNO's windows.
if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*" >/dev/null; then
    python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$WORK/wayland-8"
    nowhere+=("WAYLAND_DISPLAY=wayland-8 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_RUNTIME_DIR=$WORK|install the package qt6-wayland, or switch Xwayland on")
fi
for case in "${nowhere[@]}"; do
    IFS='|' read -r session want_err <<<"$case"
    rm -rf "${WORK:?}/config" "${WORK:?}/home"
    mkdir -p "$WORK/config" "$WORK/home"
    read -r -a words <<<"$session"
    assignments=() options=()
    for word in "${words[@]}"; do
        if [[ $word == --* ]]; then options+=("$word"); else assignments+=("$word"); fi
    done
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP HOME="$WORK/home" \
        XDG_CONFIG_HOME="$WORK/config" "${assignments[@]}" "$tarno" "${options[@]}" >"$WORK/out" 2>"$WORK/err" ||
        status=$?
    what="tarno in \"$session\""
    [ "$status" = 1 ] || fail "$what: status $status; $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "$what printed: $(cat "$WORK/out")"
    [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$what said not one line: $(cat "$WORK/err")"
    grep -q '^tarno: ' "$WORK/err" || fail "$what: $(cat "$WORK/err")"
    grep -qF -- "$want_err" "$WORK/err" || fail "$what said: $(cat "$WORK/err")"
done
echo "command line: ok"
