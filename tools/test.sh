#!/usr/bin/env bash
# Installs what is needed, builds from scratch and runs every test: unit, page and end-to-end; then
# all of them but the tree's and the package's checks again under the sanitizers with a minute of
# random gestures, and the tests of the watchdog thread and the keeper under ThreadSanitizer
# (TARNO_SANITIZE_TESTS=0 leaves all that out).
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
rm -rf build
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
tools/build.sh -DTARNO_WERROR=$werror
# The soak runs alone, under the sanitizers, below.
ctest --test-dir build --output-on-failure -j "$(nproc)" -LE '^soak$' "$@"

# sanitized PRESET [TEST_PRESET...]: builds PRESET from scratch and runs its tests (or those of the
# test presets named). Its processes write their reports into build-PRESET/finding.PID
# (ThreadSanitizer, AddressSanitizer and its leak reports at the end of a process), so that a
# finding in a TARNO a script started in the background fails the run as surely as one in a test
# program.
sanitized() {
  local preset=$1 status=0 report tests
  shift
  rm -rf "build-$preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  for tests in "${@:-$preset}"; do
    ctest --preset "$tests" -j "$(nproc)" || status=$?
  done
  if compgen -G "build-$preset/finding.*" >/dev/null; then
    for report in "build-$preset"/finding.*; do
      echo "--- $report" >&2
      cat "$report" >&2
    done
    echo "the sanitizers of the $preset preset reported the findings above" >&2
    status=1
  fi
  return "$status"
}

if [ "${TARNO_SANITIZE_TESTS:-1}" != 0 ]; then
  # AddressSanitizer with leak detection and UndefinedBehaviorSanitizer with float casts (which
  # stops a process at its first finding): every test but the tree's and the package's checks,
  # the tarno program on private X servers included; then, alone, a minute of random gestures.
  sanitized sanitize sanitize soak
  # ThreadSanitizer: the end-to-end tests of the grab's watchdog thread and the keeper.
  sanitized tsan
fi
