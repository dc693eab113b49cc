#!/bin/bash
# Builds Qt from Debian's own qt6-base source for another system, once:
#   scripts/build-qt.sh windows FOLDER   64-bit Windows, with the MinGW-w64 cross compilers
#   scripts/build-qt.sh web FOLDER       the browser, with Debian's Emscripten
# The source is the version of the installed qt6-base-dev-tools, whose moc, rcc and uic must be Qt's
# very version. FOLDER keeps the key it was built for in qel-qt-key, and is built again only when
# something that shapes it changes: the source version, the target's options below, the toolchain,
# the compiler or the files put in beside Qt. A non-empty folder without a key is never touched, and
# a folder with a matching key is never written to. A failed build keeps its logs and its work
# folder (FOLDER-work), and the next run goes on from there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
target=${1:-}
qt=${2:-}
if [ -z "$qt" ] || { [ "$target" != windows ] && [ "$target" != web ]; }; then
    echo "usage: $0 windows|web FOLDER" >&2
    exit 2
fi
qt=$(realpath -m "$qt")
work="$qt-work"

# Shared by both: only what the program and its tests use, every third-party library Qt's bundled
# copy (the notices list exactly those), and a fixed prefix, so that the folder's name is in no file.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_optimize_size=ON
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF
    -DFEATURE_textmarkdownreader=OFF)

case $target in
windows)
    scripts/install-deps.sh --windows >&2
    toolchain=$root/packaging/windows/mingw-w64-x86_64.cmake
    compiler=(x86_64-w64-mingw32-g++-posix --version)
    # The dfsg source has no wintab.h, so no tablet events; Qt 6.4's Windows platform plugin needs
    # OpenGL, which stays dynamic (loaded only if asked for).
    options=(-DCMAKE_INSTALL_PREFIX=/qel-windows-qt
        -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF)
    # Qt's Russian texts from Debian's qt6-translations-l10n (the same for every system), where
    # this Qt looks for them; cp -p: the file's time travels into the packages.
    extras=/usr/share/qt6/translations/qtbase_ru.qm
    prepare() { :; }
    finish() {
        mkdir -p "$qt/translations"
        cp -p "$extras" "$qt/translations/"
        cp "$src/debian/copyright" "$qt/qel-debian-copyright"
    }
    ;;
web)
    scripts/install-deps.sh --web >&2
    # Debian's Emscripten with Debian's Python (not another python3 the path may offer first), and
    # its JavaScript parts find Debian's node modules even when the node on the path is another.
    export EMSDK_PYTHON=/usr/bin/python3
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    compiler=(emcc --version)
    # Qt 6.8's browser platform needs Emscripten 3.1.56 or later (Debian 13 has 3.1.69); Debian
    # 12's is older: there scripts/build-web.sh builds in a Debian 13 root.
    emscripten=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
    if ! printf '3.1.56\n%s\n' "$emscripten" | sort -C -V; then
        echo "Emscripten $emscripten is too old for Qt for WebAssembly 6.8 (3.1.56 or later)." >&2
        exit 1
    fi
    # Static and single-threaded, as Qt builds for the browser by default, and none of the dialogs,
    # widgets and formats the program never shows. The dfsg source has no SQLite, hence no sql.
    options=(-DCMAKE_INSTALL_PREFIX=/qel-web-qt
        -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DBUILD_SHARED_LIBS=OFF -DFEATURE_thread=OFF
        -DFEATURE_testlib=OFF
        -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
        -DFEATURE_inputdialog=OFF -DFEATURE_progressdialog=OFF -DFEATURE_wizard=OFF
        -DFEATURE_errormessage=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
        -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_keysequenceedit=OFF
        -DFEATURE_fontcombobox=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
        -DFEATURE_splashscreen=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_toolbox=OFF
        -DFEATURE_undocommand=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownwriter=OFF
        -DFEATURE_style_stylesheet=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF
        -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF)
    extras=/dev/null
    # The wasm platform plugin carries DejaVu Sans and Mono for pages without a font of their own;
    # the program brings Liberation Sans and draws no other, so the page does without them.
    fonts='s/qt_internal_add_resource\(QWasmIntegrationPlugin "wasmfonts".*?\n\)\n//s'
    # Qt's CMake files look for Emscripten as its SDK lays it out (EMSDK with a .emscripten file
    # naming the root, emcc and cmake/ under that root): a folder of links to Debian's copy.
    emsdk() {
        mkdir -p "$1/upstream/emscripten"
        echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$1/.emscripten"
        ln -sfn /usr/bin/em* "$1/upstream/emscripten/"
        ln -sfn /usr/share/emscripten/cmake "$1/upstream/emscripten/cmake"
    }
    prepare() {
        perl -0pi -e "$fonts" "$src/src/plugins/platforms/wasm/CMakeLists.txt"
        emsdk "$work/emsdk"
        export EMSDK=$work/emsdk
    }
    finish() { emsdk "$qt/emsdk"; }
    ;;
esac

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
# Nothing of the checkout's folder or the builder's language: two checkouts share one Qt.
key=$({
    echo "$target $version"
    printf '%s\n' "${common[@]}" "${options[@]}" "${fonts:-}"
    cat "$toolchain" "$extras"
    LC_ALL=C "${compiler[@]}"
} | sha256sum | cut -d' ' -f1)

[ "$(cat "$qt/qel-qt-key" 2>/dev/null)" = "$key" ] && exit 0
if [ ! -f "$qt/qel-qt-key" ] && [ -n "$(ls -A "$qt" 2>/dev/null)" ]; then
    echo "$qt is not a Qt that this script built (it has no qel-qt-key): it is left alone." >&2
    echo "Name an empty or new folder." >&2
    exit 1
fi

scripts/deb-src.sh >&2
apt-cache showsrc qt6-base 2>/dev/null | grep -qxF "Version: $version" || {
    echo "The apt sources offer no qt6-base $version source, the version of the installed" >&2
    echo "qt6-base-dev-tools: upgrade qt6-base-dev-tools (apt-get install qt6-base-dev-tools) or add the" >&2
    echo "archive that has that source as a deb-src entry." >&2
    exit 1
}

src=$work/src
# A work folder left by a failed run for this very key goes on from where that run stopped.
if [ "$(cat "$work/qel-qt-key" 2>/dev/null)" = "$key" ]; then
    echo "Going on with the build of Qt $version for $target in $work" >&2
else
    echo "Building Qt $version for $target in $qt (an hour or more on two cores; logs in $work)" >&2
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source -qq --download-only "qt6-base=$version" >&2 &&
        dpkg-source -x ./*.dsc src >/dev/null) || { echo "Could not get Qt's source $version." >&2; exit 1; }
    echo "$key" >"$work/qel-qt-key"
fi
# Times that end up in Qt's files (rcc's resources among them) come from Debian's changelog.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
prepare

step() { # name, command...
    local log=$work/$1.log
    shift
    "$@" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "Qt's build for $target failed; the lines above end $log." >&2
        exit 1
    }
}
step configure cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${common[@]}" "${options[@]}"
step build cmake --build "$work/build" -j "$(nproc)"
rm -rf "$qt"
step install cmake --install "$work/build" --prefix "$qt"
# Which of Qt's bundled parts went into this build, for their notices.
cp "$work/build/config.summary" "$qt/qel-config-summary.txt"
finish
echo "$version" >"$qt/qel-source-version"
echo "$key" >"$qt/qel-qt-key"
rm -rf "$work"
