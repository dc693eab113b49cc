#!/bin/bash
# The seeded monkey (tests/tst_monkey.cpp) run long, in the normal and the sanitizer build, with the
# process's memory read from outside while it stands still at chosen steps. Not part of CTest: a
# 10,000-step run takes minutes. A failure prints the seed and the step to replay. With --x11 it runs
# on a private X server with a window manager instead of Qt's offscreen platform, and reads the
# program's X resources (windows, pixmaps, graphics contexts) with xrestop at the same steps. With
# --wine it runs the Windows build's monkey (scripts/build-windows.sh made it) under Wine on Qt's
# windows platform, which prints at each of those steps what Windows counts of it.
#   tests/soak/run.sh [--steps N] [--seed S] [--builds "debug asan"] [--x11 | --wine]
set -euo pipefail
cd "$(dirname "$0")/../.."

steps=10000
seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
builds="debug asan"
x11=no
wine=no
while [ $# -gt 0 ]; do
    case $1 in
        --steps) steps=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --builds) builds=$2; shift 2 ;;
        --x11) x11=yes; shift ;;
        --wine) wine=yes; shift ;;
        *) echo "usage: $0 [--steps N] [--seed S] [--builds \"debug asan\"] [--x11 | --wine]" >&2; exit 2 ;;
    esac
done
pauses=$(for at in 100 1000 3000 "$steps"; do [ "$at" -le "$steps" ] && echo "$at"; done | sort -nu | paste -sd,)

monkey=
server=
log=$(mktemp)
cleanup() {
    [ -n "$monkey" ] && kill -CONT "$monkey" 2>/dev/null && kill "$monkey" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -f "$log" "$log.display"
}
trap cleanup EXIT

platform=offscreen
if [ $x11 = yes ]; then
    scripts/install-deps.sh --soak
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$log.display" >/dev/null 2>&1 &
    server=$!
    while [ ! -s "$log.display" ]; do sleep 0.1; done
    export DISPLAY=":$(cat "$log.display")"
    # Windows are activated only where a window manager does it.
    openbox >/dev/null 2>&1 &
    platform=xcb
fi

# The program's X resources as the server counts them (the XRes extension), at a pause.
x_resources() {
    xrestop -b -m 1 | awk -v pid="$1" '
        /PID:/ { mine = ($0 ~ "PID: *" pid " *\\)") }
        mine && /^\t(windows|GCs|pixmaps|pixmap bytes|cursors|unknowns)/ { sub(/^\t/, ""); gsub(/ +: /, " "); printf "%s%s", sep, $0; sep = ", " }'
}

if [ $wine = yes ]; then
    scripts/install-deps.sh --windows
    build=build/windows/app
    [ -x "$build/tst_monkey.exe" ] || { echo "No $build/tst_monkey.exe: run scripts/build-windows.sh first." >&2; exit 1; }
    . scripts/wine-session.sh
    trap 'wine_stop; rm -f "$log"' EXIT
    # The X server first: Wine's server, started by the prefix's set-up, makes its windows there.
    wine_start_x
    openbox >/dev/null 2>&1 &
    wine_prefix "$PWD/build/windows/wine"
    WINEPATH=$(wine_library_path "${QEL_WINDOWS_QT:-$PWD/build/windows/qt}")
    export WINEPATH
    echo "== Windows build under Wine: seed $seed, $steps steps (replay: the same QEL_MONKEY_SEED and QEL_MONKEY_STEPS)"
    start=$(date +%s)
    status=0
    # The test's results to standard error: where no console is attached, Qt sends them to the
    # debugger, and the log would stay empty.
    WINEQT_QPA_PLATFORM=windows WINEQT_FORCE_STDERR_LOGGING=1 QTEST_FUNCTION_TIMEOUT=$((steps * 2000)) \
        QEL_MONKEY_SEED=$seed QEL_MONKEY_STEPS=$steps QEL_MONKEY_PAUSE_AT=$pauses \
        wine "$build/tst_monkey.exe" >"$log" 2>&1 || status=$?
    paste -d' ' <(grep -o 'paused after step [0-9]*' "$log" | grep -o '[0-9]*$') \
        <(sed -n 's/^qel-monkey: working set/working set/p' "$log" | tr -d '\r') |
        while read -r at figures; do printf '   step %6d: %s\n' "$at" "$figures"; done
    echo "   $(($(date +%s) - start)) s"
    if [ $status -eq 0 ]; then
        grep -E '^(PASS|QINFO).*randomSession|^Totals' "$log" | tr -d '\r' | sed 's/^/   /'
    else
        echo "   FAILED (seed $seed):" >&2
        grep -vE '^(PASS|Config|\*\*\*)' "$log" | tail -40 | sed 's/^/   /' >&2
    fi
    exit $status
fi

status=0
for build in $builds; do
    sanitize=OFF
    [ "$build" = asan ] && sanitize=ON
    cmake -S . -B "build/$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=$sanitize >/dev/null
    cmake --build "build/$build" -j 2 --target tst_monkey >/dev/null
    echo "== $build build: seed $seed, $steps steps (replay: QEL_MONKEY_SEED=$seed QEL_MONKEY_STEPS=$steps build/$build/tests/tst_monkey)"
    start=$(date +%s)
    QT_QPA_PLATFORM=$platform LC_ALL=C.UTF-8 QTEST_FUNCTION_TIMEOUT=$((steps * 1000)) \
        QEL_MONKEY_SEED=$seed QEL_MONKEY_STEPS=$steps QEL_MONKEY_PAUSE_AT=$pauses \
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
        "build/$build/tests/tst_monkey" >"$log" 2>&1 &
    monkey=$!
    # At each pause the process stops itself; its memory is read, then it goes on.
    while kill -0 "$monkey" 2>/dev/null; do
        if [ "$(awk '{print $3}' "/proc/$monkey/stat" 2>/dev/null)" = T ]; then
            at=$(grep -o 'paused after step [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
            rss=$(awk '/^VmRSS/ {print $2}' "/proc/$monkey/status")
            hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$monkey/status")
            printf '   step %6d: RSS %6.1f MiB (peak %6.1f MiB), %d s\n' "$at" "$(echo "$rss/1024" | bc -l)" \
                "$(echo "$hwm/1024" | bc -l)" $(($(date +%s) - start))
            [ $x11 = yes ] && echo "                 X: $(x_resources "$monkey")"
            kill -CONT "$monkey"
        fi
        sleep 0.2
    done
    if wait "$monkey"; then
        grep -E '^(PASS|QINFO).*randomSession|^Totals' "$log" | sed 's/^/   /'
    else
        status=1
        echo "   FAILED (seed $seed):" >&2
        grep -vE '^(PASS|Config|\*\*\*)' "$log" | tail -40 | sed 's/^/   /' >&2
    fi
    monkey=
done
exit $status
