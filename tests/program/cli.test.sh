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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each case: arguments | status | what standard output holds ("" for nothing) | what the one line on
# standard error holds ("" for no line).
cases=(
    "--help|0|--preferences|"
    "-h|0|--about|"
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
        rm -rf "${work:?}/config" "${work:?}/home"
        mkdir -p "$work/config" "$work/home"
        env=(env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE=en HOME="$work/home"
            XDG_CONFIG_HOME="$work/config")
        [ "$display" = unset ] || env+=(DISPLAY="$display")
        status=0
        # shellcheck disable=SC2086 # the case's arguments are words of their own
        "${env[@]}" "$tarno" $args >"$work/out" 2>"$work/err" || status=$?
        what="tarno $args (DISPLAY $display)"
        [ "$status" = "$want_status" ] || fail "$what: status $status; $(cat "$work/err")"
        if [ -n "$want_out" ]; then
            grep -qF -- "$want_out" "$work/out" || fail "$what printed: $(cat "$work/out")"
        else
            [ ! -s "$work/out" ] || fail "$what printed: $(cat "$work/out")"
        fi
        if [ "$want_status" = 0 ]; then
            [ ! -s "$work/err" ] || fail "$what said: $(cat "$work/err")"
        else
            [ "$(wc -l <"$work/err")" = 1 ] || fail "$what said not one line: $(cat "$work/err")"
            grep -q '^tarno: ' "$work/err" || fail "$what: $(cat "$work/err")"
            [ -z "$want_err" ] || grep -qF -- "$want_err" "$work/err" || fail "$what said: $(cat "$work/err")"
        fi
        [ -z "$(find "$work/config" "$work/home" -mindepth 1)" ] || fail "$what touched the settings: $(find "$work/config" "$work/home")"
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
)
for case in "${language_cases[@]}"; do
    IFS='|' read -r locale args want_status want <<<"$case"
    status=0
    # shellcheck disable=SC2086 # the case's variables and arguments are words of their own
    env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $locale "$tarno" $args \
        >"$work/out" 2>"$work/err" || status=$?
    what="$locale tarno $args"
    [ "$status" = "$want_status" ] || fail "$what: status $status; $(cat "$work/err")"
    grep -qF -- "$want" "$work/out" "$work/err" || fail "$what printed: $(cat "$work/out" "$work/err")"
done
[ "$("$tarno" --version)" = "tarno $version" ] || fail "the version line is $("$tarno" --version)"
echo "command line: ok"
