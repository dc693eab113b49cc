#!/bin/sh
# Lets apt fetch Qt's source from the archive that the installed Qt came from, whatever the release
# or derivative: apt-cache policy names that archive and suite, and the apt sources entries that
# name both are copied as deb-src entries (Signed-By and all). QEL_DEB_SRC_ARCHIVE names another
# archive (with the system's own suite).
set -eu
sources=/etc/apt/sources.list.d/qel-deb-src.sources
list=/etc/apt/sources.list.d/qel-deb-src.list
apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:' && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/sources"
: >"$tmp/list"
if [ -n "${QEL_DEB_SRC_ARCHIVE:-}" ]; then
    . /etc/os-release
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' \
        "$QEL_DEB_SRC_ARCHIVE" "${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}" >"$tmp/sources"
else
    # The archives listed under the installed version ("***"): "500 URI SUITE/COMPONENT ARCH Packages".
    apt-cache policy qt6-base-dev-tools | awk '
        /^ (\*\*\*|   ) [^ ]/ { installed = ($1 == "***"); next }
        installed && $2 ~ /^[a-z]+:/ && $3 ~ /\// { split($3, at, "/"); print $2, at[1] }' |
        while read -r uri suite; do
            for f in /etc/apt/sources.list.d/*.sources; do
                [ -f "$f" ] && [ "$f" != "$sources" ] || continue
                awk -v uri="$uri" -v suite="$suite" 'BEGIN { RS = ""; ORS = "\n\n" }
                    function has(field, word) {
                        return match($0, "(^|\n)" field ":[^\n]*") &&
                            index(" " substr($0, RSTART, RLENGTH) " ", " " word " ") }
                    has("Types", "deb") && has("URIs", uri) && has("Suites", suite) &&
                    !/(^|\n)Enabled: *no/ {
                        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
            done >>"$tmp/sources"
            for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
                [ -f "$f" ] && [ "$f" != "$list" ] || continue
                awk -v uri="$uri" -v suite="$suite" '
                    $1 == "deb" { n = 2; if ($2 ~ /^\[/) while ($n !~ /\]$/) n++; if ($2 ~ /^\[/) n++
                                  if ($n == uri && $(n + 1) == suite) { sub(/^deb/, "deb-src"); print } }' "$f"
            done >>"$tmp/list"
        done
fi
if [ ! -s "$tmp/sources" ] && [ ! -s "$tmp/list" ]; then
    echo "No entry of the apt sources names the archive that the installed qt6-base-dev-tools came" >&2
    echo "from, so there is no source to take Qt from. Add a deb-src entry for Debian's archive to" >&2
    echo "the apt sources, or set QEL_DEB_SRC_ARCHIVE to the archive's address." >&2
    exit 1
fi
[ -s "$tmp/sources" ] && $sudo install -m 644 "$tmp/sources" "$sources"
[ -s "$tmp/list" ] && $sudo install -m 644 "$tmp/list" "$list"
if ! $sudo apt-get update -qq || ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:'; then
    $sudo rm -f "$sources" "$list"
    echo "The deb-src entries made from the apt sources give no qt6-base source; add a deb-src entry" >&2
    echo "that does, or set QEL_DEB_SRC_ARCHIVE." >&2
    exit 1
fi
