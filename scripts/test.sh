#!/usr/bin/env bash
# Set up, build and run the whole test suite, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then run every fuzz target
# briefly. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
for preset in default asan; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    ctest --preset "$preset" -j "$jobs"
done

echo "== fuzz: build (clang, libFuzzer) and a short run of each target"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for f in build/fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    mkdir -p "$corpus/$name"
    seeds=()
    [ -d "fuzz/corpus/${name#fuzz_}" ] && seeds=("fuzz/corpus/${name#fuzz_}")
    echo "-- $name"
    TMPDIR="$corpus" "$f" -max_total_time="${QPV_FUZZ_SECONDS:-5}" -rss_limit_mb=2048 -print_final_stats=0 \
        "$corpus/$name" "${seeds[@]}" 2>"$corpus/$name.log" || { tail -40 "$corpus/$name.log"; exit 1; }
done
echo "fuzz: all targets ran clean"
