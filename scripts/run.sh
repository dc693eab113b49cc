#!/bin/sh
# Installs what is missing, builds the program in Release and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/release/qel-predictions. It is a desktop program: start it from a graphical session." >&2
    exit 1
fi
exec build/release/qel-predictions
