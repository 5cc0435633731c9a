#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the test suite there.
# Any sanitizer report fails the test it happens in.
#
# Run scripts/setup.sh first on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${TOVREL_ASAN_DIR:-build-asan}"  # TOVREL_ASAN_DIR may name another folder
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_SANITIZE=ON -DTOVREL_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel 2

# Leaks are checked; the known leaks of Qt and fontconfig themselves (caches
# kept until exit) are suppressed, and only those.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cd "$build"
ctest --output-on-failure --timeout 900
