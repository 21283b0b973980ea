#!/usr/bin/env bash
# The GNOME benchmark on this machine's GNOME Shell and on those of other Debian releases in one run,
# one table each: in each release's root (tools/root.sh) TARNO is built against that release's Qt.
#
#   bench/gnome/releases.sh [RELEASE...]     (trixie unless named; build/ holds this machine's build)
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/../.."
/usr/bin/python3 bench/gnome/gnome_bench.py build
for release in "${@:-trixie}"; do
  echo
  tools/root.sh "$release" -- bash -c "cmake -S . -B build-$release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNO_TESTS=OFF >/dev/null && cmake --build build-$release --target tarno tarno_gnome_shell_extension >/dev/null \
    && /usr/bin/python3 bench/gnome/gnome_bench.py build-$release"
done
