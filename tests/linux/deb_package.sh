#!/bin/bash
# The Debian package that cpack made in folder $2, read as dpkg and apt read it: its control fields
# and dependencies, every file it installs with its owner and mode, and the program in it.
#   deb_package.sh VALUES FOLDER BINDIR DATADIR MANDIR DOCDIR
set -euo pipefail
. "$1"
. "$(dirname "$0")/../check.sh"
bindir=$3 datadir=$4 mandir=$5 docdir=$6
deb="$2/${package}_${version}_$(dpkg --print-architecture).deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f "$deb" ] || { echo "no package $deb"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
field_is() { # field, value
    [ "$(field "$1")" = "$2" ] || { echo "$1: \"$(field "$1")\", not \"$2\""; return 1; }
}
# Every dependency, one a line, version constraints kept.
dependencies() { field Depends | tr ',' '\n' | sed 's/^ *//'; }
depends_on() { # package name, whether it must carry a version
    dependencies | grep -Eq "^$1( \\(>= [^)]+\\))?$" || { echo "Depends: $(field Depends)"; return 1; }
    [ "$2" != versioned ] || dependencies | grep -Eq "^$1 \\(>= " || { echo "no version for $1"; return 1; }
}

names_this_build() {
    field_is Package "$package" && field_is Version "$version" && field_is Architecture "$(dpkg --print-architecture)"
}
check "Package, Version and Architecture name this build" names_this_build
check "the maintainer is the author, with the e-mail address" field_is Maintainer "$author <$email>"
check "the homepage is the web site, over https" field_is Homepage "https://$web_host/"
desktop_program() { field_is Section misc && field_is Priority optional; }
check "a desktop program's section and priority" desktop_program
libraries_found() { depends_on "libqt6widgets6(t64)?" versioned && depends_on libc6 versioned; }
check "dpkg-shlibdeps found Qt's Widgets and the C library, each with its least version" libraries_found
check "it depends on Qt's Russian texts" depends_on qt6-translations-l10n any
check "it recommends Qt's Wayland platform" field_is Recommends qt6-wayland
# A summary that fits apt's one-line listings, then paragraphs (dpkg writes a blank line as " .").
described() {
    local summary
    summary=$(field Description | head -n 1)
    [ -n "$summary" ] && [ ${#summary} -le 80 ] && field Description | grep -qx ' \.'
}
check "the description: a short summary, then paragraphs" described

# path, owner/group, mode of every file and folder, as dpkg would install them.
dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '{ sub(/^\.\//, "", $6); print $1, $2, $6 }' >"$work/entries"
files() { awk '$1 !~ /^d/ { print $3 }' "$work/entries" | sort; }
expected_files() {
    printf '%s\n' "usr/$bindir/$package" \
        "usr/$datadir/applications/$app_id.desktop" "usr/$datadir/metainfo/$app_id.metainfo.xml" \
        "usr/$datadir/icons/hicolor/16x16/apps/$app_id.png" "usr/$datadir/icons/hicolor/32x32/apps/$app_id.png" \
        "usr/$datadir/icons/hicolor/128x128/apps/$app_id.png" "usr/$datadir/icons/hicolor/scalable/apps/$app_id.svg" \
        "usr/$mandir/man6/$package.6.gz" "usr/$mandir/ru/man6/$package.6.gz" \
        "usr/$docdir/copyright" "usr/$docdir/changelog.gz" | sort
}
same_files() { diff <(expected_files) <(files); }
check "it installs the program, the menu entry, the metainfo, the icons, both manual pages, copyright and changelog, nothing else" \
    same_files
owned_by_root() { ! awk '$2 != "root/root"' "$work/entries" | grep .; }
check "every entry belongs to root" owned_by_root
modes_as_debian_wants() {
    ! awk -v program="usr/$bindir/$package" '
        ($1 ~ /^d/ || $3 == program) && $1 !~ /^.rwxr-xr-x$/ { print }
        $1 !~ /^d/ && $3 != program && $1 !~ /^-rw-r--r--$/ { print }' "$work/entries" | grep .
}
check "folders and the program 0755, every other file 0644" modes_as_debian_wants

dpkg-deb --extract "$deb" "$work/root"
program="$work/root/usr/$bindir/$package"
stripped() { ! readelf -S "$program" | grep -Eq '\.(symtab|debug_info)'; }
check "the program is stripped" stripped
answers_version() { [ "$("$program" --version)" = "$package $version" ]; }
check "the program answers --version with the package's version" answers_version
md5sums_cover_every_file() {
    dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./md5sums >"$work/md5sums"
    (cd "$work/root" && md5sum --quiet -c "$work/md5sums") && [ "$(wc -l <"$work/md5sums")" = "$(files | wc -l)" ]
}
check "md5sums lists every file with its sum" md5sums_cover_every_file
both_licences() {
    local copyright="$work/root/usr/$docdir/copyright"
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
        [ "$(grep '^License: ' "$copyright" | sort -u | tr '\n' ' ')" = "License: Expat License: OFL-1.1 " ]
}
check "the copyright file is machine-readable and carries the program's and the font's licences" both_licences
checks_done
