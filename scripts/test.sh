#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/sanitize.sh   # sanitizer build (build-asan/) and its tests
scripts/fuzz.sh 60    # each fuzz target for a minute (build-fuzz/)
scripts/build.sh
cd build
ctest --output-on-failure --timeout 600
