#!/bin/sh
# Installs what is missing, builds the program and the benchmark in Release and runs it:
#   bench/run.sh                  one-minute animation rounds (about 20 minutes in all)
#   bench/run.sh --seconds 10     a quick look
# Arguments go to qel-bench (--seconds, --rounds, --start-rounds).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
missing=""
for p in xvfb pkg-config libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing:$missing"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQEL_BENCH=ON >/dev/null
cmake --build build/bench -j "${JOBS:-$(nproc)}"
exec build/bench/bench/qel-bench "$@"
