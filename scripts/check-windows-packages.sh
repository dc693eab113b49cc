#!/bin/sh
# Proves the Windows installer and zip of the version built in build folder $1 under Wine, each case
# in a fresh Wine prefix on a private X server: every shipped binary finds the libraries it imports,
# and every library is named in the licence notice; the installer installs silently (files,
# Start-menu shortcut, uninstall entry), the installed program shows its main window; installing
# again, over an older version, and while the program runs (refused, nothing changed), and
# uninstalling, also while the program runs; the zip's program starts from a folder named with blanks
# and Cyrillic. Then what differs on Windows, on the zip's program: its manifest, version resource
# and icons, its command line typed into cmd, and the addresses its links hand to the Windows shell.
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# The packages of the version built there, not older ones beside them.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup="$build/qel-predictions-$version-setup.exe"
zip="$build/qel-predictions-$version-windows-x64.zip"
title=" QEL Предсказания   ver. $version"
work=$(mktemp -d)
failures=0
checks=0
. "$root/scripts/wine-session.sh"
wine_xvfb=""
# Under set -e a failing command here would become the script's status.
cleanup() {
    wine_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# UTF-8 on the Unix side, so that what Wine prints arrives whole.
export LC_ALL=C.UTF-8
unset WINEPATH

check() { # description, then the command that must succeed
    what=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        printf "ok   %s\n" "$what"
    else
        printf "FAIL %s\n" "$what"
        failures=$((failures + 1))
    fi
}

wine_start_x
openbox >/dev/null 2>&1 &

# The program started from $1 shows its main window, with the exact title, within 60 s.
shows_main_window() {
    wine "$1" >/dev/null 2>&1 &
    found=0
    wine_find_window "$title" >/dev/null || found=1
    wineserver -k
    return $found
}

uninstalls='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_key="$uninstalls\com.example.QelPredictions"
# A registry key as regedit exports it (UTF-16 there), in UTF-8: "Name"="value" lines.
registry() {
    rm -f "$work/key.reg"
    wine reg export "$1" 'C:\key.reg' /reg:64 >/dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/key.reg" | tr -d '\r'
    rm -f "$WINEPREFIX/drive_c/key.reg"
}
has_value() { registry "$uninstall_key" | grep -Fqx "$1"; }
no_entry() { ! wine reg query "$uninstall_key" /reg:64 >/dev/null 2>&1; }
entries_named() { registry "$uninstalls" | grep -Fcx '"DisplayName"="QEL Предсказания"' || true; }
estimated_size_fits() {
    size=$(registry "$uninstall_key" | sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p')
    [ -n "$size" ] || return 1
    kib=$(du -sk --apparent-size "$programs" | cut -f1)
    # NSIS rounds each file's size down to whole KiB.
    [ $((0x$size)) -le "$kib" ] && [ $((0x$size)) -ge $((kib - 64)) ]
}
# The installed folder holds the zip's files, byte for byte, and the uninstaller.
installed_as_shipped() {
    rm -rf "$work/copy"
    cp -r "$programs" "$work/copy"
    rm "$work/copy/uninstall.exe" || return 1
    diff -r "$shipped" "$work/copy"
}

echo "== the zip's folder: what it ships and what that imports"
unzip -q "$zip" -d "$work/zip"
shipped="$work/zip/$(basename "$zip" .zip)"
# The folder of Wine's system libraries that the build found for the same purpose.
system_dir=$(sed -n 's/^QEL_WINDOWS_SYSTEM_DIR:PATH=//p' "$build/CMakeCache.txt")
check "every import of every shipped binary is shipped or a system library" \
    /usr/bin/python3 "$root/packaging/windows/check_imports.py" "$shipped" "$system_dir"
check "Qt's Russian texts are shipped" test -f "$shipped/translations/qtbase_ru.qm"
check "the licences are shipped" test -f "$shipped/licenses/LICENSE" -a -f "$shipped/licenses/LGPL-3.txt" \
    -a -f "$shipped/licenses/OFL.txt" -a -f "$shipped/licenses/qt6-base-copyright.txt"
names_every_library() {
    for dll in "$shipped"/*.dll; do
        grep -Fq "$(basename "$dll")" "$shipped/licenses/README.txt" || { echo "not named: $dll"; return 1; }
    done
}
check "the licence notice names every shipped library" names_every_library
check "the licence notice names Qt's bundled libraries and gives the credits they ask for" \
    grep -q -e 'FreeType$' -e 'Independent JPEG Group' "$shipped/licenses/README.txt"

echo "== installer, each case in a fresh Wine prefix"
# An older version of the same installer: only its version differs.
(cd "$build" && cpack -G NSIS -D CPACK_PACKAGE_VERSION=1.0 -B "$work/older" >/dev/null)
older="$work/older/qel-predictions-1.0-setup.exe"
fresh_prefix() {
    wine_prefix "$work/installer-$1"
    programs="$WINEPREFIX/drive_c/Program Files/QEL Predictions"
    shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/QEL Предсказания.lnk"
}
installs() { wine "$1" /S && wineserver -w; }
# What an install leaves: its files with their checksums, the shortcut, the uninstall entry.
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" -type f \
        -print0 | sort -z | xargs -0 -r sha256sum)
    registry "$uninstall_key" || true
}
# Starts the installed program and waits for its window: it stays open until the prefix is ended.
program_runs() {
    wine "$programs/qel-predictions.exe" >/dev/null 2>&1 &
    wine_find_window "$title" >/dev/null
}
# Runs the Windows command line $1 (an install or an uninstall) while the program is open: it must
# fail and change nothing. From a batch file: wine would quote the uninstaller's "_?=" argument,
# which NSIS then no longer reads, and cmd waits for the program and hands its status on.
refused_while_running() {
    program_runs || return 1
    snapshot >"$work/before"
    printf '%s\r\nexit %%ERRORLEVEL%%\r\n' "$1" >"$WINEPREFIX/drive_c/while-running.bat"
    status=0
    wine cmd /c 'C:\while-running.bat' >/dev/null 2>&1 || status=$?
    rm "$WINEPREFIX/drive_c/while-running.bat"
    wineserver -k
    snapshot >"$work/after"
    echo "exit status $status"
    [ "$status" -ne 0 ] && diff "$work/before" "$work/after"
}

fresh_prefix fresh
installs "$setup"
check "fresh install: the zip's files and the uninstaller, nothing more" installed_as_shipped
check "fresh install: Start-menu shortcut" test -f "$shortcut"
check "the shortcut starts the program and shows the program's icon" \
    /usr/bin/python3 "$root/packaging/windows/check_shortcut.py" "$shortcut" \
    'C:\Program Files\QEL Predictions\qel-predictions.exe' 'C:\Program Files\QEL Predictions\qel-predictions.exe'
for value in '"DisplayName"="QEL Предсказания"' "\"DisplayVersion\"=\"$version\"" '"Publisher"="Зорвиклин"' \
    '"DisplayIcon"="C:\\Program Files\\QEL Predictions\\qel-predictions.exe,0"' \
    '"UninstallString"="\"C:\\Program Files\\QEL Predictions\\uninstall.exe\""' \
    '"QuietUninstallString"="\"C:\\Program Files\\QEL Predictions\\uninstall.exe\" /S"'; do
    check "uninstall entry: $value" has_value "$value"
done
check "uninstall entry: EstimatedSize in KiB, as much as the folder holds" estimated_size_fits
check "the installed program shows its main window titled \"$title\"" \
    shows_main_window 'C:\Program Files\QEL Predictions\qel-predictions.exe'
check "the installer and the uninstaller carry every icon size" /usr/bin/python3 \
    "$root/packaging/windows/check_resources.py" "$setup" --icon-sizes 16,20,24,32,40,48,64,256
check "the uninstaller carries every icon size" /usr/bin/python3 \
    "$root/packaging/windows/check_resources.py" "$programs/uninstall.exe" --icon-sizes 16,20,24,32,40,48,64,256
installs "$setup"
check "the same version again: one entry" test "$(entries_named)" = 1
check "the same version again: the same files" installed_as_shipped
check "install while the program runs: refused (exit status not 0), nothing changed" \
    refused_while_running "\"$(winepath -w "$setup")\" /S"
check "uninstall while the program runs: refused (exit status not 0), nothing changed" \
    refused_while_running '"C:\Program Files\QEL Predictions\uninstall.exe" /S _?=C:\Program Files\QEL Predictions'
printf 'мои заметки\r\n' >"$programs/заметки.txt"
wine "$programs/uninstall.exe" /S
wineserver -w
check "uninstalled: no entry" no_entry
check "uninstalled: no shortcut" test ! -e "$shortcut"
check "uninstalled: only the user's own file is left" \
    test "$(cd "$programs" && find . -mindepth 1)" = "./заметки.txt"
rm "$programs/заметки.txt"
installs "$setup"
wine "$programs/uninstall.exe" /S
wineserver -w
check "uninstalled without a file of the user's: the folder is gone" test ! -e "$programs"
check "uninstalled: nothing of it under Program Files" \
    test -z "$(find "$WINEPREFIX/drive_c/Program Files" "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu" -iname '*qel*')"

fresh_prefix upgrade
installs "$older"
check "older version installed: entry 1.0" has_value '"DisplayVersion"="1.0"'
installs "$setup"
check "over an older version: one entry, now $version" \
    test "$(entries_named)" = 1 -a "$(registry "$uninstall_key" | grep -c "\"DisplayVersion\"=\"$version\"")" = 1
check "over an older version: the new files, nothing more" installed_as_shipped

echo "== zip, in a fresh Wine prefix"
wine_prefix "$work/zip"
parent="$WINEPREFIX/drive_c/users/Public/Мои программы"
mkdir -p "$parent"
unzip -q "$zip" -d "$parent"
mv "$parent/$(basename "$zip" .zip)" "$parent/QEL Предсказания 1.1"
check "the zip's program starts from a folder named with blanks and Cyrillic letters" \
    shows_main_window 'C:\users\Public\Мои программы\QEL Предсказания 1.1\qel-predictions.exe'
program='C:\users\Public\Мои программы\QEL Предсказания 1.1\qel-predictions.exe'

echo "== what differs on Windows"
check "the program carries its version resource and its icon in every size Windows asks for" \
    /usr/bin/python3 "$root/packaging/windows/check_resources.py" "$shipped/qel-predictions.exe" \
    "FileVersion=$version.0.0" "ProductVersion=$version" "ProductName=QEL Предсказания" \
    "FileDescription=QEL Предсказания" "CompanyName=Зорвиклин" --icon-sizes 16,20,24,32,40,48,64,256

check "the program and its console starter carry their manifest" \
    /usr/bin/python3 "$root/packaging/windows/check_manifest.py" "$shipped/qel-predictions.exe" \
    "$shipped/qel-predictions.com"

unknown_platform() {
    status=0
    wine "$program" -platform nosuch 2>"$work/platform.txt" >/dev/null || status=$?
    grep -Fq "qel-predictions: платформа Qt «nosuch» не найдена." "$work/platform.txt" && [ "$status" = 1 ] ||
        { echo "exit status $status"; cat "$work/platform.txt"; return 1; }
}
subsystems() {
    /usr/bin/python3 -c 'import sys, pefile
gui, console = (pefile.PE(p, fast_load=True).OPTIONAL_HEADER.Subsystem for p in sys.argv[1:])
sys.exit(not (gui == 2 and console == 3))' "$shipped/qel-predictions.exe" "$shipped/qel-predictions.com"
}

# Typed into cmd, "qel-predictions" is the console starter (.com comes before .exe): each answer is
# printed before the next prompt, with the exit statuses of Linux (0, 2 for a wrong option, 0).
# Typed at cmd's prompt (its commands read from standard input, no /c), not run from a batch file,
# where cmd would wait for any program. Each prompt taken off the line it shares with what follows it.
for option in --version --frobnicate --help; do
    printf 'qel-predictions %s\r\necho status %%ERRORLEVEL%%\r\n' "$option"
done >"$work/typed.txt"
printf 'exit\r\n' >>"$work/typed.txt"
(cd "$parent/QEL Предсказания 1.1" && wine cmd <"$work/typed.txt" 2>&1) |
    tr -d '\r' | sed 's/^[A-Z]:\\[^>]*>//' >"$work/console.txt"
console_says() { grep -Fqx -- "$1" "$work/console.txt" || { cat "$work/console.txt"; return 1; }; }
# Line $1 comes before line $2 in the console.
in_order() {
    first=$(grep -Fnx -- "$1" "$work/console.txt" | head -n 1 | cut -d: -f1)
    second=$(grep -Fnx -- "$2" "$work/console.txt" | head -n 1 | cut -d: -f1)
    [ -n "$first" ] && [ -n "$second" ] && [ "$first" -lt "$second" ] || { cat "$work/console.txt"; return 1; }
}
check "--version answers in the console before the prompt returns" in_order "qel-predictions $version" "status 0"
check "a wrong option is named in the console, in Russian, before its status" \
    in_order "qel-predictions: Неизвестный параметр «frobnicate»." "status 2"
check "--help answers in the console" console_says "  -v, --version  Показать версию программы и выйти."
check "exit statuses 0, 2, 0" test "$(grep '^status' "$work/console.txt" | tr '\n' ' ')" = "status 0 status 2 status 0 "
check "an unknown -platform is named in Russian, exit status 1" unknown_platform
# A double-click starts the .exe, a GUI program: no console window comes with it.
check "the program is a GUI program, its starter a console program" subsystems

# The links go to the Windows shell, which starts what is registered for http and mailto: here a
# recorder that writes down the arguments it gets.
recorder=$(winepath -w "$build/url_recorder.exe")
for scheme in http https mailto; do
    wine reg add "HKCR\\$scheme\\shell\\open\\command" /ve /f \
        /d "\"$recorder\" \"C:\\links.txt\" \"%1\"" >/dev/null 2>&1
done
wineserver -w
wine "$program" >/dev/null 2>&1 &
about=""
if main=$(wine_find_window "$title"); then
    wine_click "$main" 312 312 250 150 # Помощь
    about=$(wine_find_window "               Зорвиклин") || about=""
fi
# Label9, Label10 and Label4 of the link panel, at their places in the About window.
for place in "278 234" "264 247" "268 260"; do
    [ -n "$about" ] || break
    # shellcheck disable=SC2086
    wine_click "$about" 326 280 $place
    sleep 2
done
wineserver -k
links="$WINEPREFIX/drive_c/links.txt"
handed() { grep -Fqx "$(printf '1\t%s' "$1")" "$links" 2>/dev/null || { cat "$links" 2>/dev/null; return 1; }; }
check "the e-mail link hands mailto:mail@qel.test to the shell as one argument" handed "mailto:mail@qel.test"
check "the web link hands http://qel.example.com as one argument" handed "http://qel.example.com"
check "the ICQ link hands its address, & and all, as one argument" \
    handed "http://wp.example.net/whitepages/cmd.php?uin=271828182&action=add"
check "three hand-overs, no more" test "$(wc -l <"$links" 2>/dev/null)" = 3

echo "$((checks - failures)) passed, $failures failed"

[ "$failures" -eq 0 ]
