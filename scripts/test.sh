#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs the whole test suite:
# the sanitizer build and its tests, a short run of every fuzz target, then
# the normal build and its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/sanitize.sh
scripts/fuzz.sh
scripts/build.sh
ctest --preset default --parallel "$(nproc)"
