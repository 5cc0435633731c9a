#!/usr/bin/env bash
# Installs what is missing, builds Tovrel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run: no display found; starting Tovrel on a virtual X display (Xvfb)"
    exec xvfb-run -a -s "-screen 0 1024x768x24" build/tovrel
fi
exec build/tovrel
