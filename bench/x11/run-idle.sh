#!/usr/bin/env bash
# What a waiting TARNO costs, alone: wakeups of TARNO and its keeper while idle, its CPU at rest and
# with Preferences open, its memory over 15,000 arms and disarms (bench/x11/idle.cpp), on a private
# Xvfb with openbox; prints the table rows of bench/x11/run-all.sh that belong to it.
# Usage: bench/x11/run-idle.sh [BUILD_FOLDER] [RUNS] [SECONDS]   (3 windows of 10 s each: 3 minutes)
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-3}
seconds=${3:-10}
for count in "$runs" "$seconds"; do
    [[ $count =~ ^[1-9][0-9]{0,3}$ ]] || {
        echo "run-idle.sh: RUNS and SECONDS are whole numbers from 1 to 9999, not \"$count\"" >&2
        exit 2
    }
done
# shellcheck source=bench/x11/desktop.sh
. bench/x11/desktop.sh

bench_desktop
start_bench_tarno || exit 1
"$build/bin/bench-x11-idle" "$build/bin/tarno" "$TARNO_PID" --runs "$runs" --seconds "$seconds" >"$work/samples"
"$build/bin/bench-x11-report" "$work/samples"
