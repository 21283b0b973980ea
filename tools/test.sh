#!/usr/bin/env bash
# Installs what is needed, builds from scratch and runs every test: unit, page and end-to-end.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
rm -rf build
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
tools/build.sh -DTARNO_WERROR=$werror
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
