#!/bin/bash
# Makes the release of the committed HEAD in build/release/VERSION: the source tarball, the Debian
# package, the Windows installer and zip, the page as an archive, what built them (.buildinfo), and
# SHA256SUMS over them.
# Everything is built from the commit's own tarball in fresh folders (the page, on a release older
# than Debian 13, from the same commit in a fresh Debian 13 root), with the commit's time as
# SOURCE_DATE_EPOCH: whoever runs it on the same commit, in whatever folder and at whatever time, gets
# the same bytes (scripts/check-reproducible.sh proves it). Refuses a work tree with changes.
#   scripts/release.sh                          all five packages
#   scripts/release.sh --no-windows --no-web    leave out the Windows packages, the page or both
# The Windows packages use the Qt for Windows in $QEL_WINDOWS_QT (default build/windows/qt), built
# there first if need be (scripts/build-qt.sh windows); the page the Qt for WebAssembly that
# scripts/build-web.sh keeps.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
windows=yes
web=yes
for option in "$@"; do
    case $option in
    --no-windows) windows=no ;;
    --no-web) web=no ;;
    *)
        echo "usage: scripts/release.sh [--no-windows] [--no-web]" >&2
        exit 2
        ;;
    esac
done
# Nothing of the builder's machine in the packages: its clock's zone, its umask, its language.
umask 022
TZ=UTC LC_ALL=C.UTF-8
export TZ LC_ALL
if [ -n "$(git status --porcelain)" ]; then
    echo "The work tree has changes: a release is made of a commit only. Commit or stash them first." >&2
    exit 1
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
name="qel-predictions-$version"
out="$root/build/release/$version"
mkdir -p "$root/build"
work=$(mktemp -d "$root/build/release-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
rm -rf "$out"
mkdir -p "$out"

echo "== source tarball of $(git rev-parse --short HEAD)"
# git writes the same tar for the same commit; gzip -n leaves out its own time and the file's name.
git archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$out/$name.tar.gz"
tar -xzf "$out/$name.tar.gz" -C "$work"
src="$work/$name"

echo "== Debian package"
"$src/scripts/install-deps.sh" --package
(
    cd "$src"
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S . -B build/pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
    cmake --build build/pkg
    cd build/pkg && cpack -G DEB >/dev/null
)
cp "$src"/build/pkg/qel-predictions_"$version"_*.deb "$out/"

if [ "$windows" = yes ]; then
    echo "== Windows installer and zip"
    QEL_WINDOWS_QT="${QEL_WINDOWS_QT:-$root/build/windows/qt}" "$src/scripts/build-windows.sh" --no-test
    cp "$src/build/windows/app/$name-setup.exe" "$src/build/windows/app/$name-windows-x64.zip" "$out/"
fi

if [ "$web" = yes ]; then
    echo "== page"
    # Where this release's Qt is older than 6.8 the web command builds the committed HEAD, the
    # tarball's very source, in a Debian 13 root; where it is not, the tarball is built here.
    . scripts/page-qt.sh
    if page_built_here; then
        QEL_WEB_QT="${QEL_WEB_QT:-$root/build/web/qt}" "$src/scripts/build-web.sh"
        site="$src/build/web/site"
    else
        "$root/scripts/build-web.sh"
        site="$root/build/web/site"
        site_root="${QEL_DEBIAN_ROOTS:-$root/build/debian-roots}/trixie/root"
    fi
    # Files in name order, with the commit's time and no owner: the same archive from the same page.
    tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX \
        --format=gnu --transform="s,^\.,$name-web," -C "$site" -cf - . | gzip -9n >"$out/$name-web.tar.gz"
fi

# What made it, so that anyone can rebuild the release to the same bytes: the commit, the time, and
# the Debian versions of the tools and sources that went in (those of the Debian 13 root for a page
# built there).
versions() { # dpkg's admin folder, packages...
    local admin=$1
    shift
    dpkg-query --admindir="$admin" -W -f='${binary:Package} ${Version}\n' "$@" 2>/dev/null | sort
}
{
    echo "commit $(git rev-parse HEAD)"
    echo "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
    echo "system $(. /etc/os-release && echo "$PRETTY_NAME")"
    echo "qt6-base source $(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)"
    gcc=$(g++ -dumpversion)
    versions /var/lib/dpkg base-files binutils cmake dpkg-dev g++ "g++-$gcc" "gcc-$gcc" git gzip libc6-dev \
        "libstdc++-$gcc-dev" libxcb1-dev ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n tar
    if [ "$windows" = yes ]; then
        versions /var/lib/dpkg binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-base \
            gcc-mingw-w64-x86-64-posix-runtime mingw-w64-common mingw-w64-x86-64-dev nsis osslsigncode zip
    fi
    if [ "$web" = yes ]; then
        web_admin=/var/lib/dpkg
        [ -z "${site_root:-}" ] || web_admin="$site_root/var/lib/dpkg"
        echo "page built on $(. "${site_root:-}/etc/os-release" && echo "$PRETTY_NAME")"
        versions "$web_admin" brotli emscripten qt6-base-dev-tools qt6-translations-l10n
    fi
} >"$out/$name.buildinfo"

(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "== $out"
cat "$out/SHA256SUMS"
