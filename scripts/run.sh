#!/bin/bash
# Installs what is missing, builds the program in Release (build/release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset release >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/release/qel-predictions. It is a desktop program: start it from a graphical session." >&2
    exit 1
fi
exec build/release/qel-predictions
