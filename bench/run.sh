#!/bin/sh
# Installs what is missing, builds the program and the benchmark in Release and runs it:
#   bench/run.sh                  one-minute animation rounds (about 20 minutes in all)
#   bench/run.sh --seconds 10     a quick look
#   bench/run.sh --windows        start-up of the Windows builds under Wine, warm and cold (about 6 minutes)
# Arguments go to qel-bench (--seconds, --rounds, --start-rounds, --cold-rounds).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
windows=no
if [ "${1:-}" = "--windows" ]; then
    windows=yes
    shift
fi
scripts/install-deps.sh --bench
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQEL_BENCH=ON >/dev/null
cmake --build build/bench -j "${JOBS:-$(nproc)}"
[ "$windows" = yes ] || exec build/bench/bench/qel-bench "$@"

# The program and the floors built for Windows as scripts/build-windows.sh builds the program, with
# the Qt it built (built here first if it is not there yet).
qt="${QEL_WINDOWS_QT:-$root/build/windows/qt}"
scripts/build-qt.sh windows "$qt"
build="$root/build/windows/bench"
QEL_WINDOWS_QT="$qt" cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/packaging/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DBUILD_TESTING=OFF -DQEL_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"

# A Wine prefix of the benchmark's own, and Qt's and the compiler's libraries found as in
# scripts/build-windows.sh.
. scripts/wine-session.sh
wine_prefix "${WINEPREFIX:-$root/build/windows/wine-bench}"
WINEPATH=$(wine_library_path "$qt")
export WINEPATH
wineserver -w
# qel-bench keeps the server running while it measures and stops it at the end; so does this if it
# is interrupted.
trap 'wineserver -k 2>/dev/null || true' INT TERM
build/bench/bench/qel-bench --wine --start-rounds 40 --cold-rounds 20 \
    --program "$build/qel-predictions.exe" --kinds "$build/qel-bench-kinds.exe" --bare "$build/qel-bench-bare.exe" "$@"
