#!/bin/sh
# Lets apt fetch source packages from the archives that the machine's apt sources already name:
# adds a deb-src line for every deb line that has none. QEL_DEB_SRC_ARCHIVE names another archive.
set -eu
out=/etc/apt/sources.list.d/qel-deb-src.sources
apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:' && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
tmp=$(mktemp)
if [ -n "${QEL_DEB_SRC_ARCHIVE:-}" ]; then
    . /etc/os-release
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' \
        "$QEL_DEB_SRC_ARCHIVE" "$VERSION_CODENAME" >"$tmp"
else
    # The system's own release only: other archives may carry no sources. deb822 stanzas with
    # Types: deb are copied as deb-src; one-line entries become such stanzas too.
    . /etc/os-release
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$out" ] || continue
        awk -v release="$VERSION_CODENAME" 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && !/(^|\n)Enabled: *no/ &&
             $0 ~ ("(^|\n)Suites:[^\n]*[ \t]" release) {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done >"$tmp"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n "s/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) \($VERSION_CODENAME[^ ]*\) \(.*\)\$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/p" "$f"
    done >>"$tmp"
fi
$sudo install -m 644 "$tmp" "$out"
rm -f "$tmp"
$sudo apt-get update -qq
