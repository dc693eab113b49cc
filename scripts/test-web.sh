#!/bin/bash
# Proves the page that scripts/build-web.sh made in Debian's Chromium, headless: the tests labelled
# browser in the page's build (tests/web), whose screenshots are copied to build/web/shots. Where
# build-web.sh built the page in a Debian 13 root, the test runs in that root too, with that
# release's Chromium, on the build the root kept.
set -euo pipefail
cd "$(dirname "$0")/.."
# The weights, the times and the count of checks are printed whatever the outcome (run by sh -c).
# shellcheck disable=SC2016
test='scripts/install-deps.sh --web-test || exit
    status=0
    ctest --preset web || status=$?
    grep -hE "^(the page|the bare page|main window|[0-9]+ passed)" build/web/app/Testing/Temporary/LastTest.log
    exit $status'
shots=build/web/app/tests/web/shots
status=0
if [ -f build/web/app/CTestTestfile.cmake ]; then
    sh -c "$test" || status=$?
    from=$shots
else
    kept="${QEL_DEBIAN_ROOTS:-build/debian-roots}/trixie/root/root/qel"
    [ -f "$kept/build/web/app/CTestTestfile.cmake" ] ||
        { echo "No page's build here or in the Debian 13 root: run scripts/build-web.sh first." >&2; exit 1; }
    [ "$(id -u)" -eq 0 ] || { echo "The page was built in a Debian 13 root, which needs root: sudo $0" >&2; exit 1; }
    scripts/test-in-debian.sh trixie --shell -- sh -c "$test" || status=$?
    from=$kept/$shots
fi
# What the browser showed, a failed run's too.
rm -rf build/web/shots
mkdir -p build/web
[ ! -d "$from" ] || cp -a "$from" build/web/shots
exit "$status"
