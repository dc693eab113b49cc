#!/bin/sh
# Builds Qt for 64-bit Windows from Debian's own qt6-base source with the MinGW-w64 cross compilers,
# once: the result stays in $QEL_WINDOWS_QT (default build/windows/qt) and is built again only when
# the version changes (that of the installed qt6-base-dev-tools, taken from the machine's apt sources). Prints the Qt folder on its last line.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
qt="${QEL_WINDOWS_QT:-$root/build/windows/qt}"
work="$root/build/windows/qt-work"

scripts/install-deps.sh --windows >&2
scripts/deb-src.sh >&2

# The source of the installed host tools (moc, rcc, uic), which must be Qt's very version.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
apt-cache showsrc qt6-base 2>/dev/null | grep -qxF "Version: $version" ||
    { echo "No qt6-base $version source in the apt sources." >&2; exit 1; }
# Qt's Russian texts come from Debian's qt6-translations-l10n (the same for every system), where
# Qt looks for them: the tests under Wine read them there, and the packages take them from there.
russian_texts() {
    mkdir -p "$qt/translations"
    cp /usr/share/qt6/translations/qtbase_ru.qm "$qt/translations/"
}
if [ "$(cat "$qt/qel-source-version" 2>/dev/null)" = "$version" ]; then
    russian_texts
    echo "$qt"
    exit 0
fi

echo "Building Qt $version for Windows in $qt (about an hour on two cores)" >&2
rm -rf "$work" "$qt"
mkdir -p "$work"
(cd "$work" && apt-get source -qq --download-only "qt6-base=$version" >&2 &&
    dpkg-source -x ./*.dsc src >/dev/null)
src="$work/src"

# Only what the program and its tests use. The dfsg source has no wintab.h, so no tablet events;
# Qt 6.4's Windows platform plugin needs OpenGL, which stays dynamic (loaded only if asked for).
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/packaging/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_optimize_size=ON \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
    >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
russian_texts
echo "$version" >"$qt/qel-source-version"
rm -rf "$work"
echo "$qt"
