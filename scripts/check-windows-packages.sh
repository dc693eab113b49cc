#!/bin/bash
# Proves the Windows installer and zip of the version built in build folder $1 under Wine, each case
# in a fresh Wine prefix on a private X server: every shipped binary finds the libraries it imports,
# and every library is named in the licence notice; the installer installs silently (files,
# Start-menu shortcut, uninstall entry), the installed program shows its main window; installing
# again, over an older version, and while the program runs (refused, nothing changed), and
# uninstalling, also while the program runs; the zip's program starts from a folder named with blanks
# and Cyrillic. Then what differs on Windows, on the zip's program: its manifest, version resource
# and icons, its command line typed into cmd, and the addresses its links hand to the Windows shell.
set -euo pipefail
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

uninstalls='Software\Microsoft\Windows\CurrentVersion\Uninstall'
app_id=com.example.QelPredictions
# The uninstall entry for the user (HKCU) or for every user (HKLM).
entry_of() { echo "$1\\$uninstalls\\$app_id"; }
# A registry key as regedit exports it (UTF-16 there), in UTF-8: "Name"="value" lines.
registry() {
    rm -f "$WINEPREFIX/drive_c/key.reg"
    wine reg export "$1" 'C:\key.reg' /reg:64 >/dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/key.reg" | tr -d '\r'
    rm -f "$WINEPREFIX/drive_c/key.reg"
}
# Value $2 of key $1, as Windows holds it (regedit's \\ and \" undone).
value_of() { registry "$1" | sed -n "s/^\"$2\"=\"\(.*\)\"$/\1/p" | sed 's/\\\(.\)/\1/g'; }
has_value() { registry "$entry" | grep -Fqx "$1"; }
no_entry() { ! wine reg query "$1" /reg:64 >/dev/null 2>&1; }
entries() {
    local count=0 root
    for root in HKCU HKLM; do
        registry "$root\\$uninstalls" | grep -Fqx '"DisplayName"="QEL Предсказания"' && count=$((count + 1))
    done
    echo "$count"
}
estimated_size_fits() {
    local size kib
    size=$(registry "$entry" | sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p')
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
(cd "$build" && cpack -G NSIS -D CPACK_PACKAGE_VERSION=1.0 -B "$work/older" >"$work/older.log" 2>&1) ||
    { tail -n 40 "$work/older.log"; exit 1; }
older="$work/older/qel-predictions-1.0-setup.exe"
# Each case in a prefix of its own; $1 says whose install the checks look at: "user" or "machine".
fresh_prefix() {
    wine_prefix "$work/installer-$1"
    set_scope "${2:-user}"
}
set_scope() {
    local windows_start
    if [ "$1" = machine ]; then
        entry=$(entry_of HKLM)
        other_entry=$(entry_of HKCU)
        programs_windows='C:\Program Files\QEL Predictions'
        windows_start='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
    else
        entry=$(entry_of HKCU)
        other_entry=$(entry_of HKLM)
        programs_windows="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')\\Programs\\QEL Predictions"
        windows_start="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs"
    fi
    programs=$(winepath -u "$programs_windows" 2>/dev/null)
    programs=${programs%/}
    shortcut="$(winepath -u "$windows_start" 2>/dev/null)/QEL Предсказания.lnk"
}
# Runs the Windows command line $1 from a batch file, which hands its exit status on (wine itself
# would quote the uninstaller's "_?=" argument, which NSIS then no longer reads); the status is in
# $status.
run_windows_now() {
    printf '%s\r\nexit %%ERRORLEVEL%%\r\n' "$1" >"$WINEPREFIX/drive_c/command.bat"
    status=0
    wine cmd /c 'C:\command.bat' >/dev/null 2>&1 || status=$?
    rm -f "$WINEPREFIX/drive_c/command.bat"
}
# The same, then waits until everything it started has ended.
run_windows() {
    run_windows_now "$1"
    wineserver -w
}
installs() { # installer, options...
    local setup_windows
    setup_windows=$(winepath -w "$1")
    shift
    run_windows "\"$setup_windows\" /S $*"
    [ "$status" = 0 ] || { echo "the installer's exit status: $status"; return 1; }
}
# Runs the quiet uninstall command that the entry holds, as Settings and deployment tools do.
uninstall_command() { value_of "$entry" QuietUninstallString; }
uninstalls_by_entry() {
    local command
    command=$(uninstall_command)
    [ -n "$command" ] || { echo "no QuietUninstallString"; return 1; }
    run_windows "$command"
    [ "$status" = 0 ] || { echo "exit status $status of: $command"; return 1; }
}
# What an install leaves: its files with their checksums, the shortcuts, the uninstall entries.
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" \
        users/*/AppData/Local/Programs users/*/"AppData/Roaming/Microsoft/Windows/Start Menu" \
        "My programs" -type f -print0 2>/dev/null | sort -z | xargs -0 -r sha256sum) || true
    registry "$(entry_of HKCU)" || true
    registry "$(entry_of HKLM)" || true
}
# Starts the installed program and waits for its window: it stays open until the prefix is ended.
program_runs() {
    wine "$programs/qel-predictions.exe" >/dev/null 2>&1 &
    wine_find_window "$title" >/dev/null
}
# Another session's copy: the mark of the folder, held by another process, and no file of it open.
copy_runs_elsewhere() {
    local folder
    folder=${programs_windows,,}
    folder=${folder//\\//}
    wine "$build/mark_holder.exe" "Global\\QelPredictions.running:$folder" >/dev/null 2>&1 &
    sleep 2
}
# The Windows command line $2 fails with exit status $3 and changes nothing while $1 runs.
refused_while() {
    local expected=$3
    "$1" || return 1
    snapshot >"$work/before"
    run_windows_now "$2"
    wineserver -k
    wineserver -w
    snapshot >"$work/after"
    [ "$status" = "$expected" ] || { echo "exit status $status, not $expected"; return 1; }
    diff "$work/before" "$work/after"
}
gone() {
    no_entry "$entry" && no_entry "$other_entry" && [ ! -e "$shortcut" ] && [ ! -e "$programs" ] ||
        { echo "left: $(ls -d "$programs" "$shortcut" 2>/dev/null) $(registry "$entry" | head -n 3)"; return 1; }
}
entry_values() { # version
    for value in '"DisplayName"="QEL Предсказания"' "\"DisplayVersion\"=\"$1\"" '"Publisher"="Зорвиклин"' \
        "\"DisplayIcon\"=\"${programs_windows//\\/\\\\}\\\\qel-predictions.exe,0\"" \
        "\"InstallLocation\"=\"${programs_windows//\\/\\\\}\"" \
        "\"QuietUninstallString\"=\"\\\"${programs_windows//\\/\\\\}\\\\uninstall.exe\\\" /S _?=${programs_windows//\\/\\\\}\""; do
        has_value "$value" || { echo "missing: $value"; registry "$entry"; return 1; }
    done
}

fresh_prefix fresh-user
installs "$setup"
check "for the user: into the user's programs folder, the zip's files and the uninstaller" installed_as_shipped
check "for the user: the shortcut in the user's Start menu starts the program with its icon" \
    /usr/bin/python3 "$root/packaging/windows/check_shortcut.py" "$shortcut" \
    "$programs_windows\\qel-predictions.exe" "$programs_windows\\qel-predictions.exe"
check "for the user: the entry under the user's key, with what Settings shows" entry_values "$version"
check "for the user: no entry for every user" no_entry "$other_entry"
check "for the user: EstimatedSize in KiB, as much as the folder holds" estimated_size_fits
check "for the user: the installed program shows its main window titled \"$title\"" \
    shows_main_window "$programs_windows\\qel-predictions.exe"
check "the installer and the uninstaller carry every icon size" /usr/bin/python3 \
    "$root/packaging/windows/check_resources.py" "$setup" --icon-sizes 16,20,24,32,40,48,64,256
check "the uninstaller carries every icon size" /usr/bin/python3 \
    "$root/packaging/windows/check_resources.py" "$programs/uninstall.exe" --icon-sizes 16,20,24,32,40,48,64,256
installs "$setup"
one_copy() { [ "$(entries)" = 1 ] && installed_as_shipped; }
check "the same version again: one entry, the same files" one_copy
check "install while the program runs: exit status 5, nothing changed" \
    refused_while program_runs "\"$(winepath -w "$setup")\" /S" 5
check "the entry's uninstall while the program runs: exit status 5, nothing changed" \
    refused_while program_runs "$(uninstall_command)" 5
check "install while a copy runs in another session: exit status 5, nothing changed" \
    refused_while copy_runs_elsewhere "\"$(winepath -w "$setup")\" /S" 5
check "the entry's uninstall while a copy runs in another session: exit status 5, nothing changed" \
    refused_while copy_runs_elsewhere "$(uninstall_command)" 5
printf 'мои заметки\r\n' >"$programs/заметки.txt"
check "the entry's uninstall: exit status 0" uninstalls_by_entry
only_users_file_left() {
    no_entry "$entry" && [ ! -e "$shortcut" ] && [ "$(cd "$programs" && find . -mindepth 1)" = "./заметки.txt" ]
}
check "uninstalled: no entry, no shortcut, only the user's own file left" only_users_file_left
rm -r "$programs"
installs "$setup"
all_gone_by_entry() { uninstalls_by_entry && gone; }
check "the entry's uninstall without a file of the user's: everything gone, the folder too" all_gone_by_entry

fresh_prefix fresh-machine machine
installs "$setup" /AllUsers
check "for every user (/AllUsers): into Program Files, the zip's files and the uninstaller" installed_as_shipped
check "for every user: the shortcut in every user's Start menu" test -f "$shortcut"
check "for every user: the entry under the machine's key" entry_values "$version"
check "for every user: no entry for the user alone" no_entry "$other_entry"
installs "$setup"
check "for every user, again without /AllUsers: where it is, one entry" one_copy
check "for every user: the entry's uninstall removes everything" all_gone_by_entry

fresh_prefix upgrade
# In a batch file's code page, so without Cyrillic letters (the zip's case below has them).
installs "$older" '/D=C:\My programs\QEL'
usual=$programs
programs_windows='C:\My programs\QEL'
programs="$WINEPREFIX/drive_c/My programs/QEL"
check "older version in a folder of the user's choice: entry 1.0" has_value '"DisplayVersion"="1.0"'
installs "$setup"
upgraded() { one_copy && has_value "\"DisplayVersion\"=\"$version\""; }
check "upgrade: into the installed copy's folder, one entry, now $version" upgraded
check "upgrade: nothing of it in the usual folder" test ! -e "$usual"

fresh_prefix downgrade
installs "$setup"
snapshot >"$work/before"
run_windows "\"$(winepath -w "$older")\" /S"
snapshot >"$work/after"
downgrade_refused() { [ "$status" = 7 ] && diff "$work/before" "$work/after"; }
check "an older version over a newer one: exit status 7, nothing changed" downgrade_refused
downgraded() { installs "$older" /AllowDowngrade && [ "$(entries)" = 1 ] && has_value '"DisplayVersion"="1.0"'; }
check "an older version with /AllowDowngrade: installed, one entry" downgraded

echo "== zip, in a fresh Wine prefix"
wine_prefix "$work/zip"
parent="$WINEPREFIX/drive_c/users/Public/Мои программы"
mkdir -p "$parent"
unzip -q "$zip" -d "$parent"
mv "$parent/$(basename "$zip" .zip)" "$parent/QEL Предсказания 1.1"
check "the zip's program starts from a folder named with blanks and Cyrillic letters" \
    shows_main_window 'C:\users\Public\Мои программы\QEL Предсказания 1.1\qel-predictions.exe'
program='C:\users\Public\Мои программы\QEL Предсказания 1.1\qel-predictions.exe'
# Double-clicked, the console starter is alone in a console of its own (cmd's start makes one, as
# Explorer does): the program shows, and neither the starter nor a console window stays behind it.
double_clicked_starter_leaves_no_console() {
    local main
    wine cmd /c start "" "${program%.exe}.com" >/dev/null 2>&1 &
    main=$(wine_find_window "$title") || { echo "no main window"; return 1; }
    sleep 2
    if pgrep -f 'qel-predictions\.com' >/dev/null; then
        echo "the starter still runs"
        wineserver -k
        return 1
    fi
    # Every visible window is the program's main window.
    local others
    others=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$main" || true)
    wineserver -k
    [ -z "$others" ] || { for id in $others; do xdotool getwindowname "$id"; done; return 1; }
}
check "the console starter, double-clicked: the program without a console window" \
    double_clicked_starter_leaves_no_console

echo "== what differs on Windows"
check "the program carries its version resource and its icon in every size Windows asks for" \
    /usr/bin/python3 "$root/packaging/windows/check_resources.py" "$shipped/qel-predictions.exe" \
    "FileVersion=$version.0.0" "ProductVersion=$version" "ProductName=QEL Предсказания" \
    "FileDescription=QEL Предсказания" "CompanyName=Зорвиклин" --icon-sizes 16,20,24,32,40,48,64,256

check "the console starter carries the icon and a description that says what it is" \
    /usr/bin/python3 "$root/packaging/windows/check_resources.py" "$shipped/qel-predictions.com" \
    "FileDescription=QEL Предсказания для командной строки" "OriginalFilename=qel-predictions.com" \
    "ProductName=QEL Предсказания" "FileVersion=$version.0.0" --icon-sizes 16,20,24,32,40,48,64,256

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
