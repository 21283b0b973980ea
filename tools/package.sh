#!/usr/bin/env bash
# Builds TARNO's Debian packages for a Debian release in a clean root of it (tools/root.sh) and
# prints the path of each .deb, one a line:
#
#   tools/package.sh RELEASE               bookworm, trixie or sid: built from scratch, without tests
#   tools/package.sh --build DIR RELEASE   the packages of DIR, a build folder of this tree that was
#                                          configured in that release's root (as tools/test.sh does)
#
# The packages land in build-packages/RELEASE/: tarno, and tarno-kwin-effect for the KWin of that
# release. Install them with `apt-get install ./tarno_*.deb` (and the effect's on Plasma).
# Needs root, as tools/root.sh does; what the build prints goes to standard error.
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  sed -n '2,/^# SPDX/{/^# SPDX/d;s/^# \{0,1\}//;p}' "$0" >&2
  exit 2
}
build=
while [ $# -gt 0 ]; do
  case $1 in
    --build) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || usage
release=$1
case $release in
  bookworm|trixie|sid) ;;
  *) echo "package.sh: no packages for \"$release\": bookworm, trixie or sid" >&2; exit 2 ;;
esac
if [ -n "$build" ]; then
  case $build in /*|*..*) echo "package.sh: --build takes a folder inside this tree: $build" >&2; exit 2 ;; esac
  [ -f "$build/CPackConfig.cmake" ] || { echo "package.sh: $build is no configured build folder" >&2; exit 2; }
fi

out=build-packages/$release
rm -rf "$out"
mkdir -p "$out"
# In the root the tree is /src; a build from scratch goes to the root's own /tmp and leaves with it.
# shellcheck disable=SC2016 # the root's shell expands them
tools/root.sh "$release" -- bash -euc '
  build=$1 out=$2
  if [ -z "$build" ]; then
    build=/tmp/build
    cmake -S /src -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNO_TESTS=OFF >/dev/null
  fi
  cmake --build "$build"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B /tmp/cpack
  cp /tmp/cpack/*.deb "$out/"' bash "$build" "$out" >&2
for deb in "$out"/*.deb; do
  [ -e "$deb" ] || { echo "package.sh: no package was made" >&2; exit 1; }
  echo "$PWD/$deb"
done
