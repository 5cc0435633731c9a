# SPDX-License-Identifier: GPL-3.0-or-later
# The preamble of the install checks: each check_*.sh sources this first.
# Strict mode, a scratch folder ($work) removed on exit, and a count of
# failed checks: fail records one and goes on, so that one run reports every
# fault; stop ends the check at once, when nothing after it could be checked;
# finish ends it, failing if any check failed.
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

stop() {
    echo "FAIL: $*" >&2
    exit 1
}

# finish SUMMARY: prints "SUMMARY: all checks passed", or fails.
finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "$*: all checks passed"
}
