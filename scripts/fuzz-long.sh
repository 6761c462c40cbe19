#!/usr/bin/env bash
# A long fuzzing run, offline: builds the fuzz targets optimised with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each target until it has made RUNS executions (default
# ten million), and merges what it found into the seed corpus in fuzz/corpus/. Targets run
# one after another, each on one core; name some to run only those.
#   scripts/fuzz-long.sh [--runs N] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10000000
if [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
fi

build=${BUILD:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDEZ_SANITIZE=ON -DDEZ_FUZZ=ON -DDEZ_BENCH=OFF -DDEZ_GUI=OFF >/dev/null
mapfile -t all <"$build/fuzzers.txt"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for f in "${targets[@]}"; do
  mkdir -p "$work/$f" "fuzz/corpus/$f" "$build/crashes/$f"
  cp -r "fuzz/corpus/$f/." "$work/$f/"
  echo "-- $f: $runs executions"
  "$build/fuzz/$f" -runs="$runs" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$f/" "$work/$f" 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|==|SUMMARY)' || true
  # Only inputs that add coverage join the seed corpus.
  "$build/fuzz/$f" -merge=1 "fuzz/corpus/$f" "$work/$f" >/dev/null 2>&1
done
echo "crashes, if any: $build/crashes/"
