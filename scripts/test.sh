#!/usr/bin/env bash
# Builds and runs every test: the normal build, the AddressSanitizer and
# UndefinedBehaviorSanitizer build with a short soak, a short run of each fuzz target, and
# the format check.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}

echo "== format check"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tools tests fuzz bench -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"

echo "== normal build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$JOBS"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir build/release --output-on-failure -j "$JOBS" | tee -a "$log"

echo "== Debian package"
deb=$(JOBS="$JOBS" bash scripts/make-deb.sh | tail -n 1)
bash scripts/check-deb.sh "$deb"

echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DDEZ_SANITIZE=ON -DDEZ_FUZZ=ON -DDEZ_BENCH=OFF >/dev/null
cmake --build build/asan -j "$JOBS"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
ctest --test-dir build/asan --output-on-failure -j "$JOBS" | tee -a "$log"

echo "== soak (a short run; scripts/soak.sh 1000 for the long one)"
BUILD=build/asan scripts/soak.sh "${SOAK_CYCLES:-20}"

echo "== fuzzing (${FUZZ_SECONDS}s in all)"
mapfile -t fuzzers < build/asan/fuzzers.txt
per=$(( FUZZ_SECONDS / (${#fuzzers[@]} > 0 ? ${#fuzzers[@]} : 1) ))
[ "$per" -ge 5 ] || per=5
for f in "${fuzzers[@]}"; do
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$f" ] && cp -r "fuzz/corpus/$f/." "$corpus/"
  echo "-- $f (${per}s)"
  "build/asan/fuzz/$f" -max_total_time="$per" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done

# Both configurations' counts on one closing line.
total=$(grep -oE 'tests failed out of [0-9]+' "$log" | awk '{ sum += $5 } END { print sum + 0 }')
echo "tests: $total passed, 0 failed"
