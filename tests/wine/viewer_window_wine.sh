#!/usr/bin/env bash
# kelvarn-viewer.exe in a real window under Wine on the X display: a copy of the program
# in a folder whose name has letters beyond ASCII, started on an archive of such a name
# (relative, so resolved against its own folder); the window found by its title, keys
# pressed, its picture (OpenGL through WGL) compared with the Linux `kelvarn view` of the
# same state, the information box closed with Return, Esc, the exit status and the log
# (CR LF, beside the program). Then: the requester when started without an argument (a typed path opens
# the archive), the requester cancelled, the software canvas (StretchDIBits), the mouse
# (a drag, the wheel, a click that holds a cell's information, the level list), the log of
# a program in a folder it may not write to (in %LOCALAPPDATA%\kelvarn\), and a damaged
# archive (status 255 and the log's closing line). Before the locked folder: Page Down
# released while the warning box of the level it switches to is open switches once
# (make_damaged_archives of the Linux build writes that archive).
#   tests/wine/viewer_window_wine.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# DISPLAY must name a running X server; the Wine prefix is WINDOWS_BUILD_DIR/wine-prefix.
set -euo pipefail

win="$(cd "$1" && pwd)"
linux="$(cd "$2" && pwd)"
tool="$linux/kelvarn"
# fail, wait_until, settled... (tests/window/window_helpers.bash, through window_steps.bash);
# step, close_info_box, quit_with_escape, check_demo_log...
source "$(dirname "${BASH_SOURCE[0]}")/../window/window_steps.bash"
[ -n "${DISPLAY:-}" ] || fail "no X display (DISPLAY is not set)"
for f in "$win/kelvarn-viewer.exe" "$win/hexdigits.png" "$win/demo.DAT" "$tool" \
    "$linux/make_damaged_archives"; do
    [ -e "$f" ] || fail "missing $f"
done
# WINEPREFIX (default: beside the programs) and $wine.
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.bash"

work="$(mktemp -d)"
pid=""
locked=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    [ -n "$locked" ] && chattr -i "$locked" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits for the viewer's window (title TITLE) and sets wid. The deadline is generous: a
# Wine start on a loaded machine may take long, and nothing waits once the window is there.
find_viewer() {
    find_window wid 90 '^Kelvarn Level Viewer' "no viewer window"
    [ "$window_name" = "$1" ] || fail "window title: $window_name"
}
# Starts the viewer copy in FOLDER with the arguments given, from another folder.
start_viewer() {
    local folder="$1"
    shift
    (cd "$work" && exec "$wine" "$folder/kelvarn-viewer.exe" "$@") >"$work/viewer.out" 2>&1 &
    pid=$!
}
# The requester ("Open DAT File"): found, focused, then the keys given.
answer_requester() {
    local dialog
    find_window dialog 90 '^Open DAT File$' "no requester"
    # Keys typed before the requester has drawn itself may be lost.
    local viewer_wid="$wid"
    wid="$dialog"
    wait_until 30 settled || fail "the requester does not settle"
    wid="$viewer_wid"
    focus_window "$dialog"
    "$@"
}
# Types the Unix path as the Windows path Wine gives it (Z:\...), then Return.
type_path() {
    local windows
    windows="$("$wine" winepath -w "$1" 2>/dev/null | tr -d '\r')"
    xdotool type --delay 30 "$windows"
    xdotool key Return
}

# The archive whose second level warns while it loads, and that level's picture.
mkdir "$work/damaged"
"$linux/make_damaged_archives" "$work/damaged" || fail "the damaged archives cannot be written"
"$tool" view "$work/damaged/WrongSpriteFlagInALaterLevel.DAT" --level 1 \
    -o "$work/expected-warned.png" 2>"$work/view.err" || fail "kelvarn view: $(cat "$work/view.err")"

name='d'$'\xc3\xa9''mo '$'\xd0\x96''.DAT'        # "démo Ж.DAT"
app="$work/Kelvarn "$'\xc3\x9c''berall'        # "Kelvarn Überall"
mkdir -p "$app"
cp "$win/kelvarn-viewer.exe" "$win/hexdigits.png" "$app/"
cp "$win/demo.DAT" "$app/$name"
title="Kelvarn Level Viewer v1.0 - $name"

echo "== archive of a non-ASCII name, from the command line (OpenGL through WGL)"
KELVARN_RENDERER=opengl start_viewer "$app" "$name"
find_viewer "$title - LEVEL1"
check_demo_keys "$tool" "$win/demo.DAT" "$title"
close_info_box
quit_with_escape
check_demo_log "$app/log.txt" "$title" "$name"

echo "== the requester, a typed path"
rm -f "$app/log.txt"
start_viewer "$app"
answer_requester type_path "$app/$name"
find_viewer "$title - LEVEL1"
wait_until 30 settled || fail "no picture after the requester"
quit_with_escape
[ -f "$app/log.txt" ] || fail "no log after the requester"

echo "== the requester cancelled"
cp "$app/log.txt" "$work/log-before"
start_viewer "$app"
answer_requester xdotool key Escape
wait_until 30 viewer_exited || fail "the viewer did not end after cancelling"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "cancelled requester: exit status $status"
cmp -s "$app/log.txt" "$work/log-before" || fail "cancelling changed the log"

