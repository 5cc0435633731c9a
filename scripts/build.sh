#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the programs, tests and benchmarks into build/.
# Arguments go to the build: scripts/build.sh --target tovrel builds just that.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)" "$@"
