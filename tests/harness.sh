# shellcheck shell=bash
# What every shell test shares, sourced first: a work folder of its own, one end for it, fail and
# skip, and the private X sessions of tools/lib/xsession.sh (wait_until, remember, start_xvfb ...).
#
#   HARNESS_NAME=NAME    (set before sourcing) the work folder's name begins with NAME (tarno-test)
#   HARNESS_LOGS=(GLOB...)  (set before sourcing, or later) the files under WORK whose last lines a
#                        failure shows (TARNO's standard output and error, tarno*.out and tarno*.err)
#   WORK                 the test's folder, made now under TMPDIR
#   WAIT                 seconds any one condition may take on a loaded machine (E2E_WAIT, else 20)
#   at_exit COMMAND...   one more step for the end, run before what was remembered is stopped
#   cleanup              the end (the EXIT trap): the at_exit steps, what was remembered stopped, and
#                        WORK removed, unless the test failed or KEEP (=1) asks to keep it; a folder kept
#                        is named on standard error
#   fail MESSAGE         "FAIL: MESSAGE", the last lines of the logs, and the end with status 1
#   skip REASON          "SKIP: REASON" and the end with status 77 (CTest's skip)
# SPDX-License-Identifier: MIT

set -euo pipefail

# shellcheck source=tools/lib/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/lib/xsession.sh"

# TARNO speaks the language the locale asks for; the tests read its English words, whatever the
# developer's desktop speaks (a test of another language sets its own).
export LANGUAGE=en
WORK=$(mktemp -d "${TMPDIR:-/tmp}/${HARNESS_NAME:-tarno-test}.XXXXXX")
# shellcheck disable=SC2034 # read by the tests
WAIT=${E2E_WAIT:-20}
if [ -z "${HARNESS_LOGS+set}" ]; then HARNESS_LOGS=("tarno*.out" "tarno*.err"); fi
HARNESS_AT_EXIT=()

at_exit() { HARNESS_AT_EXIT+=("$(printf '%q ' "$@")"); }

cleanup() {
    local status=$? step
    for step in "${HARNESS_AT_EXIT[@]}"; do eval "$step" || true; done
    stop_remembered
    if [ "$status" -ne 0 ] || { [ -n "${KEEP:-}" ] && [ "$KEEP" != 0 ]; }; then
        echo "work folder: $WORK" >&2
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    local pattern f
    for pattern in "${HARNESS_LOGS[@]}"; do
        for f in "$WORK"/$pattern; do
            [ -f "$f" ] || continue
            echo "--- $(basename "$f") (last lines)" >&2
            tail -n 20 "$f" >&2
        done
    done
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit 77
}
