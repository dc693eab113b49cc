#!/bin/bash
# What Orca says when a keyboard user predicts: starts the program and Orca on a private Xvfb with
# its own session bus and accessibility bus, chooses Пт and Полдень, presses Enter on Предсказать and prints Orca's speech from then on, taken from its debug log.
#
# usage: tools/hear_prophecy.sh PROGRAM [DEBUG-LOG]
# Needs: xvfb x11-utils openbox dbus-x11 at-spi2-core orca xdotool (apt-get install them).
set -eu
program=$1
log=${2:-$(mktemp --suffix=.orca.log)}
for d in $(seq 170 199); do [ -e "/tmp/.X11-unix/X$d" ] || break; done
export DISPLAY=:$d
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GTK_MODULES=gail:atk-bridge NO_AT_BRIDGE=0
dbus-run-session -- bash -s "$program" "$log" <<'SESSION'
program=$1 log=$2
launcher=$(dpkg -L at-spi2-core 2>/dev/null | grep -m1 "/at-spi-bus-launcher$")
"$launcher" --launch-immediately >/dev/null 2>&1 &
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
openbox >/dev/null 2>&1 &
sleep 0.5
orca --replace --debug-file="$log" >/dev/null 2>&1 &
orca=$!
sleep 4
"$program" >/dev/null 2>&1 &
app=$!
sleep 3
# Пт and Полдень by mouse; each choice hands the focus back to Предсказать.
xdotool search --onlyvisible --name QEL mousemove --window %1 141 32 click 1; sleep 0.7
xdotool search --onlyvisible --name QEL mousemove --window %1 264 59 click 1; sleep 1.5
mark=$(wc -l <"$log")
xdotool key Return
sleep 5
kill $app $orca 2>/dev/null
# Orca writes the rest of its log as it ends.
wait $app $orca 2>/dev/null || true
# Each utterance, continuation lines included, up to Orca's own farewell.
tail -n +"$mark" "$log" | awk '/SPEECH OUTPUT/ { speaking = 1; print; next } /^[0-9]/ { speaking = 0 } speaking' \
    | grep -v "Screen reader off"
SESSION
echo "(Orca's whole log: $log)" >&2
