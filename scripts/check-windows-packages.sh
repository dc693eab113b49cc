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

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH

check() { # description, then the command that must succeed
    what=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what"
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

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.example.QelPredictions'
registry() { wine reg query "$uninstall_key" /reg:64 2>/dev/null | tr -d '\r'; }
has_value() { registry | grep -Eq "^ +$1 +REG_[A-Z_]+ +$2\$"; }
no_entry() { ! wine reg query "$uninstall_key" /reg:64 >/dev/null 2>&1; }
entries_named() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:64 2>/dev/null | tr -d '\r' |
        grep -c "DisplayName .*QEL Предсказания" || true
}
same_files() { diff -r "$1" "$2" >"$work/diff.txt" 2>&1 || { cat "$work/diff.txt"; return 1; }; }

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
check "installed: the zip's files and the uninstaller, nothing more" \
    sh -c "cp -r '$programs' '$work/installed' && rm '$work/installed/uninstall.exe' && diff -r '$shipped' '$work/installed' >/dev/null"
check "installed: Start-menu shortcut" test -f "$shortcut"
check "the shortcut starts the program and carries its icon" \
    sh -c "strings -el '$shortcut' | grep -q 'QEL Predictions.qel-predictions\.exe'"
for value in "DisplayName QEL Предсказания" "DisplayVersion $version" "Publisher Зорвиклин" \
    'DisplayIcon C:\\Program Files\\QEL Predictions\\qel-predictions\.exe,0' \
    'UninstallString "C:\\Program Files\\QEL Predictions\\uninstall\.exe"' \
    'QuietUninstallString "C:\\Program Files\\QEL Predictions\\uninstall\.exe" /S' "EstimatedSize 0x[0-9a-f]+"; do
    check "uninstall entry: ${value%% *}" has_value "${value%% *}" "${value#* }"
done
check "the installed program shows its main window titled \"$title\"" \
    shows_main_window 'C:\Program Files\QEL Predictions\qel-predictions.exe'
wine "$setup" /S
wineserver -w
check "installed again: one entry" test "$(entries_named)" = 1
check "installed again: the same files" \
    sh -c "cp -r '$programs' '$work/again' && rm '$work/again/uninstall.exe' && diff -r '$shipped' '$work/again' >/dev/null"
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
