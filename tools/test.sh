#!/usr/bin/env bash
# Installs what is needed, builds from scratch and runs every test: unit, page and end-to-end; then
# all of them but the tree's and the package's checks again under the sanitizers
# (TARNO_SANITIZE_TESTS=0 leaves that out).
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
  # AddressSanitizer with leak detection, UndefinedBehaviorSanitizer with float casts, the tarno
  # program on private X servers included. UndefinedBehaviorSanitizer stops a process at its first
  # finding; AddressSanitizer writes its reports, leaks at the end of a process among them, into
  # build-sanitize/finding.PID, so that a leak in a TARNO a script started in the background fails
  # the run as surely as one in a test program.
  rm -rf build-sanitize
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize
  status=0
  ctest --preset sanitize -j "$(nproc)" || status=$?
  if compgen -G 'build-sanitize/finding.*' >/dev/null; then
    for report in build-sanitize/finding.*; do
      echo "--- $report" >&2
      cat "$report" >&2
    done
    echo "the sanitizers reported the findings above" >&2
    status=1
  fi
  [ "$status" -eq 0 ] || exit "$status"
fi
