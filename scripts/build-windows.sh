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

qt=$(scripts/build-windows-qt.sh | tail -n 1)
version=$(cat "$qt/qel-source-version")
build="$root/build/windows/app"
jobs=$(nproc 2>/dev/null || echo 2)

# Wine in a prefix of the build's own, quiet, without offering to install Mono or Gecko.
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
# The tests find Qt's and the compiler's libraries here (the shipped folder has them beside the program).
compiler_dirs=$(x86_64-w64-mingw32-g++-posix -print-search-dirs | sed -n 's/^libraries: =//p')
WINEPATH=$(printf '%s\n' "$qt/bin:$compiler_dirs" | tr ':' '\n' | while read -r dir; do
    [ -d "$dir" ] && realpath "$dir"
done | sort -u | while read -r dir; do winepath -w "$dir" </dev/null; done | paste -sd ";")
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
    # The prefix made or brought up to date, and Wine's own processes gone again, so that the tests'
    # Wine starts afresh on the X server below.
    wineboot --init >/dev/null 2>&1
    wineserver -w
    # Wine needs an X server to make windows, offscreen or not: a private Xvfb.
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi

echo "== installer and zip"
(cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
ls -l "$build"/qel-predictions-*-setup.exe "$build"/qel-predictions-*-windows-x64.zip
scripts/check-windows-packages.sh "$build"
