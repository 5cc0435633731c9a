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
# Qt wants a runtime folder and says so at every start where there is none
# (root on a server): give the runs a private one.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
"$(dirname "$0")/../../scripts/with_xvfb.sh" \
    "$build/bench/startup/tovrel_startup_bench" --runs "$runs" \
    "$build/bench/startup/tovrel_bare_window" "$build/bench/startup/tovrel_text_window" "$build/tovrel" \
    "$build/tovrel-planner"
