#!/bin/sh
# Builds the program for the browser with a Qt for WebAssembly built from Debian's source (the first
# run builds that Qt: about 35 minutes on two cores) and puts the page in build/web/site, a folder
# that any static web server can serve: python3 -m http.server -d build/web/site.
# scripts/test-web.sh then proves it in Chromium.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
qt="${QEL_WEB_QT:-$root/build/web/qt}"
QEL_WEB_QT="$qt" scripts/build-web-qt.sh
build="$root/build/web/app"
site="$root/build/web/site"
jobs=$(nproc 2>/dev/null || echo 2)

# As for Qt's build: Debian's Emscripten with Debian's Python and node modules, found through the
# folder of links that stands in for Emscripten's SDK.
EMSDK="$qt/emsdk"
EMSDK_PYTHON=/usr/bin/python3
NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EMSDK EMSDK_PYTHON NODE_PATH

echo "== configure and build (Qt $(cat "$qt/qel-source-version") for WebAssembly in $qt)"
mkdir -p "$build"
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1 || {
    tail -n 40 "$build/configure.log" >&2
    echo "Configuring the program for the browser failed; the lines above are the end of its log." >&2
    exit 1
}
cmake --build "$build" -j "$jobs" || { echo "Building the program for the browser failed." >&2; exit 1; }

echo "== the page in $site"
rm -rf "$site"
cmake --install "$build" --prefix "$site" >/dev/null || { echo "Could not put the page together." >&2; exit 1; }
ls -l "$site"
