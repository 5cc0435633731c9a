#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the test suite there.
# Any sanitizer report fails the test it happens in.
#
# Run scripts/setup.sh first on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)"

# Leaks are checked; the known leaks of Qt and fontconfig themselves (caches
# kept until exit) are suppressed, and only those.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

ctest --preset sanitize --parallel "$(nproc)"