echo "== the software canvas (StretchDIBits)"
KELVARN_RENDERER=software start_viewer "$app" "$name"
find_viewer "$title - LEVEL1"
wait_until 30 settled || fail "no steady picture on the software canvas"
"$tool" view "$win/demo.DAT" -o "$work/expected-first.png"
differing="$(diff_pixels "$work/settled-b.png" "$work/expected-first.png")"
[ "$differing" -eq 0 ] || fail "software canvas: $differing pixels differ"
step Down
"$tool" view "$win/demo.DAT" --scroll 0,1 -o "$work/expected-down.png"
wait_until 30 settled || fail "the picture does not settle"
differing="$(diff_pixels "$work/settled-b.png" "$work/expected-down.png")"
[ "$differing" -eq 0 ] || fail "software canvas after Down: $differing pixels differ"
quit_with_escape

echo "== the mouse (software canvas): a drag, the wheel, a click that holds a cell, the level list"
export KELVARN_RENDERER=software
start_viewer "$app" "$name"
find_viewer "$title - LEVEL1"
wait_until 30 settled || fail "no steady first picture"
key Next
"$tool" view "$win/demo.DAT" --level 1 -o "$work/level2.png"
wait_until 30 shows "$work/level2.png" || fail "the second level is not shown"
# A drag, then the wheel.
check_demo_drag_and_wheel "$tool" "$win/demo.DAT" 30
# I, then a click on pixel (100, 100): cell (5, 3) at zoom 2 scrolled to (2, 0). The
# mouse then moves on; the click holds the cell's information.
key i
xdotool mousemove --window "$wid" 100 100
xdotool click 1
xdotool mousemove --window "$wid" 600 400
"$tool" view "$win/demo.DAT" --level 1 --scroll 2,0 --zoom 2 --inspect 5,3 -o "$work/held.png"
wait_until 30 shows "$work/held.png" || fail "the click did not hold the information of cell (5, 3)"
# L: the level list over the map; Esc closes it and leaves the viewer running.
key l
"$tool" view "$win/demo.DAT" --level 1 --scroll 2,0 --zoom 2 --levels -o "$work/levels.png"
wait_until 30 shows "$work/levels.png" || fail "L did not show the level list"
key Escape
wait_until 30 shows "$work/held.png" || fail "Esc did not close the level list"
viewer_exited && fail "Esc on the level list ended the viewer"
quit_with_escape
unset KELVARN_RENDERER

echo "== Page Down released while the warning box of the level it switches to is open"
cp "$work/damaged/WrongSpriteFlagInALaterLevel.DAT" "$app/"
rm -f "$app/log.txt"
start_viewer "$app" WrongSpriteFlagInALaterLevel.DAT
find_viewer "Kelvarn Level Viewer v1.0 - WrongSpriteFlagInALaterLevel.DAT - ALPHA"
check_key_released_in_box "$work/expected-warned.png" "$app/log.txt"

echo "== a folder the program may not write to"
locked="$work/locked"
mkdir -p "$locked"
cp "$win/kelvarn-viewer.exe" "$win/hexdigits.png" "$win/demo.DAT" "$locked/"
if chattr +i "$locked" 2>/dev/null && ! touch "$locked/probe" 2>/dev/null; then
    local_log="$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -path '*/AppData/Local' -print -quit)/kelvarn/log.txt"
    rm -f "$local_log"
    start_viewer "$locked" demo.DAT
    find_viewer "Kelvarn Level Viewer v1.0 - demo.DAT - LEVEL1"
    wait_until 30 settled || fail "no picture in the locked folder"
    quit_with_escape
    [ -f "$local_log" ] || fail "no log in %LOCALAPPDATA%\\kelvarn\\"
    tr -d '\r' <"$local_log" | sed -n 5p | grep -qx 'reading level file entries from "demo.DAT"... done' ||
        fail "the log in %LOCALAPPDATA% is not this run's"
    chattr -i "$locked"
    locked=""
else
    echo "(skipped: this file system cannot lock a folder against its owner)"
    locked=""
fi

echo "== a damaged archive"
{
    printf '\x00\x00\xff\xffBROKEN'
    head -c 25 /dev/zero
    printf '\x00\x00abc'
} >"$app/broken.DAT"
# Its message box (under the viewer's title) tells the damage; Return closes it, and the
# viewer ends with status 255.
(cd "$work" && exec "$wine" "$app/kelvarn-viewer.exe" broken.DAT) >"$work/broken.out" 2>&1 &
pid=$!
find_window wid 90 '^Kelvarn Level Viewer v1.0 - broken.DAT$' "damaged archive: no message box"
wait_until 30 settled || fail "damaged archive: the message box does not settle"
press Return
wait_until 30 viewer_exited || fail "damaged archive: the viewer did not end after its box"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 255 ] || fail "damaged archive: exit status $status"
tr -d '\r' <"$app/log.txt" | tail -n 1 | grep -q '^Closed: ' || fail "damaged archive: no closing log line"

echo "viewer window test under Wine passed"
