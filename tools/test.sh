#!/usr/bin/env bash
# Installs what is needed, builds from scratch and runs every test: unit, page and end-to-end; then,
# in roots of Debian 13 and unstable, the GNOME and KWin end-to-end groups on their GNOME Shell and
# KWin and the packages' checks, and the packages of every release checked in fresh roots of it
# (TARNO_RELEASE_TESTS=0 leaves that out); then all of the first tests but the tree's and the
# package's checks again under the sanitizers with a minute of random gestures, and the tests of the
# watchdog thread and the keeper under ThreadSanitizer (TARNO_SANITIZE_TESTS=0 leaves all that out).
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."

# timed NAME COMMAND...: runs COMMAND, noting how long it took under NAME; the run ends with the
# table of them, also when a step stops it.
timings=()
timed() {
  local name=$1 start=$SECONDS status=0 note=''
  shift
  "$@" || status=$?
  [ "$status" = 0 ] || note=' (failed)'
  timings+=("$(printf '%-36s %5d s%s' "$name" $((SECONDS - start)) "$note")")
  return "$status"
}

trap 'printf "%s\n" "${timings[@]}" >&2' EXIT

tools/install-deps.sh
rm -rf build
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
timed "host: build" tools/build.sh -DTARNO_WERROR=$werror
# The soak runs alone, under the sanitizers, below.
timed "host: tests" ctest --test-dir build --output-on-failure -j "$(nproc)" -LE '^soak$' "$@"

# in_root RELEASE: TARNO built from scratch in that release's root with its tests (no sanitizers),
# then the GNOME and KWin end-to-end groups and the package's checks. Everything they need is in the
# root, so a test that skips there fails the release. Its status is 3 when the build failed.
in_root() {
  # shellcheck disable=SC2016 # the root's shell expands them
  tools/root.sh "$1" -- bash -euc '
    release=$1 werror=$2 build=build-$1
    rm -rf "$build"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNO_TESTS=ON -DTARNO_WERROR="$werror" >/dev/null
    cmake --build "$build" || exit 3
    status=0
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R "^(e2e\.(gnome|kwin)\.|packaging\.)" \
      | tee /tmp/ctest.log
    [ "${PIPESTATUS[0]}" = 0 ] || status=1
    if grep -q "^The following tests did not run:" /tmp/ctest.log; then
      echo "$release: the tests above did not run, in a root that has all they need" >&2
      status=1
    fi
    exit "$status"' bash "$1" "$werror"
}

# packages RELEASE [BUILD]: the release's packages (from BUILD, a tree in_root built, or from scratch)
# checked in roots of that release.
packages() {
  local debs
  debs=$(tools/package.sh ${2:+--build "$2"} "$1") || return 1
  # shellcheck disable=SC2086 # one path a line, none with spaces
  tests/packaging/release.sh "$1" $debs
}

failed=()
if [ "${TARNO_RELEASE_TESTS:-1}" != 0 ]; then
  for release in trixie sid; do
    timed "$release: making its root" tools/root.sh "$release" >/dev/null || { failed+=("$release"); continue; }
    status=0
    timed "$release: build, GNOME, KWin, package" in_root "$release" || status=$?
    case $status in
      0) ;;
      3) failed+=("$release build"); continue ;;
      *) failed+=("$release") ;;
    esac
    timed "$release: its packages" packages "$release" "build-$release" || failed+=("$release packages")
  done
  timed "bookworm: making its root" tools/root.sh bookworm >/dev/null &&
    timed "bookworm: its packages" packages bookworm || failed+=("bookworm packages")
  if [ ${#failed[@]} -gt 0 ]; then
    echo "failed in the roots of other releases: ${failed[*]}" >&2
  fi
fi

# sanitized PRESET [TEST_PRESET...]: builds PRESET from scratch and runs its tests (or those of the
# test presets named). Its processes write their reports into build-PRESET/finding.PID
# (ThreadSanitizer, AddressSanitizer and its leak reports at the end of a process), so that a
# finding in a TARNO a script started in the background fails the run as surely as one in a test
# program.
sanitized() {
  local preset=$1 status=0 report tests
  shift
  rm -rf "build-$preset"
  cmake --preset "$preset" >/dev/null || return 1
  cmake --build --preset "$preset" || return 1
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
  timed "host: sanitized tests, soak" sanitized sanitize sanitize soak
  # ThreadSanitizer: the end-to-end tests of the grab's watchdog thread and the keeper.
  timed "host: ThreadSanitizer" sanitized tsan
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed in the roots of other releases: ${failed[*]}" >&2
  exit 1
fi
