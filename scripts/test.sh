#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs the whole test suite:
# the sanitizer build and all its tests, a short run of every fuzz target,
# then the optimised build as users get it (build-check/) and what is worth
# checking there again or only there: the core tests, the fuzz corpora, the
# programs end to end, the install and the package. The Qt Test programs
# that drive the windows run once, in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/sanitize.sh
scripts/fuzz.sh
cmake --preset check >/dev/null
cmake --build --preset check --parallel "$(nproc)"
ctest --preset check --parallel "$(nproc)"
