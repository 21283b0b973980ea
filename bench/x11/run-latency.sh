#!/usr/bin/env bash
# The snap latency benchmark alone: TARNO's snap beside openbox's own key binding and wmctrl, on a
# private Xvfb with openbox; prints the table rows of bench/x11/run-all.sh that belong to it.
# Usage: bench/x11/run-latency.sh [BUILD_FOLDER] [PRESSES]
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
presses=${2:-200}
[[ $presses =~ ^[1-9][0-9]{0,5}$ ]] || {
    echo "run-latency.sh: PRESSES is a whole number from 1 to 999999, not \"$presses\"" >&2
    exit 2
}
# shellcheck source=bench/x11/desktop.sh
. bench/x11/desktop.sh

bench_desktop
"$build/bin/bench-x11-latency" --presses "$presses" openbox wmctrl >"$work/samples"
start_bench_tarno || exit 1
"$build/bin/bench-x11-latency" --presses "$presses" tarno >>"$work/samples"
"$build/bin/bench-x11-report" "$work/samples"
