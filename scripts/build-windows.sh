#!/bin/sh
# Builds the program for 64-bit Windows here, with a Qt built for it from Debian's source (the first
# run builds that Qt: about an hour), runs the test suite under Wine, and makes the installer and the
# portable zip, then installs, starts and uninstalls them under Wine. Everything lands in build/windows.
#   scripts/build-windows.sh            all of it
#   scripts/build-windows.sh --no-test  build and package only
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
test=yes
[ "${1:-}" = "--no-test" ] && test=no

qt="${QEL_WINDOWS_QT:-$root/build/windows/qt}"
QEL_WINDOWS_QT="$qt" scripts/build-windows-qt.sh
version=$(cat "$qt/qel-source-version")
build="$root/build/windows/app"
jobs=$(nproc 2>/dev/null || echo 2)

. scripts/wine-session.sh
# Wine in a prefix of the build's own, made or brought up to date before anything runs in it; the
# tests find Qt's and the compiler's libraries on its path (the shipped folder has them beside the
# program).
wine_prefix "${WINEPREFIX:-$root/build/windows/wine}"
WINEPATH=$(wine_library_path "$qt")
export WINEPATH

echo "== configure and build (Qt $version for Windows in $qt)"
QEL_WINDOWS_QT="$qt" cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/packaging/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DQEL_QT_SOURCE="qt6-base $version (apt-get source qt6-base=$version)" >/dev/null
cmake --build "$build" -j "$jobs"

if [ "$test" = yes ]; then
    echo "== tests under Wine"
    # Wine's own processes gone, so that the tests' Wine starts afresh on the X server below, which
    # it needs to make windows, offscreen or not.
    wineserver -w
    wine_start_x
    status=0
    ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
    wineserver -k 2>/dev/null || true
    kill "$wine_xvfb"
    [ "$status" -eq 0 ] || exit "$status"
fi

echo "== installer and zip"
(cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
ls -l "$build"/qel-predictions-*-setup.exe "$build"/qel-predictions-*-windows-x64.zip
scripts/check-windows-packages.sh "$build"
