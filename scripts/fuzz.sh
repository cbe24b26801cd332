#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each for SECONDS (default 60), with a
# corpus seeded from the shipped modules. Not part of CI.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j4
for target in build-fuzz/fuzz_*; do
    name=$(basename "$target")
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    cp -n assets/*.json tests/fixtures/sync/assets/*.json "$corpus/" 2>/dev/null || true
    echo "== $name for $seconds s"
    "$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "$corpus" \
        2>&1 | grep -E "^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==ERROR)|Done" || true
done
