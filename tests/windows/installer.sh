#!/bin/bash
# The installer under Wine, one case in a fresh Wine prefix on a private X server, every uninstall
# through the command its entry holds:
#   installer.sh VALUES user        for the user (/S): files, shortcut, entry, the program's window,
#                                   again, refused while a copy runs, uninstalled
#   installer.sh VALUES machine     for every user (/AllUsers)
#   installer.sh VALUES upgrade     the older version in a folder of the user's choice, then this one
#   installer.sh VALUES downgrade   the older version over this one: refused, then allowed
set -euo pipefail
. "$1"
case=$2
here=$(dirname "$0")
. "$here/session.sh"

uninstalls='Software\Microsoft\Windows\CurrentVersion\Uninstall'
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
        registry "$root\\$uninstalls" | grep -Fqx "\"DisplayName\"=\"$name\"" && count=$((count + 1))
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
unzip -q "$zip" -d "$work/zip"
shipped="$work/zip/$(basename "$zip" .zip)"
# The installed folder holds the zip's files, byte for byte, and the uninstaller.
installed_as_shipped() {
    rm -rf "$work/copy"
    cp -r "$programs" "$work/copy"
    rm "$work/copy/uninstall.exe" || return 1
    diff -r "$shipped" "$work/copy"
}
one_copy() { [ "$(entries)" = 1 ] && installed_as_shipped; }

# A prefix of the case's own; $1 says whose install the checks look at: "user" or "machine".
set_scope() {
    local windows_start
    if [ "$1" = machine ]; then
        entry=$(entry_of HKLM)
        other_entry=$(entry_of HKCU)
        programs_windows="C:\\Program Files\\$latin_name"
        windows_start='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
    else
        entry=$(entry_of HKCU)
        other_entry=$(entry_of HKLM)
        programs_windows="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')\\Programs\\$latin_name"
        windows_start="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs"
    fi
    programs=$(winepath -u "$programs_windows" 2>/dev/null)
    programs=${programs%/}
    shortcut="$(winepath -u "$windows_start" 2>/dev/null)/$name.lnk"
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
# The program started from $1 shows its main window, with the exact title, within 60 s.
shows_main_window() {
    wine "$1" >/dev/null 2>&1 &
    local found=0
    wine_find_window "$main_title" >/dev/null || found=1
    wineserver -k
    return $found
}
# Starts the installed program and waits for its window: it stays open until the prefix is ended.
program_runs() {
    wine "$programs/$package.exe" >/dev/null 2>&1 &
    wine_find_window "$main_title" >/dev/null
}
# Another session's copy: the mark of the folder, held by another process, and no file of it open.
copy_runs_elsewhere() {
    local folder
    folder=${programs_windows,,}
    folder=${folder//\\//}
    wine "$mark_holder" "Global\\QelPredictions.running:$folder" >/dev/null 2>&1 &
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
all_gone_by_entry() { uninstalls_by_entry && gone; }
entry_values() { # version
    local value folder=${programs_windows//\\/\\\\}
    for value in "\"DisplayName\"=\"$name\"" "\"DisplayVersion\"=\"$1\"" "\"Publisher\"=\"$author\"" \
        "\"DisplayIcon\"=\"$folder\\\\$package.exe,0\"" "\"InstallLocation\"=\"$folder\"" \
        "\"QuietUninstallString\"=\"\\\"$folder\\\\uninstall.exe\\\" /S _?=$folder\""; do
        has_value "$value" || { echo "missing: $value"; registry "$entry"; return 1; }
    done
}

wine_start_x
openbox >/dev/null 2>&1 &
wine_prefix "$work/prefix"

case $case in
user)
    set_scope user
    installs "$setup"
    check "for the user: into the user's programs folder, the zip's files and the uninstaller" installed_as_shipped
    check "for the user: the shortcut in the user's Start menu starts the program with its icon" \
        /usr/bin/python3 "$here/check_shortcut.py" "$shortcut" \
        "$programs_windows\\$package.exe" "$programs_windows\\$package.exe"
    check "for the user: the entry under the user's key, with what Settings shows" entry_values "$version"
    check "for the user: no entry for every user" no_entry "$other_entry"
    check "for the user: EstimatedSize in KiB, as much as the folder holds" estimated_size_fits
    check "for the user: the installed program shows its main window titled \"$main_title\"" \
        shows_main_window "$programs_windows\\$package.exe"
    check "the uninstaller carries every icon size" \
        /usr/bin/python3 "$here/check_resources.py" "$programs/uninstall.exe" --icon-sizes 16,20,24,32,40,48,64,256
    installs "$setup"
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
    check "the entry's uninstall without a file of the user's: everything gone, the folder too" all_gone_by_entry
    ;;
machine)
    set_scope machine
    installs "$setup" /AllUsers
    check "for every user (/AllUsers): into Program Files, the zip's files and the uninstaller" installed_as_shipped
    check "for every user: the shortcut in every user's Start menu" test -f "$shortcut"
    check "for every user: the entry under the machine's key" entry_values "$version"
    check "for every user: no entry for the user alone" no_entry "$other_entry"
    installs "$setup"
    check "for every user, again without /AllUsers: where it is, one entry" one_copy
    check "for every user: the entry's uninstall removes everything" all_gone_by_entry
    ;;
upgrade)
    set_scope user
    usual=$programs
    # In a batch file's code page, so without Cyrillic letters (the zip's checks have them).
    programs_windows='C:\My programs\QEL'
    programs="$WINEPREFIX/drive_c/My programs/QEL"
    installs "$older" "/D=$programs_windows"
    check "older version in a folder of the user's choice: entry $older_version" \
        has_value "\"DisplayVersion\"=\"$older_version\""
    installs "$setup"
    upgraded() { one_copy && has_value "\"DisplayVersion\"=\"$version\""; }
    check "upgrade: into the installed copy's folder, one entry, now $version" upgraded
    check "upgrade: nothing of it in the usual folder" test ! -e "$usual"
    ;;
downgrade)
    set_scope user
    installs "$setup"
    snapshot >"$work/before"
    run_windows "\"$(winepath -w "$older")\" /S"
    snapshot >"$work/after"
    downgrade_refused() { [ "$status" = 7 ] && diff "$work/before" "$work/after"; }
    check "an older version over a newer one: exit status 7, nothing changed" downgrade_refused
    downgraded() {
        installs "$older" /AllowDowngrade && [ "$(entries)" = 1 ] && has_value "\"DisplayVersion\"=\"$older_version\""
    }
    check "an older version with /AllowDowngrade: installed, one entry" downgraded
    ;;
*)
    echo "no such case: $case" >&2
    exit 2
    ;;
esac
checks_done
