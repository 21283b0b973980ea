#!/usr/bin/env bash
# The checks of one Debian release's packages (those tools/package.sh prints), in roots of that
# release (tools/root.sh): lintian of the release finds no error in any; in a fresh root,
# `apt-get install ./tarno_*.deb` installs tarno with the Qt plugins it loads and nothing of KWin,
# Qt 5 or KF5, and the program tells its version; then tarno-kwin-effect installs beside it, with
# the very KWin library it asks for, and puts the effect where that KWin looks.
#
#   tests/packaging/release.sh RELEASE DEB...
# SPDX-License-Identifier: MIT
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
release=${1:?usage: release.sh RELEASE DEB...}
shift
[ $# -gt 0 ] || { echo "usage: release.sh RELEASE DEB..." >&2; exit 2; }
fail() { echo "FAIL ($release): $*" >&2; exit 1; }

tarno='' effect=''
for deb in "$@"; do
  deb=$(realpath "$deb")
  case $deb in
    "$here"/*) ;;
    *) fail "$deb is not inside $here, which is all the roots see" ;;
  esac
  case ${deb##*/} in
    tarno_*.deb) tarno=/src/${deb#"$here"/} ;;
    tarno-kwin-effect_*.deb) effect=/src/${deb#"$here"/} ;;
    *) fail "not one of TARNO's packages: $deb" ;;
  esac
done
[ -n "$tarno" ] || fail "no tarno package among $*"

echo "lintian of $release"
# shellcheck disable=SC2016 # the root's shell expands them
tools_out=$("$here/tools/root.sh" "$release" -- sh -c 'lintian --fail-on error "$@" 2>&1' sh "$tarno" ${effect:+"$effect"}) ||
  { echo "$tools_out" >&2; fail "lintian reports errors"; }
grep -v 'running with root privileges' <<<"$tools_out" || true

echo "installing in a fresh $release root"
# shellcheck disable=SC2016 # the root's shell expands them
"$here/tools/root.sh" --fresh "$release" -- bash -euc '
  release=$1 tarno=$2 effect=$3
  fail() { echo "FAIL ($release): $*" >&2; exit 1; }
  # Without what the libraries only recommend: what tarno needs, it asks for itself.
  install() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "$@" >/tmp/apt.log 2>&1 ||
                { cat /tmp/apt.log >&2; fail "apt-get install $* failed"; }; }
  install "$tarno"
  version=$(dpkg-deb -f "$tarno" Version)
  [ "$(tarno --version 2>&1)" = "tarno $version" ] || fail "the installed tarno says \"$(tarno --version 2>&1)\""
  # Qt loads these, nothing links them: the X11 platform, the SVG pictures.
  for plugin in platforms/libqxcb.so imageformats/libqsvg.so; do
    compgen -G "/usr/lib/*/qt6/plugins/$plugin" >/dev/null || fail "installing tarno brought no Qt plugin $plugin"
  done
  pulled=$(dpkg-query -W -f="\${Package}\n" | grep -E "kwin|qt5|kf5" || true)
  [ -z "$pulled" ] || fail "installing tarno brought along: $pulled"
  echo "installed: tarno $version"
  [ -n "$effect" ] || exit 0
  install "$effect"
  kwin=$(dpkg-deb -f "$effect" Depends | grep -Eo "(libkwin6|libkwineffects14) \(= [^)]*\)") ||
    fail "the effect names no KWin release: $(dpkg-deb -f "$effect" Depends)"
  library=${kwin%% *} wanted=${kwin#*= }
  wanted=${wanted%)}
  [ "$(dpkg-query -W -f="\${Version}" "$library")" = "$wanted" ] || fail "$library is not at $wanted"
  plugin=$(dpkg -L tarno-kwin-effect | grep "/kwin/effects/plugins/tarnochord\.so$") || fail "the effect installed no plugin"
  case $library:$plugin in
    libkwin6:*/qt6/plugins/*|libkwineffects14:*/qt5/plugins/*) ;;
    *) fail "the effect of $library went to $plugin" ;;
  esac
  echo "installed: the effect for $library $wanted"' bash "$release" "$tarno" "$effect"
echo "packages of $release: ok"
