#!/usr/bin/env bash
# Installs what is needed, builds from scratch and runs every test: unit, page and end-to-end; then
# the unit and page tests again under the sanitizers (TARNO_SANITIZE_TESTS=0 leaves that out).
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
rm -rf build
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
tools/build.sh -DTARNO_WERROR=$werror
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"

if [ "${TARNO_SANITIZE_TESTS:-1}" != 0 ]; then
  # AddressSanitizer with leak detection, UndefinedBehaviorSanitizer with float casts; any finding
  # fails its test. Only the programs the unit and page tests run are built.
  rm -rf build-sanitize
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize
  ctest --preset sanitize -j "$(nproc)"
fi
