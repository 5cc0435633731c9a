#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and memory of Tovrel beside a bare Qt window (the yardstick)
# and the same window with one label, then of the planner beside the
# calculator ("x prev" on its line), on a virtual X display of their own.
#
#   bench/startup/run_startup_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
exec "$(dirname "$0")/../../scripts/with_xvfb.sh" \
    "$build/bench/startup/tovrel_startup_bench" --runs "$runs" \
    "$build/bench/startup/tovrel_bare_window" "$build/bench/startup/tovrel_text_window" "$build/tovrel" \
    "$build/tovrel-planner"
