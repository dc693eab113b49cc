#!/bin/sh
# Installs what is missing, then builds and runs the whole test suite twice: a normal build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs=$(nproc 2>/dev/null || echo 2)
for variant in debug asan; do
    sanitize=OFF
    [ "$variant" = asan ] && sanitize=ON
    echo "== $variant build"
    cmake -S . -B "build/$variant" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=$sanitize >/dev/null
    cmake --build "build/$variant" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "build/$variant" --output-on-failure -j "$jobs"
done
