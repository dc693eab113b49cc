#!/bin/bash
# Builds the program for the browser with a Qt 6.8 for WebAssembly built from Debian's source (the
# first run builds that Qt: about 45 minutes on two cores) and puts the page in build/web/site, a
# folder that any static web server can serve: python3 -m http.server -d build/web/site.
# scripts/test-web.sh then proves it in Chromium (ctest -L browser in the page's build, build/web/app).
#
# Debian 13 or later builds it here. An older release (Debian 12 has Qt 6.4 and an Emscripten too
# old for Qt 6.8) builds the committed HEAD in a Debian 13 root (scripts/test-in-debian.sh --web,
# as root), and the page is copied out; the root keeps the build for scripts/test-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
site="$root/build/web/site"
# The bare page that the browser test weighs the page against.
bare="$root/build/web/bare"

. scripts/page-qt.sh
if ! page_built_here; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "This release's Qt ($page_qt) is older than 6.8: the page is built in a Debian 13 root," >&2
        echo "which needs root: sudo $0" >&2
        exit 1
    fi
    echo "== Qt ${page_qt:-none} here: building the committed HEAD in a Debian 13 root"
    scripts/test-in-debian.sh --web --keep trixie
    rm -rf "$site" "$bare"
    mkdir -p "$(dirname "$site")"
    cp -a "${QEL_DEBIAN_ROOTS:-build/debian-roots}/trixie/web-cache/site" "$site"
    cp -a "${QEL_DEBIAN_ROOTS:-build/debian-roots}/trixie/web-cache/bare" "$bare"
    echo "== the page in $site"
    exit 0
fi

qt="${QEL_WEB_QT:-$root/build/web/qt}"
scripts/build-qt.sh web "$qt"
build="$root/build/web/app"

# As for Qt's build: Debian's Emscripten with Debian's Python and node modules, found through the
# folder of links that stands in for Emscripten's SDK.
EMSDK="$qt/emsdk"
EMSDK_PYTHON=/usr/bin/python3
NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EMSDK EMSDK_PYTHON NODE_PATH

echo "== configure and build (Qt $(cat "$qt/qel-source-version") for WebAssembly in $qt)"
export QEL_WEB_QT="$qt"
mkdir -p "$build"
step() { # name, command...
    local log=$build/$1.log
    shift
    "$@" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "Failed; the lines above end $log." >&2
        exit 1
    }
}
step configure cmake --preset web
step build cmake --build --preset web

echo "== the page in $site"
rm -rf "$site" "$bare"
cmake --install "$build" --prefix "$site" >/dev/null || { echo "Could not put the page together." >&2; exit 1; }
cmake --install "$build" --component bare --prefix "$bare" >/dev/null
# Compressed copies beside the files, for a server that hands them to browsers that accept them.
find "$site" -maxdepth 1 -type f \( -name '*.wasm' -o -name '*.js' -o -name '*.html' \) -print0 |
    while IFS= read -r -d '' file; do
        gzip -9 -n -k "$file"
        brotli -q 11 -k "$file"
    done
ls -l "$site"
