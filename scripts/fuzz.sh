#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (address, undefined and float-cast
# sanitizers) and runs each for SECONDS (default 60), FUZZ_JOBS at a time (default 4), starting
# from the seed corpus of tests/fuzz/corpus/TARGET, which holds the inputs of every fault found
# so far. New inputs go to build/fuzz/runs/TARGET/new, crashes to build/fuzz/runs/TARGET/artifacts.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-4}"
bash scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${BUILD_JOBS:-$(nproc)}"
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
out=build/fuzz/runs
mkdir -p "$out"
run_one() {
    local t=$1 work="$out/$1"
    rm -rf "$work"
    mkdir -p "$work/new" "$work/artifacts"
    if nice ./build/fuzz/fuzz_"$t" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/new" "tests/fuzz/corpus/$t" >"$work/log" 2>&1; then
        local runs
        runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" | awk '{print $2}')
        echo "fuzz_$t: no crash in ${secs} s, ${runs:-?} runs, corpus $(ls "$work/new" | wc -l) new inputs"
    else
        echo "fuzz_$t: FAILED, see $work/log and $work/artifacts"
        grep -E "ERROR|SUMMARY|#[0-9]+ 0x" "$work/log" | head -25
        return 1
    fi
}
export -f run_one
export secs out
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
