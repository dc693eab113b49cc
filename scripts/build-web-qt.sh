#!/bin/sh
# Builds Qt for WebAssembly from Debian's own qt6-base source with Debian's Emscripten, once: the
# result stays in $QEL_WEB_QT (default build/web/qt) and is built again only when anything that
# shapes it changes: the source version (that of the installed qt6-base-dev-tools, whose moc, rcc and
# uic must be Qt's very version), this script or the compiler. The folder holds the key it was built
# for in qel-qt-key; a folder without one is never touched.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
qt="${QEL_WEB_QT:-$root/build/web/qt}"
work="$root/build/web/qt-work"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

scripts/install-deps.sh --web >&2
# Debian's Emscripten with Debian's Python (not another python3 the path may offer first), and its
# JavaScript parts, run by the node on the path, find Debian's node modules through NODE_PATH even
# when that node is not Debian's own.
EMSDK_PYTHON=/usr/bin/python3
NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EMSDK_PYTHON NODE_PATH

# Qt 6.8's browser platform needs Emscripten 3.1.56 or later (Debian 13 has 3.1.69); Debian 12's
# is older: there scripts/build-web.sh builds in a Debian 13 root.
emscripten=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
if ! printf '3.1.56\n%s\n' "$emscripten" | sort -C -V; then
    echo "Emscripten $emscripten is too old for Qt for WebAssembly 6.8 (3.1.56 or later)." >&2
    exit 1
fi
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
key=$( {
    echo "$version"
    cat "$0"
    emcc --version
} | sha256sum | cut -d' ' -f1)

# Qt's CMake files look for Emscripten as its SDK lays it out (EMSDK with a .emscripten file naming
# the root, and emcc and cmake/ under that root): a folder of links to Debian's copy stands in.
emsdk() {
    mkdir -p "$1/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$1/.emscripten"
    for tool in /usr/bin/em*; do
        ln -sfn "$tool" "$1/upstream/emscripten/"
    done
    ln -sfn /usr/share/emscripten/cmake "$1/upstream/emscripten/cmake"
}

if [ "$(cat "$qt/qel-qt-key" 2>/dev/null)" = "$key" ]; then
    exit 0
fi
if [ -e "$qt" ] && [ ! -f "$qt/qel-qt-key" ] && [ -n "$(ls -A "$qt" 2>/dev/null)" ]; then
    echo "$qt is not a Qt that this script built (it has no qel-qt-key): it is left alone." >&2
    echo "Set QEL_WEB_QT to an empty or new folder." >&2
    exit 1
fi

scripts/deb-src.sh >&2
apt-cache showsrc qt6-base 2>/dev/null | grep -qxF "Version: $version" || {
    echo "The apt sources offer no qt6-base $version source, the version of the installed" >&2
    echo "qt6-base-dev-tools: upgrade qt6-base-dev-tools (apt-get install qt6-base-dev-tools) or add the" >&2
    echo "archive that has that source as a deb-src entry." >&2
    exit 1
}

echo "Building Qt $version for WebAssembly in $qt (about 45 minutes on two cores)" >&2
rm -rf "$work"
mkdir -p "$work"
# A failed build leaves its logs beside the Qt folder.
trap 'status=$?; [ $status -eq 0 ] || cp "$work"/*.log "$(dirname "$qt")/" 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
(cd "$work" && apt-get source -qq --download-only "qt6-base=$version" >&2 &&
    dpkg-source -x ./*.dsc src >/dev/null) || { echo "Could not get Qt's source $version." >&2; exit 1; }
src="$work/src"
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE
emsdk "$work/emsdk"

# The wasm platform plugin carries DejaVu Sans and DejaVu Sans Mono for pages without a font of
# their own; the program brings Liberation Sans and draws no other, so the page does without them.
perl -0pi -e 's/qt_internal_add_resource\(QWasmIntegrationPlugin "wasmfonts".*?\n\)\n//s' \
    "$src/src/plugins/platforms/wasm/CMakeLists.txt"

# Static and single-threaded, as Qt builds for the browser by default, and built for size: only
# Core, Gui, Widgets and the wasm platform plugin, with Qt's bundled third-party libraries, and none
# of the dialogs, widgets and formats the program never shows. The dfsg source has no SQLite, hence
# no sql.
EMSDK="$work/emsdk" cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/qel-web-qt \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_optimize_size=ON -DFEATURE_thread=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_icu=OFF \
    -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF \
    -DFEATURE_inputdialog=OFF -DFEATURE_progressdialog=OFF -DFEATURE_wizard=OFF \
    -DFEATURE_errormessage=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF \
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_keysequenceedit=OFF \
    -DFEATURE_fontcombobox=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_splashscreen=OFF \
    -DFEATURE_commandlinkbutton=OFF -DFEATURE_toolbox=OFF -DFEATURE_undocommand=OFF \
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
    -DFEATURE_style_stylesheet=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF \
    -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF \
    >"$work/configure.log" 2>&1 || {
    tail -n 40 "$work/configure.log" >&2
    echo "Configuring Qt failed; the lines above are the end of its log." >&2
    exit 1
}
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    echo "Building Qt failed; the lines above are the end of its log." >&2
    exit 1
}
rm -rf "$qt"
cmake --install "$work/build" --prefix "$qt" >/dev/null
cp "$work/build/config.summary" "$qt/qel-config-summary.txt"
emsdk "$qt/emsdk"
echo "$version" >"$qt/qel-source-version"
echo "$key" >"$qt/qel-qt-key"
