#!/bin/bash
# The zip's folder as Windows will read it, from the files alone: every shipped binary finds the
# libraries it imports, every library is named in the licence notice, and the program and its
# console starter carry their version resources, icons, manifests and subsystems.
#   zip_contents.sh VALUES
set -euo pipefail
. "$1"
here=$(dirname "$0")
. "$here/../check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
icon_sizes=16,20,24,32,40,48,64,256

unzip -q "$zip" -d "$work"
shipped="$work/$(basename "$zip" .zip)"

check "every import of every shipped binary is shipped or a system library" \
    /usr/bin/python3 "$here/check_imports.py" "$shipped" "$system_dir"
check "Qt's Russian texts are shipped" test -f "$shipped/translations/qtbase_ru.qm"
licences_shipped() {
    local file
    for file in LICENSE LGPL-3.txt OFL.txt qt6-base-copyright.txt; do
        [ -f "$shipped/licenses/$file" ] || { echo "missing: licenses/$file"; return 1; }
    done
}
check "the licences are shipped" licences_shipped
names_every_library() {
    local dll
    for dll in "$shipped"/*.dll; do
        grep -Fq "$(basename "$dll")" "$shipped/licenses/README.txt" || { echo "not named: $dll"; return 1; }
    done
}
check "the licence notice names every shipped library" names_every_library
check "the licence notice names Qt's bundled libraries and gives the credits they ask for" \
    grep -q -e 'FreeType$' -e 'Independent JPEG Group' "$shipped/licenses/README.txt"

check "the program carries its version resource and its icon in every size Windows asks for" \
    /usr/bin/python3 "$here/check_resources.py" "$shipped/$package.exe" \
    "FileVersion=$version.0.0" "ProductVersion=$version" "ProductName=$name" \
    "FileDescription=$name" "CompanyName=$author" --icon-sizes "$icon_sizes"
check "the console starter carries the icon and a description that says what it is" \
    /usr/bin/python3 "$here/check_resources.py" "$shipped/$package.com" \
    "FileDescription=$name для командной строки" "OriginalFilename=$package.com" \
    "ProductName=$name" "FileVersion=$version.0.0" --icon-sizes "$icon_sizes"
check "the installer carries every icon size" \
    /usr/bin/python3 "$here/check_resources.py" "$setup" --icon-sizes "$icon_sizes"
check "the program and its console starter carry their manifest" \
    /usr/bin/python3 "$here/check_manifest.py" "$shipped/$package.exe" "$shipped/$package.com"
# A double-click starts the .exe, a GUI program: no console window comes with it.
subsystems() {
    /usr/bin/python3 -c 'import sys, pefile
gui, console = (pefile.PE(p, fast_load=True).OPTIONAL_HEADER.Subsystem for p in sys.argv[1:])
sys.exit(not (gui == 2 and console == 3))' "$shipped/$package.exe" "$shipped/$package.com"
}
check "the program is a GUI program, its starter a console program" subsystems
checks_done
