#!/bin/sh
# Installs what building (and, with --test, testing; with --package, making the .deb) needs on
# Debian 12 or a close relative; --bench, --soak, --screenshot, --reproducible, --web and --web-test
# add what bench/run.sh, tests/soak/run.sh --x11, tools/make_screenshot.sh,
# scripts/check-reproducible.sh, scripts/build-web.sh and scripts/test-web.sh need.
set -eu
# libxcb1-dev: the About window's task-bar hint on X11. qt6-translations-l10n: Qt's own texts in Russian.
packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libxcb1-dev qt6-translations-l10n"
if [ "${1:-}" = "--test" ]; then
    # strace and Xvfb for the traced session, readelf (binutils) for the RUNPATH check; weston and
    # qt6-wayland for both windows on a headless Wayland compositor and the unreachable-display cases;
    # fonts-dejavu-core, the stand-in system font that the bundled face must win against;
    # dbus-daemon for the private buses that the fault suite takes away; dpkg-dev and file for the
    # Debian package that the package checks make (CPack hands the binaries that file(1) finds to
    # dpkg-shlibdeps) and read.
    packages="$packages desktop-file-utils appstream strace xvfb binutils weston qt6-wayland fonts-dejavu-core
        dbus-daemon dpkg-dev file"
fi
case "${1:-}" in
--package) packages="$packages dpkg-dev file" ;;
# The benchmark's X server and the XCB extensions it measures with.
--bench) packages="$packages xvfb libxcb-damage0-dev libxcb-xtest0-dev" ;;
# The soak on a private X server: its window manager and the reader of its resource counts.
--soak) packages="$packages xvfb openbox xrestop bc" ;;
# The store screenshot's X server, window manager, clicks and picture tools.
--screenshot) packages="$packages xvfb openbox xdotool imagemagick x11-utils" ;;
# The Windows build: cross compilers, Debian's Qt source (dpkg-dev), Wine (with the fonts of the title
# bars it draws) on a private X server with a window manager to run it, NSIS for the installer, and
# tools to read the built files; a throwaway token (SoftHSM2, with OpenSSL's PKCS#11 engine) and
# time-stamp authority (openssl ts) to prove the signing.
--windows) packages="$packages g++-mingw-w64-x86-64-posix dpkg-dev wine wine64 fonts-wine xvfb openbox xdotool
    imagemagick x11-utils nsis zip unzip python3-pefile icoutils osslsigncode openssl softhsm2
    libengine-pkcs11-openssl" ;;
# The web build: Debian's Emscripten, Qt's source (dpkg-dev), brotli for the compressed copies, git
# for the commit that the page's licence notice names as its source.
--web) packages="$packages emscripten dpkg-dev brotli git" ;;
# The browser test: Chromium, the Python client that speaks its DevTools protocol and the reader of
# its screenshots, brotli to weigh the page.
--web-test) packages="chromium python3-websocket python3-pil brotli" ;;
# Two releases compared, and why they differ where they do.
--reproducible) packages="$packages git diffoscope-minimal" ;;
esac
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if ! command -v apt-get >/dev/null 2>&1; then
    echo "Please install:$missing" >&2
    exit 1
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
