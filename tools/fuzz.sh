#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for SECONDS (default 60), all
# at once: tools/fuzz.sh [SECONDS] [TARGET...]. Targets: settings, scenario-parser, session, autostart.
# Corpora grow in build-fuzz/corpus/TARGET; a finding is saved in build-fuzz/findings/TARGET, and
# belongs, minimised (fuzz-TARGET -minimize_crash=1 FILE), in fuzz/regressions/TARGET.
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings scenario-parser session autostart)

command -v clang++ >/dev/null || { echo "tools/fuzz.sh needs clang (tools/install-deps.sh installs it)" >&2; exit 2; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz-}"

seeds_of() {
  case "$1" in
    settings) echo fuzz/seeds/settings ;;
    autostart) echo fuzz/seeds/autostart ;;
    *) echo tests/scenarios ;;
  esac
}

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  seeds=$(seeds_of "$target")
  regressions=()
  [ -d "fuzz/regressions/$target" ] && regressions=("fuzz/regressions/$target")
  # Only the scenarios themselves seed the scenario targets, not their expected output.
  find "$seeds" -maxdepth 1 -type f \( -name '*.scenario' -o ! -path 'tests/*' \) -exec cp -n {} "$corpus/" \;
  echo "fuzzing $target for ${seconds}s (log: build-fuzz/$target.log)"
  build-fuzz/bin/fuzz-"$target" "$corpus" "${regressions[@]}" -max_total_time="$seconds" -timeout=20 \
    -max_len=4096 -rss_limit_mb=4096 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"build-fuzz/$target.log" 2>&1 &
  pids+=("$!")
done

status=0
for i in "${!pids[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -E '^stat::number_of_executed_units' "build-fuzz/$target.log" | awk '{print $2}') runs, no finding"
  else
    status=1
    echo "$target: FINDING, see build-fuzz/$target.log and build-fuzz/findings/$target/" >&2
  fi
done
exit $status
