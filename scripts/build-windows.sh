#!/bin/bash
# Builds the program for 64-bit Windows here, with a Qt built for it from Debian's source (the first
# run builds that Qt: about an hour), runs the test suite under Wine, and makes the installer and the
# portable zip, then installs, starts and uninstalls them under Wine, and proves that they can be
# signed (the tests labelled windows, tests/windows). Everything lands in build/windows.
#   scripts/build-windows.sh            all of it
#   scripts/build-windows.sh --no-test  build and package only
# Given QEL_SIGN_CONFIG, a shell file that sets the variables packaging/windows/sign.sh reads, every
# program file and the installer are signed as it says. What configuring, compiling and packaging
# print goes to logs in build/windows/app; a failure prints the end of its log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
test=yes
[ "${1:-}" = "--no-test" ] && test=no

qt="${QEL_WINDOWS_QT:-$root/build/windows/qt}"
scripts/build-qt.sh windows "$qt"
version=$(cat "$qt/qel-source-version")
build="$root/build/windows/app"
jobs=$(nproc 2>/dev/null || echo 2)

. scripts/wine-session.sh
trap wine_stop EXIT
trap 'exit 130' INT TERM
# Wine in a prefix of the build's own (never the user's), made or brought up to date before anything
# runs in it; the tests find Qt's and the compiler's libraries on its path (the shipped folder has
# them beside the program).
wine_prefix "$root/build/windows/wine"
WINEPATH=$(wine_library_path "$qt")
export WINEPATH

step() { # name, command...
    local log=$build/$1.log
    shift
    mkdir -p "$build"
    "$@" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "Failed; the lines above end $log." >&2
        exit 1
    }
}

export QEL_WINDOWS_QT="$qt" QEL_SIGN_CONFIG="${QEL_SIGN_CONFIG:-}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}"
if [ "$test" = yes ]; then
    echo "== configure, build, the suites under Wine, the installer and the zip and their signing (Qt $version for Windows in $qt)"
    # Wine's own processes gone, so that the suites' Wine starts afresh on the X server below, which
    # it needs to make windows, offscreen or not, with a window manager: without one Wine 10 gives no
    # window of Qt's windows platform the keyboard. The package checks bring X servers and Wine
    # prefixes of their own; their fixture makes the packages.
    wineserver -w
    wine_start_x
    openbox >/dev/null 2>&1 &
    step workflow cmake --workflow --preset windows
    grep -h 'tests passed' "$build/workflow.log"
    grep -h '^[0-9]* passed, [0-9]* failed' "$build/Testing/Temporary/LastTest.log"
else
    echo "== configure, build, the installer and the zip (Qt $version for Windows in $qt)"
    step workflow cmake --workflow --preset windows-no-test
fi
package_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
ls -l "$build/qel-predictions-$package_version-setup.exe" "$build/qel-predictions-$package_version-windows-x64.zip"
