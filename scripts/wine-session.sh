# Sourced by the scripts that run the Windows build under Wine: a private X server, a Wine prefix,
# the path to Qt's and the compiler's libraries, and finding and clicking the program's windows.
# shellcheck shell=sh

export WINEDEBUG="${WINEDEBUG:--all}"
# No offer to install Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Starts Xvfb on a free display, $1 pixels (1024x768 unless given), and exports DISPLAY; its process
# id is in $wine_xvfb. Fails, with DISPLAY untouched, when no X server came up within 10 s.
wine_start_x() {
    wine_display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -dpi 96 -br -nolisten tcp 3>"$wine_display_file" >/dev/null 2>&1 &
    wine_xvfb=$!
    for _ in $(seq 100); do [ -s "$wine_display_file" ] && break; sleep 0.1; done
    wine_display=$(head -n 1 "$wine_display_file")
    rm -f "$wine_display_file"
    if [ -z "$wine_display" ]; then
        kill "$wine_xvfb" 2>/dev/null || true
        echo "Xvfb did not start." >&2
        return 1
    fi
    DISPLAY=":$wine_display"
    export DISPLAY
}

# Ends what wine_start_x and wine_prefix started: for an exit trap.
wine_stop() {
    [ -z "${wine_own_prefix:-}" ] || WINEPREFIX="$wine_own_prefix" wineserver -k 2>/dev/null || true
    [ -z "${wine_xvfb:-}" ] || kill "$wine_xvfb" 2>/dev/null || true
}

# Makes (or brings up to date) the prefix $1, one of ours, and leaves no Wine process running in it.
# Only the wineserver of a prefix made here is ever ended, never that of a prefix the user had set.
wine_prefix() {
    [ -z "${wine_own_prefix:-}" ] || WINEPREFIX="$wine_own_prefix" wineserver -k 2>/dev/null || true
    wine_own_prefix="$1"
    export WINEPREFIX="$1"
    mkdir -p "$(dirname "$1")"
    wineboot --init >/dev/null 2>&1
    wineserver -w
}

# The Windows path list of the folders of Qt $1 and of the compiler's runtime libraries.
wine_library_path() {
    compiler_dirs=$(x86_64-w64-mingw32-g++-posix -print-search-dirs | sed -n 's/^libraries: =//p')
    printf '%s\n' "$1/bin:$compiler_dirs" | tr ':' '\n' | while read -r dir; do
        [ -d "$dir" ] && realpath "$dir"
    done | sort -u | while read -r dir; do winepath -w "$dir" </dev/null; done | paste -sd ";"
}

# The X window of the visible window titled exactly $1, within 60 s.
wine_find_window() {
    for _ in $(seq 240); do
        for id in $(xdotool search --onlyvisible --name "$(printf '%s' "$1" | sed 's/^ *//')" 2>/dev/null); do
            [ "$(xdotool getwindowname "$id")" = "$1" ] && { echo "$id"; return 0; }
        done
        sleep 0.25
    done
    return 1
}

# Clicks window $1, whose client area is $2 x $3 pixels, at $4, $5 in its client area. Where Wine
# draws the frame itself, the client area lies past the border and the title bar, which the window's
# size beyond its client size tells; under a window manager's frame the two are the same.
wine_click() {
    geometry=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    border=$(((${geometry% *} - $2) / 2))
    top=$((${geometry#* } - $3 - border))
    xdotool mousemove --window "$1" $((border + $4)) $((top + $5)) click 1
    sleep 0.4
}
