#!/usr/bin/env bash
# The README's picture of Tiled editing a level through the Kelvarn extension: a project
# of the demo archive made with `kelvarn tiled`, Tiled (with a home of its own) opening
# LEVEL2.kvlevel on a private Xvfb display, the screen saved once the map's window is up.
#   scripts/tiled-screenshot.sh [BUILD_DIR] [OUT.png]   (default: build, docs/tiled-level2.png)
# Needs Tiled, Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$root/docs/tiled-level2.png}"
work="$(mktemp -d)"
tiled_pid=""
source "$root/scripts/private_display.bash"
stop() {
    [ -n "$tiled_pid" ] && kill "$tiled_pid" 2>/dev/null || true
    [ -n "${private_display_pid:-}" ] && kill "$private_display_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
source "$root/tests/tiled_extension/private_tiled_home.bash"
private_tiled_home "$work" "$build" >/dev/null
unset QT_QPA_PLATFORM
start_private_display
"$build/kelvarn" tiled "$build/demo.DAT" -o "$work/demo-project" >/dev/null
tiled --new-instance "$work/demo-project/levels/LEVEL2.kvlevel" >"$work/tiled.log" 2>&1 &
tiled_pid=$!
# The main window's title names the level once it is open.
for _ in $(seq 1 300); do
    xdotool search --name 'LEVEL2.kvlevel' >/dev/null 2>&1 && break
    sleep 0.1
done
wid="$(xdotool search --name 'LEVEL2.kvlevel' | head -1)"
[ -n "$wid" ] || { echo "Tiled showed no window: $(cat "$work/tiled.log")" >&2; exit 1; }
xdotool windowsize "$wid" 1400 900 windowmove "$wid" 0 0
# Zoomed in on the level's cavern: Tiled opens a map scaled to fit its view.
xdotool windowfocus "$wid" mousemove 735 300 key ctrl+plus ctrl+plus ctrl+plus ctrl+plus
# Two frames of the window alike: it has drawn what it shows.
previous=""
for _ in $(seq 1 100); do
    sleep 0.2
    import -window root -crop 1400x900+0+0 "$work/shot.png"
    sum="$(md5sum <"$work/shot.png")"
    [ "$sum" = "$previous" ] && break
    previous="$sum"
done
cp "$work/shot.png" "$out"
echo "wrote $out"
