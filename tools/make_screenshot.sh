#!/bin/sh
# Makes the store screenshot (docs/screenshot.png): the main window with its title bar after a
# prophecy for Ср, the 14th and Утро, the same picture on every run (with the same versions of Qt,
# FreeType, openbox and ImageMagick).
#
# usage: tools/make_screenshot.sh [PROGRAM [OUT.png]]
#   PROGRAM  the built program; without it build/release is configured if need be, brought up to
#            date and its qel-predictions is used
#   OUT.png  default docs/screenshot.png
#
# Everything that decides the look is fixed here rather than taken from the machine: a private Xvfb
# (1024x768, 24 bits, 96 dpi, black root), openbox with its Clearlooks theme, Qt's Fusion style on
# its generic platform theme and standard palette, a fontconfig that knows only the program's
# built-in font (so openbox's title uses it too) with grey-scale anti-aliasing and slight hinting,
# empty home and configuration folders, and no session bus. The desktop asks for no animations, so
# the emblem shows its calm face instead of whichever step of its cycle the shot would catch.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$repo/docs/screenshot.png}

"$repo/scripts/install-deps.sh" --screenshot

if [ $# -ge 1 ]; then
    program=$1
else
    [ -f "$repo/build/release/CMakeCache.txt" ] \
        || cmake -S "$repo" -B "$repo/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$repo/build/release" -j "${JOBS:-2}" --target qel-predictions
    program=$repo/build/release/qel-predictions
fi
[ -x "$program" ] || { echo "make_screenshot: no program at $program" >&2; exit 1; }
case $program in /*) ;; *) program=$PWD/$program ;; esac

tmp=$(mktemp -d /tmp/qel-screenshot-XXXXXX)
xvfb="" wm="" app=""
cleanup() {
    for pid in $app $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
    for pid in $app $wm $xvfb; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
mkdir -p "$tmp/home" "$tmp/config/gtk-3.0" "$tmp/config-dirs" "$tmp/cache" "$tmp/data" "$tmp/run"
chmod 700 "$tmp/run"

printf '[Settings]\ngtk-enable-animations=false\n' >"$tmp/config/gtk-3.0/settings.ini"

cat >"$tmp/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$repo/assets/fonts</dir>
  <cachedir>$tmp/cache/fontconfig</cachedir>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <!-- Bold from the regular face, as a desktop's fontconfig makes it for the title bar. -->
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more"><const>medium</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
EOF

cat >"$tmp/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIMC</titleLayout>
    <keepBorder>yes</keepBorder>
    <animateIconify>no</animateIconify>
    <font place="ActiveWindow"><name>sans</name><size>8</size><weight>bold</weight><slant>normal</slant></font>
    <font place="InactiveWindow"><name>sans</name><size>8</size><weight>bold</weight><slant>normal</slant></font>
  </theme>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF

# Only what is set here reaches the display server, the window manager and the program. Started
# in the background as "(run exec ...) &", the command replaces the subshell and $! is its own id.
run() {
    how=""
    [ "$1" = exec ] && how="exec" && shift
    $how env -i PATH=/usr/bin:/bin HOME="$tmp/home" LANG=C.UTF-8 \
        XDG_CONFIG_HOME="$tmp/config" XDG_CONFIG_DIRS="$tmp/config-dirs" XDG_CACHE_HOME="$tmp/cache" \
        XDG_DATA_HOME="$tmp/data" XDG_DATA_DIRS=/usr/share XDG_RUNTIME_DIR="$tmp/run" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/run/bus" FONTCONFIG_FILE="$tmp/fonts.conf" \
        DISPLAY="${display:-}" "$@"
}

(run exec Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -br -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1) &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || { echo "make_screenshot: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
display=:$(head -n 1 "$tmp/display")

(run exec openbox --config-file "$tmp/rc.xml" >"$tmp/openbox.log" 2>&1) &
wm=$!
for _ in $(seq 100); do
    run xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
run xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
    || { echo "make_screenshot: openbox did not start" >&2; cat "$tmp/openbox.log" >&2; exit 1; }

(run exec QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=generic QT_STYLE_OVERRIDE=Fusion "$program" >"$tmp/program.log" 2>&1) &
app=$!
window=$(run timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1) || true
[ -n "$window" ] || { echo "make_screenshot: the window did not appear" >&2; cat "$tmp/program.log" >&2; exit 1; }

# The frame openbox put around the window: its ancestor just below the root.
root=$(run xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
frame=$window
for _ in $(seq 50); do
    parent=$(run xwininfo -children -id "$frame" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$root" ] && break
    frame=$parent
done
[ "$frame" != "$window" ] || { echo "make_screenshot: the window has no frame" >&2; exit 1; }

# Shoots until two shots in a row agree, so that nothing is caught half painted.
shots=0
settle() {
    previous=""
    for _ in $(seq 40); do
        sleep 0.5
        shots=$((shots + 1))
        run import -silent -screen -window "$frame" "$tmp/shot-$shots.png"
        if [ -n "$previous" ] && run compare -metric AE "$previous" "$tmp/shot-$shots.png" null: 2>/dev/null; then
            last=$tmp/shot-$shots.png
            return 0
        fi
        previous=$tmp/shot-$shots.png
    done
    echo "make_screenshot: the window did not settle" >&2
    exit 1
}
settle

# Centres of the buttons in the window's client area, in pixels, from the twips geometry in
# prediction/predictionwindow.cpp (group box position + button position + half its size).
click() {
    run xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}
click 87 32   # Ср: the third weekday button of Frame1
click 79 97   # 14: the fourteenth button of Frame2
click 264 35  # Утро: the first button of Frame3
click 63 150  # Предсказать (Command1)
# The pointer leaves the window, so that no button shows its hover face.
run xdotool mousemove 0 0
settle

mkdir -p "$(dirname "$out")"
# Without the time stamps ImageMagick would add, the same picture gives the same file.
run convert "$last" -strip -define png:exclude-chunks=date,time "PNG24:$out.tmp"
mv "$out.tmp" "$out"
echo "$out"
