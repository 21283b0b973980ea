#!/usr/bin/env bash
# Installs the Debian packages TARNO needs (and, for the checks, ESLint from the npm registry):
#
#   tools/install-deps.sh run   what building and running tarno need (the run command): the build, and
#                               the private desktop of its tour where there is no display
#   tools/install-deps.sh       all of that and what the tests, benchmarks and checks need
#   tools/install-deps.sh list  prints what building tarno needs, one package a line, and installs nothing
#                               (the roots of other releases take it: tools/root.sh)
# SPDX-License-Identifier: MIT
set -euo pipefail

# Building tarno.
build=(
  cmake ninja-build g++ pkg-config dpkg-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-l10n-tools
  libx11-dev libxcb1-dev libxcb-xinput-dev libxcb-randr0-dev libxcb-ewmh-dev libxcb-icccm4-dev
  libxcb-xkb-dev libxcb-xinerama0-dev libxcb-xtest0-dev libxcb-res0-dev x11proto-dev
  libxkbcommon-x11-dev xkb-data
)
# The run command's private desktop and tour: an X server, a window manager, a panel with a tray, sample
# windows, input, the wallpaper colour and screenshots.
desktop=(
  xvfb openbox tint2 xterm xdotool x11-utils x11-xserver-utils imagemagick fonts-dejavu-core
)
# The tests, the benchmarks and the tree's checks.
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xserver-xephyr fluxbox x11-xkb-utils wmctrl trayer xinput
  # The fuzz targets (tools/fuzz.sh): clang with libFuzzer and its sanitizer runtimes.
  clang libclang-rt-14-dev
  # The end-to-end window-manager matrix: its window managers (mutter composites through Mesa), a
  # private session bus for them, a GTK client's headers; python3 reads JSON in the fault tests.
  pekwm icewm xfwm4 mutter libgl1-mesa-dri dbus-daemon libgtk-3-dev python3
  # A window manager that cannot iconify; one that lists _NET_MOVERESIZE_WINDOW and ignores it.
  i3-wm herbstluftwm
  # The GNOME end-to-end cases and benchmark: a headless GNOME Shell and its Xwayland, PipeWire for
  # the stream its remote desktop needs for absolute motion, the system's Python with PyGObject and
  # GTK for the driver and the test window.
  gnome-shell xwayland pipewire python3-gi gir1.2-gtk-3.0
  # Node.js parses the GNOME Shell 45 form of the extension, and runs ESLint over the agents.
  nodejs
  # The KWin agent and its end-to-end tests: a headless KWin, the headers and CMake modules its effect
  # builds with, the tests' own Wayland client (the client library, the scanner and the protocol
  # files), gdbus for KWin's window list, and Qt's Wayland platform for TARNO's own windows in KWin.
  kwin-wayland kwin-dev extra-cmake-modules libwayland-dev libwayland-bin wayland-protocols
  plasma-wayland-protocols libglib2.0-bin qt6-wayland
  # The package's checks.
  desktop-file-utils appstream lintian
  # The roots of the other Debian releases (tools/root.sh), made from the archive and checked with its keys.
  mmdebstrap debian-archive-keyring
  # The tree's own checks (tools/lint.sh).
  clang-format shellcheck
)

case "${1:-all}" in
  list) printf '%s\n' "${build[@]}"; exit 0 ;;
  run) packages=("${build[@]}" "${desktop[@]}") ;;
  all) packages=("${build[@]}" "${desktop[@]}" "${test[@]}") ;;
  *) echo "usage: tools/install-deps.sh [run|list]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm comes with a Node.js of its own making; Debian's own Node.js wants its npm package.
if [ "${1:-all}" = all ] && ! command -v npm >/dev/null; then missing+=(npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi

# ESLint for the agents' JavaScript (tools/lint.sh js), at the versions package-lock.json pins; from
# npm's cache when it has them.
if [ "${1:-all}" = all ]; then
  cd "$(dirname "$0")/.."
  npm ci --prefer-offline --no-audit --no-fund
fi
