# Sourced by every shell check: `check DESCRIPTION COMMAND...` runs the command and counts it as
# passed or failed; `checks_done` closes with "N passed, N failed" and fails on any failure, or when
# nothing was checked at all.
# shellcheck shell=bash

checks_passed=0
checks_failed=0

check() {
    local what=$1
    shift
    if "$@"; then
        printf 'ok   %s\n' "$what"
        checks_passed=$((checks_passed + 1))
    else
        printf 'FAIL %s\n' "$what"
        checks_failed=$((checks_failed + 1))
    fi
}

checks_done() {
    echo "$checks_passed passed, $checks_failed failed"
    [ "$checks_failed" -eq 0 ] && [ "$checks_passed" -gt 0 ]
}
