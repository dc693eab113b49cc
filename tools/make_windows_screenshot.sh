#!/bin/bash
# Shows the Windows build's windows as Wine draws them, frames included, and saves one as a picture:
#
# usage: tools/make_windows_screenshot.sh [SCENE [OUT.png [PROGRAM.exe]]]
#   SCENE    main (default: the main window after a prophecy for Ср, the 14th and Утро), error (the
#            box after Predict with nothing chosen), contact (the box after a click on the emblem),
#            about (the About window), wide (the About window widened)
#   OUT.png  default docs/screenshot-windows.png for main, /tmp/qel-windows-SCENE.png otherwise
#   PROGRAM  default build/windows/app/qel-predictions.exe (scripts/build-windows.sh makes it), run
#            with Qt's libraries found as in the tests
#
# A private Xvfb (1024x768) and openbox, a fresh Wine prefix in which Wine draws the title bars
# itself, as Windows does, and the system asks for no animations (the emblem's calm face). The
# display's scale is $QEL_WINDOWS_DPI (Windows' LogPixels: 96 is 100 %, 120, 144 and 192 are 125, 150
# and 200 %), 96 unless set; the screen grows with it.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
scene=${1:-main}
case $scene in main | error | contact | about | wide) ;; *) sed -n 2,12p "$0" >&2; exit 2 ;; esac
out=${2:-}
[ -n "$out" ] || { [ "$scene" = main ] && out=$repo/docs/screenshot-windows.png || out=/tmp/qel-windows-$scene.png; }
program=${3:-$repo/build/windows/app/qel-predictions.exe}
[ -f "$program" ] || { echo "make_windows_screenshot: no program at $program (scripts/build-windows.sh)" >&2; exit 1; }
"$repo/scripts/install-deps.sh" --windows

. "$repo/scripts/wine-session.sh"
tmp=$(mktemp -d /tmp/qel-windows-shot-XXXXXX)
wine_xvfb="" wm=""
cleanup() {
    WINEPREFIX="$tmp/wine" wineserver -k 2>/dev/null || true
    for pid in $wm $wine_xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

dpi=${QEL_WINDOWS_DPI:-96}
# The clicks below are at 100 %: at another scale they land where Windows puts the same spots.
scaled() { echo $(($1 * dpi / 96)); }
click() { wine_click "$1" "$(scaled "$2")" "$(scaled "$3")" "$(scaled "$4")" "$(scaled "$5")"; }
wine_start_x "$(scaled 1024)x$(scaled 768)"
openbox >/dev/null 2>&1 &
wm=$!
wine_prefix "$tmp/wine"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# Client-area animation off: bit 0x02 of the fifth byte, the rest as Wine sets it.
wine reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY /d 3000028010000000 /f >/dev/null 2>&1
wineserver -w
WINEPATH=$(wine_library_path "${QEL_WINDOWS_QT:-$repo/build/windows/qt}")
export WINEPATH

wine "$program" >"$tmp/program.log" 2>&1 &
find_window() {
    wine_find_window "$1" && return 0
    echo "make_windows_screenshot: no window titled \"$1\"" >&2
    cat "$tmp/program.log" >&2
    exit 1
}

settle() { # shoots window $1 until two shots in a row agree
    previous=""
    for n in $(seq 40); do
        sleep 0.5
        import -silent -window "$1" "$tmp/shot-$n.png"
        if [ -n "$previous" ] && compare -metric AE "$previous" "$tmp/shot-$n.png" null: 2>/dev/null; then
            last=$tmp/shot-$n.png
            return 0
        fi
        previous=$tmp/shot-$n.png
    done
    echo "make_windows_screenshot: the window did not settle" >&2
    exit 1
}

main=$(find_window " QEL Предсказания   ver. 1.1")
settle "$main"
# Places in the client area, from the twips geometry in prediction/predictionwindow.cpp and
# help/aboutwindow.cpp.
case $scene in
main)
    click "$main" 312 312 87 32   # Ср
    click "$main" 312 312 79 97   # 14
    click "$main" 312 312 264 35  # Утро
    click "$main" 312 312 63 150  # Предсказать
    shot=$main ;;
error)
    click "$main" 312 312 63 150
    shot=$(find_window "          Ошибка") ;;
contact)
    click "$main" 312 312 156 150 # the emblem
    shot=$(find_window "Зорвиклин") ;;
about | wide)
    click "$main" 312 312 250 150 # Помощь
    shot=$(find_window "               Зорвиклин")
    [ "$scene" = wide ] && click "$shot" 326 280 40 247 ;; # Другие мои программы
esac
xdotool mousemove 0 0
settle "$shot"
mkdir -p "$(dirname "$out")"
convert "$last" -strip -define png:exclude-chunks=date,time "PNG24:$out.tmp"
mv "$out.tmp" "$out"
echo "$out"
