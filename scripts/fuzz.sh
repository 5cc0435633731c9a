#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ and runs
# each for a bounded time, as many at once as there are processors (each
# target is one process). A crash, hang, sanitizer report or broken property
# fails the script; the input that caused it is kept in build-fuzz/artifacts/
# (replay it by passing it to the target).
#
#   scripts/fuzz.sh                         # every target, TOVREL_FUZZ_SECONDS each (10)
#   scripts/fuzz.sh 900 recalculate_fuzzer  # a long hunt: one target for 15 minutes
#
# Run scripts/setup.sh first on a fresh machine (it installs clang and its
# fuzzing runtime).
set -euo pipefail
cd "$(dirname "$0")/.."

# The time each target runs in the test command; a number as the first
# argument overrides it.
seconds="${TOVREL_FUZZ_SECONDS:-10}"
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")

build=build-fuzz
if [[ -n "${TOVREL_FUZZ_DIR:-}" ]]; then  # another folder, for a hunt beside the usual one
    build=$TOVREL_FUZZ_DIR
    cmake --preset fuzz -B "$build" >/dev/null
else
    cmake --preset fuzz >/dev/null
fi
# Every target the build lists (fuzz/CMakeLists.txt), unless some are named.
((${#targets[@]})) || mapfile -t targets <"$build/fuzz/targets.txt"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts" "$build/logs"

# One target for the time given; its report on standard output.
fuzz_one() {
    local target=$1
    # New inputs go to the working corpus in the build folder; the committed
    # seeds are only read.
    local corpus="$build/corpus/$target"
    local log="$build/logs/$target.log"
    mkdir -p "$corpus"
    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                   -artifact_prefix="$build/artifacts/$target-")
    if [[ -e "fuzz/$target.dict" ]]; then options+=(-dict="fuzz/$target.dict"); fi
    if ! "$build/fuzz/$target" "${options[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $target FAILED; the input is in $build/artifacts/"
        return 1
    fi
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target passed: $runs executions, $(find "$corpus" -type f | wc -l) inputs in its corpus"
}

echo "fuzz: ${#targets[@]} targets for ${seconds}s each, $(nproc) at a time (logs in $build/logs/)"
failed=0
running=()
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    running+=($!)
    if ((${#running[@]} >= $(nproc))); then
        wait "${running[0]}" || failed=1
        running=("${running[@]:1}")
    fi
done
for pid in "${running[@]}"; do wait "$pid" || failed=1; done
if ((failed)); then
    echo "fuzz: a target failed" >&2
    exit 1
fi
