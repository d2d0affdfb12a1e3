#!/usr/bin/env bash
# The real viewer program in a real window on the X display: started on the demo archive
# by a relative path (resolved against its own folder), driven with XTEST key presses,
# its picture compared with `kelvarn view` of the same state, the information box closed,
# Esc, then its exit status and log. Also: a damaged archive ends it with status 255 and
# the log's closing line. KELVARN_RENDERER picks the window's presentation (CTest runs
# the script with opengl and with software); the software canvas on the window surface
# must show exactly the picture of `kelvarn view`.
#   tests/window/viewer_window.sh BUILD_DIR      (DISPLAY must name a running X server)
set -euo pipefail

build="$(cd "$1" && pwd)"
viewer="$build/kelvarn-viewer"
tool="$build/kelvarn"
title='Kelvarn Level Viewer v1.0 - demo.DAT'
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no X display (DISPLAY is not set)"
for f in "$viewer" "$tool" "$build/demo.DAT"; do [ -e "$f" ] || fail "missing $f"; done

work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Runs the command until it succeeds, at most LIMIT seconds.
wait_until() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}
# Number of pixels that differ between two pictures (by more than FUZZ, if given).
diff_pixels() {
    compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1 | awk '{ printf "%d\n", $1 }'
}
shot() { import -window "$wid" "png:$1"; }
changed_from() {
    shot "$work/now.png"
    [ "$(diff_pixels "$1" "$work/now.png")" -gt 0 ]
}
# Two screenshots in a row that agree: the picture has settled.
settled() {
    shot "$work/settled-a.png"
    shot "$work/settled-b.png"
    [ "$(diff_pixels "$work/settled-a.png" "$work/settled-b.png")" -eq 0 ]
}
# Presses a key in the viewer window and waits until its picture changes.
step() {
    wait_until 10 settled || fail "the picture does not settle before $1"
    cp "$work/settled-b.png" "$work/before.png"
    xdotool windowfocus --sync "$wid"
    xdotool keydown "$1"
    xdotool keyup "$1"
    wait_until 10 changed_from "$work/before.png" || fail "the picture did not change after $1"
}
viewer_exited() { ! kill -0 "$pid" 2>/dev/null; }
# The ids of visible windows whose name starts with the viewer's name.
viewer_windows() { xdotool search --onlyvisible --name '^Kelvarn Level Viewer' 2>/dev/null || true; }
box_open() {
    box="$(viewer_windows | grep -vx "$wid" | head -n 1)"
    [ -n "$box" ]
}
box_closed() { ! viewer_windows | grep -vqx "$wid"; }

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

# A stream error: an entry whose data would run past the end of the file. The viewer
# tells it in a message box under its title, and once Return closes the box prints the
# error, ends with status 255 (-1) and still closes its log.
{
    printf '\x00\x00\xff\xffBROKEN'
    head -c 25 /dev/zero
    printf '\x00\x00abc'
} >"$work/broken.DAT"
"$viewer" "$work/broken.DAT" >"$work/broken.out" 2>&1 &
pid=$!
wid=""
wait_until 20 box_open || fail "damaged archive: no message box"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_until 20 viewer_exited || fail "damaged archive: the viewer did not end after its box"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 255 ] || fail "damaged archive: exit status $status"
grep -qx 'Error reading from stream' "$work/broken.out" || fail "damaged archive: $(cat "$work/broken.out")"
tr -d '\r' <"$log" | tail -n 1 | grep -q '^Closed: ' || fail "damaged archive: no closing log line"

echo "viewer window test passed"
