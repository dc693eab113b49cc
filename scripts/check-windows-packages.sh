#!/bin/sh
# Proves the Windows installer and zip in build folder $1 under Wine, each in a fresh Wine prefix on a
# private X server: every shipped binary finds the libraries it imports; the installer installs
# silently (files, Start-menu shortcut, uninstall entry), the installed program shows its main
# window, a second install leaves one copy and one entry, and the uninstaller removes what was
# installed and nothing else; the zip's program starts from a folder named with blanks and Cyrillic.
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
setup=$(ls "$build"/qel-predictions-*-setup.exe)
zip=$(ls "$build"/qel-predictions-*-windows-x64.zip)
version=$(basename "$zip" | sed 's/^qel-predictions-\(.*\)-windows-x64\.zip$/\1/')
title=" QEL Предсказания   ver. $version"
work=$(mktemp -d)
failures=0
checks=0
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT INT TERM

# UTF-8 on the Unix side, so that what Wine prints (the registry's Cyrillic names) arrives whole.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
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

# A private X server for Wine's windows.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"

fresh_prefix() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    export WINEPREFIX="$work/$1"
    wineboot --init >/dev/null 2>&1
    wineserver -w
}

# The program started from $1 shows its main window, with the exact title, within 60 s.
shows_main_window() {
    wine "$1" >/dev/null 2>&1 &
    for _ in $(seq 120); do
        for id in $(xdotool search --onlyvisible --name "QEL" 2>/dev/null); do
            if [ "$(xdotool getwindowname "$id")" = "$title" ]; then
                wineserver -k
                return 0
            fi
        done
        sleep 0.5
    done
    wineserver -k
    return 1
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
system_dir=$(find /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows -maxdepth 0 2>/dev/null | head -n 1)
check "every import of every shipped binary is shipped or a system library" \
    /usr/bin/python3 "$root/packaging/windows/check_imports.py" "$shipped" "$system_dir"
check "Qt's Russian texts are shipped" test -f "$shipped/translations/qtbase_ru.qm"
check "the licences are shipped" test -f "$shipped/licenses/LICENSE" -a -f "$shipped/licenses/LGPL-3.txt" \
    -a -f "$shipped/licenses/OFL.txt"

echo "== installer, in a fresh Wine prefix"
fresh_prefix installer
programs="$WINEPREFIX/drive_c/Program Files/QEL Predictions"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/QEL Предсказания.lnk"
wine "$setup" /S
wineserver -w
check "installed: the zip's files and the uninstaller, nothing more" installed_as_shipped
check "installed: Start-menu shortcut" test -f "$shortcut"
check "the shortcut starts the program and carries its icon" \
    sh -c "strings -el '$shortcut' | grep -q 'QEL Predictions.qel-predictions\.exe'"
for value in '"DisplayName"="QEL Предсказания"' "\"DisplayVersion\"=\"$version\"" '"Publisher"="Зорвиклин"' \
    '"DisplayIcon"="C:\\Program Files\\QEL Predictions\\qel-predictions.exe,0"' \
    '"UninstallString"="\"C:\\Program Files\\QEL Predictions\\uninstall.exe\""' \
    '"QuietUninstallString"="\"C:\\Program Files\\QEL Predictions\\uninstall.exe\" /S"'; do
    check "uninstall entry: $value" has_value "$value"
done
check "uninstall entry: EstimatedSize in KiB, as much as the folder holds" estimated_size_fits
check "the installed program shows its main window titled \"$title\"" \
    shows_main_window 'C:\Program Files\QEL Predictions\qel-predictions.exe'
wine "$setup" /S
wineserver -w
check "installed again: one entry" test "$(entries_named)" = 1
check "installed again: the same files" installed_as_shipped
printf 'мои заметки\r\n' >"$programs/заметки.txt"
wine "$programs/uninstall.exe" /S
wineserver -w
check "uninstalled: no entry" no_entry
check "uninstalled: no shortcut" test ! -e "$shortcut"
check "uninstalled: only the user's own file is left" \
    test "$(cd "$programs" && find . -mindepth 1)" = "./заметки.txt"
rm "$programs/заметки.txt"
wine "$setup" /S
wineserver -w
wine "$programs/uninstall.exe" /S
wineserver -w
check "uninstalled without a file of the user's: the folder is gone" test ! -e "$programs"
check "uninstalled: nothing of it under Program Files" \
    test -z "$(find "$WINEPREFIX/drive_c/Program Files" "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu" -iname '*qel*')"

echo "== zip, in a fresh Wine prefix"
fresh_prefix zip
parent="$WINEPREFIX/drive_c/users/Public/Мои программы"
mkdir -p "$parent"
unzip -q "$zip" -d "$parent"
mv "$parent/$(basename "$zip" .zip)" "$parent/QEL Предсказания 1.1"
check "the zip's program starts from a folder named with blanks and Cyrillic letters" \
    shows_main_window 'C:\users\Public\Мои программы\QEL Предсказания 1.1\qel-predictions.exe'
wineserver -k 2>/dev/null || true

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
