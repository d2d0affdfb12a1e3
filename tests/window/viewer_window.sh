#!/usr/bin/env bash
# The real viewer program in a real window on the X display: started on the demo archive
# by a relative path (resolved against its own folder), driven with XTEST key presses,
# its picture compared with `kelvarn view` of the same state, the information box closed,
# Esc, then its exit status and log (damaged archives: viewer_damage.sh).
# KELVARN_RENDERER picks the window's presentation (CTest runs the script with opengl and
# with software); the software canvas on the window surface must show exactly the
# picture of `kelvarn view`.
#   tests/window/viewer_window.sh BUILD_DIR      (DISPLAY must name a running X server)
set -euo pipefail

build="$(cd "$1" && pwd)"
viewer="$build/kelvarn-viewer"
tool="$build/kelvarn"
title='Kelvarn Level Viewer v1.0 - demo.DAT'
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0
source "$(dirname "${BASH_SOURCE[0]}")/window_helpers.bash"
[ -n "${DISPLAY:-}" ] || fail "no X display (DISPLAY is not set)"
for f in "$viewer" "$tool" "$build/demo.DAT"; do [ -e "$f" ] || fail "missing $f"; done
start_work_folder

rm -f "$build/log.txt"
# From another folder: the relative path only works because the viewer takes its own
# folder as the working directory.
(cd "$work" && exec "$viewer" demo.DAT) >"$work/viewer.out" 2>&1 &
pid=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Kelvarn Level Viewer' | head -n 1)" ||
    fail "no viewer window within 20 s"
[ "$(xdotool getwindowname "$wid")" = "$title" ] || fail "window title: $(xdotool getwindowname "$wid")"
wait_until 10 settled || fail "no steady first picture"
geometry="$(identify -format '%wx%h' "$work/settled-b.png")"
[ "$geometry" = "640x480" ] || fail "window picture is $geometry"

# Scroll right on the first level, go to the second (the 128 x 64 cavern), zoom 2, flags.
for key in Right Next F6 Tab; do step "$key"; done
wait_until 10 settled || fail "the picture does not settle"
cp "$work/settled-b.png" "$work/window.png"
"$tool" view "$build/demo.DAT" --level 1 --scroll 1,0 --zoom 2 --flags -o "$work/expected.png"
if [ "${KELVARN_RENDERER:-}" = software ]; then
    differing="$(diff_pixels "$work/window.png" "$work/expected.png")"
    echo "pixels that differ from kelvarn view (software presentation): $differing"
    [ "$differing" -eq 0 ] || fail "$differing pixels differ from kelvarn view"
else
    differing="$(diff_pixels "$work/window.png" "$work/expected.png" 10%)"
    echo "pixels that differ from kelvarn view: $differing"
    [ "$differing" -le 64 ] || fail "$differing pixels differ from kelvarn view"
fi

# The information box: a second window under the viewer's title; Return closes it.
xdotool windowfocus --sync "$wid"
xdotool keydown F1
xdotool keyup F1
wait_until 20 box_open || fail "no information box after F1"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_until 20 box_closed || fail "the information box did not close"
viewer_exited && fail "the viewer ended with the box"

xdotool windowfocus --sync "$wid"
xdotool keydown Escape
xdotool keyup Escape
wait_until 20 viewer_exited || fail "the viewer did not end after Esc"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status; output: $(cat "$work/viewer.out")"

# The log: every line ended by CR LF, the loads of both levels, the closing line last.
log="$build/log.txt"
[ -f "$log" ] || fail "no log.txt beside the viewer"
lines="$(wc -l <"$log")"
[ "$(grep -c $'\r$' "$log")" -eq "$lines" ] || fail "a log line does not end in CR LF"
tr -d '\r' <"$log" >"$work/log"
head -n 2 "$work/log" | diff -u - <(printf '%s\n' "$title - Log File" "$(printf '=%.0s' $(seq 1 $((${#title} + 11))))") ||
    fail "log header"
grep -qx 'Created: [0-9][0-9] [A-Z][a-z][a-z] [0-9]\{4\} - [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' "$work/log" ||
    fail "no Created line"
sed -n '5,$p' "$work/log" | head -n 15 | diff -u - <(printf '%s\n' \
    'reading level file entries from "demo.DAT"... done' \
    'number of level files: 3' '' \
    'loading level file LEVEL1... done' \
    'loading background tiles from DEMOBG... done' \
    'loading foreground tiles from DEMOFG... done' \
    'loading bonus tiles from DEMOBONUS... done' \
    'loading actor sprites... done' '' \
    'loading level file LEVEL2... done' \
    'loading background tiles from DEMOBG... done' \
    'loading foreground tiles from DEMOFG... done' \
    'loading bonus tiles from DEMOBONUS... done' \
    'loading actor sprites... done' '') || fail "log lines"
[ "$(tail -n 2 "$work/log" | head -n 1)" = "" ] || fail "no empty line before the closing line"
tail -n 1 "$work/log" | grep -qx 'Closed: [0-9][0-9] [A-Z][a-z][a-z] [0-9]\{4\} - [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' ||
    fail "last log line: $(tail -n 1 "$work/log")"

echo "viewer window test passed"
