#!/bin/sh
# Builds Qt for 64-bit Windows from Debian's own qt6-base source with the MinGW-w64 cross compilers,
# once: the result stays in $QEL_WINDOWS_QT (default build/windows/qt) and is built again only when
# anything that shapes it changes: the source version (that of the installed qt6-base-dev-tools,
# whose moc, rcc and uic must be Qt's very version), this script, the toolchain file or the compiler.
# The folder holds the key it was built for in qel-qt-key; a folder without one is never touched.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
qt="${QEL_WINDOWS_QT:-$root/build/windows/qt}"
work="$root/build/windows/qt-work"
toolchain="$root/packaging/windows/mingw-w64-x86_64.cmake"

scripts/install-deps.sh --windows >&2

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
key=$( {
    echo "$version"
    cat "$0" "$toolchain"
    x86_64-w64-mingw32-g++-posix --version
} | sha256sum | cut -d' ' -f1)

# Qt's Russian texts come from Debian's qt6-translations-l10n (the same for every system), where
# Qt looks for them: the tests under Wine read them there, and the packages take them from there.
# cp -p: the file's time travels into the packages.
russian_texts() {
    mkdir -p "$qt/translations"
    cp -p /usr/share/qt6/translations/qtbase_ru.qm "$qt/translations/"
}
if [ "$(cat "$qt/qel-qt-key" 2>/dev/null)" = "$key" ]; then
    russian_texts
    exit 0
fi
if [ -e "$qt" ] && [ ! -f "$qt/qel-qt-key" ] && [ -n "$(ls -A "$qt" 2>/dev/null)" ]; then
    echo "$qt is not a Qt that this script built (it has no qel-qt-key): it is left alone." >&2
    echo "Set QEL_WINDOWS_QT to an empty or new folder." >&2
    exit 1
fi

scripts/deb-src.sh >&2
apt-cache showsrc qt6-base 2>/dev/null | grep -qxF "Version: $version" || {
    echo "The apt sources offer no qt6-base $version source, the version of the installed" >&2
    echo "qt6-base-dev-tools: upgrade qt6-base-dev-tools (apt-get install qt6-base-dev-tools) or add the" >&2
    echo "archive that has that source as a deb-src entry." >&2
    exit 1
}

echo "Building Qt $version for Windows in $qt (about an hour on two cores)" >&2
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq --download-only "qt6-base=$version" >&2 &&
    dpkg-source -x ./*.dsc src >/dev/null) || { echo "Could not get Qt's source $version." >&2; exit 1; }
src="$work/src"
# Times that end up in Qt's files (rcc's resources among them) come from Debian's changelog.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE

# Only what the program and its tests use. The dfsg source has no wintab.h, so no tablet events;
# Qt 6.4's Windows platform plugin needs OpenGL, which stays dynamic (loaded only if asked for).
# Every third-party library is Qt's bundled copy, never one the build machine happens to have:
# licenses\ lists exactly those. A fixed prefix, so that the folder's name is in no file.
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/qel-windows-qt \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_optimize_size=ON \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_system_textmarkdownreader=OFF \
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
# Which of Qt's bundled parts went into this build, for their notices (licenses\).
cp "$work/build/config.summary" "$qt/qel-config-summary.txt"
cp "$src/debian/copyright" "$qt/qel-debian-copyright"
russian_texts
echo "$version" >"$qt/qel-source-version"
echo "$key" >"$qt/qel-qt-key"
