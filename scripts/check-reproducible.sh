#!/bin/bash
# Proves that a release is reproducible: clones the committed HEAD twice, into folders of different
# names and depths, runs scripts/release.sh in each, one after the other (so at different times),
# and compares their SHA256SUMS. Where a package differs, diffoscope says why (in build/reproducible).
#   scripts/check-reproducible.sh [--no-windows] [--no-web]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
report="$root/build/reproducible"
mkdir -p "$root/build"
work=$(mktemp -d "$root/build/reproducible-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
scripts/install-deps.sh --reproducible
rm -rf "$report"
mkdir -p "$report"
# Both use the Qt for Windows and for WebAssembly of this checkout, and its Debian roots: a clone of
# its own would build each again for an hour.
QEL_WINDOWS_QT="${QEL_WINDOWS_QT:-$root/build/windows/qt}"
QEL_WEB_QT="${QEL_WEB_QT:-$root/build/web/qt}"
QEL_DEBIAN_ROOTS="${QEL_DEBIAN_ROOTS:-$root/build/debian-roots}"
export QEL_WINDOWS_QT QEL_WEB_QT QEL_DEBIAN_ROOTS

first="$work/a"
second="$work/deeper/folder/with a longer name"
# Each under another clock's zone, umask and language, as two builders' machines would differ; run as
# root, the second as another user (nobody), with the Qt folders owned by root. Before Qt 6.8 the
# page is built in a Debian 13 root, which that user cannot make: there only the first makes it.
. scripts/page-qt.sh
settings=("Asia/Tokyo 002 ru_RU.UTF-8" "America/Los_Angeles 077 C")
i=0
for clone in "$first" "$second"; do
    read -r zone mask language <<<"${settings[$i]}"
    i=$((i + 1))
    git clone -q --no-hardlinks "$root" "$clone"
    git -C "$clone" checkout -q "$(git rev-parse HEAD)"
    as=()
    options=("$@")
    user=$(id -un)
    if [ "$clone" = "$second" ] && [ "$(id -u)" = 0 ]; then
        chmod 755 "$work" "$work/deeper" "$work/deeper/folder"
        mkdir "$work/home"
        chown -R 65534:65534 "$clone" "$work/home"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/home")
        page_built_here || options+=(--no-web)
        user=nobody
    fi
    echo "== release in $clone, at $(date -u '+%H:%M:%S'), TZ=$zone, umask $mask, LC_ALL=$language, as $user"
    log="$report/$(basename "$clone" | tr ' ' _).log"
    (umask "$mask" && TZ=$zone LC_ALL=$language "${as[@]}" "$clone/scripts/release.sh" "${options[@]}") \
        >"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
done

# The one version each release made.
a=$(echo "$first"/build/release/*/)
a=${a%/}
b="$second/build/release/$(basename "$a")"
cp "$a/SHA256SUMS" "$a"/*.buildinfo "$report/"
echo "== SHA256SUMS of the first"
cat "$a/SHA256SUMS"
# Every package the second made is the first's, byte for byte (the .buildinfo lists what each made).
if (cd "$a" && grep -v '\.buildinfo$' "$b/SHA256SUMS" | sha256sum --quiet -c -); then
    echo "The same bytes from both clones: $(grep -vc '\.buildinfo$' "$b/SHA256SUMS") packages."
    exit 0
fi
echo "== SHA256SUMS of the second"
cat "$b/SHA256SUMS"
for file in "$a"/*; do
    name=$(basename "$file")
    [ "$name" = SHA256SUMS ] || [ ! -e "$b/$name" ] && continue
    cmp -s "$file" "$b/$name" && continue
    echo "$name differs: diffoscope's report in $report/$name.diffoscope.txt"
    diffoscope --text "$report/$name.diffoscope.txt" "$file" "$b/$name" >/dev/null 2>&1 || true
done
exit 1
