#!/bin/sh
# Installs what is missing, builds the program and the benchmark in Release and runs it:
#   bench/run.sh                  one-minute animation rounds (about 20 minutes in all)
#   bench/run.sh --seconds 10     a quick look
# Arguments go to qel-bench (--seconds, --rounds, --start-rounds).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQEL_BENCH=ON >/dev/null
cmake --build build/bench -j "${JOBS:-$(nproc)}"
exec build/bench/bench/qel-bench "$@"
