#!/bin/bash
# Installs what is missing, then builds and runs the whole test suite twice, as the presets say: a
# normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build (build/debug, build/asan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for preset in debug asan; do
    echo "== $preset build"
    cmake --workflow --preset "$preset"
done
