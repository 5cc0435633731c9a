#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tovrel (the program and its help, nothing
# else) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh --target tovrel
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run: no display found; starting Tovrel on a virtual X display (Xvfb)"
    exec scripts/with_xvfb.sh build/tovrel
fi
exec build/tovrel
