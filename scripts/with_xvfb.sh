#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X display of its own (Xvfb), 1024 × 768 in true
# colour: the display the tests, the benchmarks and run.sh use when there is
# no real one. The search for a free display starts at a number taken from
# this process's id, so that tests started side by side do not race for the
# same one. The server is not reset when its last client leaves: a program
# started while it resets (a test starting the next one) could not connect.
set -euo pipefail
exec xvfb-run -a -n "$((100 + $$ % 800))" -s "-screen 0 1024x768x24 -noreset" "$@"
