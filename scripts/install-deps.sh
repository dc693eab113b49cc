#!/bin/sh
# Installs what building (and, with --test, testing; with --package, making the .deb) needs on
# Debian 12 or a close relative.
set -eu
packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools fonts-liberation2"
if [ "${1:-}" = "--test" ]; then
    # strace and Xvfb for the traced session, readelf (binutils) for the RUNPATH check, Qt's Wayland
    # plugin for the unreachable-display cases.
    packages="$packages desktop-file-utils appstream strace xvfb binutils qt6-wayland"
fi
if [ "${1:-}" = "--package" ]; then
    packages="$packages dpkg-dev"
fi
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
