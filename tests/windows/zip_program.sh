#!/bin/bash
# The zip's program under Wine, unpacked into a folder named with blanks and Cyrillic letters, in a
# fresh Wine prefix on a private X server:
#   zip_program.sh VALUES console   it starts from there; its console starter double-clicked and
#                                   typed at cmd's prompt; an unknown -platform
#   zip_program.sh VALUES links     the addresses its three links hand to the Windows shell
set -euo pipefail
. "$1"
case=$2
. "$(dirname "$0")/session.sh"

wine_start_x
openbox >/dev/null 2>&1 &
wine_prefix "$work/prefix"
folder_windows="C:\\users\\Public\\Мои программы\\$name $version"
folder=$(winepath -u "$folder_windows" 2>/dev/null)
folder=${folder%/}
unzip -q "$zip" -d "$work/zip"
mkdir -p "$(dirname "$folder")"
mv "$work/zip/$(basename "$zip" .zip)" "$folder"
program="$folder_windows\\$package.exe"

console() {
    shows_main_window() {
        wine "$program" >/dev/null 2>&1 &
        local found=0
        wine_find_window "$main_title" >/dev/null || found=1
        wineserver -k
        return $found
    }
    check "the zip's program starts from a folder named with blanks and Cyrillic letters" shows_main_window

    # Double-clicked, the console starter is alone in a console of its own (cmd's start makes one, as
    # Explorer does): the program shows, and neither the starter nor a console window stays behind it.
    starter_runs() {
        local pid
        for pid in $(pgrep -f "$package\\.com"); do
            tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -Fqx "WINEPREFIX=$WINEPREFIX" && return 0
        done
        return 1
    }
    double_clicked_starter_leaves_no_console() {
        local main others id
        wine cmd /c start "" "${program%.exe}.com" >/dev/null 2>&1 &
        main=$(wine_find_window "$main_title") || { echo "no main window"; return 1; }
        sleep 2
        if starter_runs; then
            echo "the starter still runs"
            wineserver -k
            return 1
        fi
        # Every visible window is the program's main window.
        others=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$main" || true)
        wineserver -k
        [ -z "$others" ] || { for id in $others; do xdotool getwindowname "$id"; done; return 1; }
    }
    check "the console starter, double-clicked: the program without a console window" \
        double_clicked_starter_leaves_no_console

    # Typed into cmd, the program's name is the console starter (.com comes before .exe): each answer
    # is printed before the next prompt, with the exit statuses of Linux (0, 2 for a wrong option, 0).
    # Typed at cmd's prompt (its commands read from standard input, no /c), not run from a batch file,
    # where cmd would wait for any program. Each prompt taken off the line it shares with what follows.
    local option
    for option in --version --frobnicate --help; do
        printf '%s %s\r\necho status %%ERRORLEVEL%%\r\n' "$package" "$option"
    done >"$work/typed.txt"
    printf 'exit\r\n' >>"$work/typed.txt"
    (cd "$folder" && wine cmd <"$work/typed.txt" 2>&1) |
        tr -d '\r' | sed 's/^[A-Z]:\\[^>]*>//' >"$work/console.txt"
    console_says() { grep -Fqx -- "$1" "$work/console.txt" || { cat "$work/console.txt"; return 1; }; }
    # Line $1 comes before line $2 in the console.
    in_order() {
        local first second
        first=$(grep -Fnx -- "$1" "$work/console.txt" | head -n 1 | cut -d: -f1)
        second=$(grep -Fnx -- "$2" "$work/console.txt" | head -n 1 | cut -d: -f1)
        [ -n "$first" ] && [ -n "$second" ] && [ "$first" -lt "$second" ] || { cat "$work/console.txt"; return 1; }
    }
    check "--version answers in the console before the prompt returns" in_order "$package $version" "status 0"
    check "a wrong option is named in the console, in Russian, before its status" \
        in_order "$package: Неизвестный параметр «frobnicate»." "status 2"
    check "--help answers in the console" console_says "  -v, --version  Показать версию программы и выйти."
    check "exit statuses 0, 2, 0" test "$(grep '^status' "$work/console.txt" | tr '\n' ' ')" = "status 0 status 2 status 0 "

    unknown_platform() {
        local status=0
        wine "$program" -platform nosuch 2>"$work/platform.txt" >/dev/null || status=$?
        grep -Fq "$package: платформа Qt «nosuch» не найдена." "$work/platform.txt" && [ "$status" = 1 ] ||
            { echo "exit status $status"; cat "$work/platform.txt"; return 1; }
    }
    check "an unknown -platform is named in Russian, exit status 1" unknown_platform
}

links() {
    # The links go to the Windows shell, which starts what is registered for http and mailto: here a
    # recorder that writes down the arguments it gets.
    local recorder scheme main place about=""
    recorder=$(winepath -w "$url_recorder")
    for scheme in http https mailto; do
        wine reg add "HKCR\\$scheme\\shell\\open\\command" /ve /f \
            /d "\"$recorder\" \"C:\\links.txt\" \"%1\"" >/dev/null 2>&1
    done
    wineserver -w
    wine "$program" >/dev/null 2>&1 &
    if main=$(wine_find_window "$main_title"); then
        wine_click "$main" 312 312 250 150 # Помощь
        about=$(wine_find_window "$about_title") || about=""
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
    check "the e-mail link hands mailto:$email to the shell as one argument" handed "mailto:$email"
    check "the web link hands http://$web_host as one argument" handed "http://$web_host"
    check "the ICQ link hands its address, & and all, as one argument" \
        handed "http://$white_pages_host/whitepages/cmd.php?uin=$icq&action=add"
    check "three hand-overs, no more" test "$(wc -l <"$links" 2>/dev/null)" = 3
}

case $case in
console | links) "$case" ;;
*)
    echo "no such case: $case" >&2
    exit 2
    ;;
esac
checks_done
