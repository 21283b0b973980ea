#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing TARNO need.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libxcb1-dev libxcb-xinput-dev libxcb-randr0-dev libxcb-ewmh-dev libxcb-icccm4-dev
  libxcb-xkb-dev libxcb-xinerama0-dev libxcb-xtest0-dev libxcb-res0-dev x11proto-dev
  libxkbcommon-x11-dev xkb-data
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xserver-xephyr openbox fluxbox xdotool xterm x11-utils x11-xserver-utils x11-xkb-utils wmctrl trayer
  imagemagick fonts-dejavu-core
  # The end-to-end window-manager matrix: its window managers (mutter composites through Mesa), a
  # private session bus for them, a GTK client's headers; python3 reads JSON in the fault tests.
  pekwm xfwm4 mutter libgl1-mesa-dri dbus-daemon libgtk-3-dev python3
  # The tree's own checks (tools/lint.sh).
  clang-format shellcheck
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
