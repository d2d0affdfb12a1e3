#!/usr/bin/env bash
# The real viewer program in a real window on damaged archives (the headless damage
# table's archives, written by make_damaged_archives): an archive whose damage ends the
# viewer shows a message box under the viewer's title first, and once Return closes it
# the viewer prints the stream error, ends with status 255 (-1) and closes its log; a
# damaged later level is a level that cannot be loaded (its box, then the viewer goes on
# with its window) or, where its garbage still reads as a map, a level drawn without a
# box; a first level without a map to read is told in its box over the viewer's window,
# and Page Down then shows the next level. Every archive keeps its bytes and its
# modification time.
#   tests/window/viewer_damage.sh BUILD_DIR      (DISPLAY must name a running X server)
set -euo pipefail

build="$(cd "$1" && pwd)"
viewer="$build/kelvarn-viewer"
maker="$build/make_damaged_archives"
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0
source "$(dirname "${BASH_SOURCE[0]}")/window_steps.bash"
[ -n "${DISPLAY:-}" ] || fail "no X display (DISPLAY is not set)"
for f in "$viewer" "$maker"; do [ -e "$f" ] || fail "missing $f"; done
start_work_folder
"$maker" "$work" || fail "the damaged archives cannot be written"
log="$build/log.txt"

# Bytes and modification time, to the nanosecond.
fingerprint() { echo "$(sha256sum <"$1") $(stat -c %y "$1")"; }

# Two windows under the viewer's title, a box over the viewer's own window: the one at
# least 640 pixels wide, whose id goes to $wid.
window_and_box() {
    viewer_windows && [ "${#window_ids[@]}" -eq 2 ] || return 1
    local id WIDTH=0 HEIGHT X Y SCREEN WINDOW
    for id in "${window_ids[@]}"; do
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || return 1
        if [ "$WIDTH" -ge 640 ]; then
            wid="$id"
            return 0
        fi
    done
    return 1
}

# NAME and what the viewer does: "ends" (a box at start, then status 255), "unloadable"
# (Page Down to the damaged level gives a box, the viewer stays), "draws" (Page Down
# shows the level without a box, the viewer stays), "told" (a box over the window at
# start; once it is closed Page Down shows the next level without a box, the viewer
# stays).
while read -r name outcome <&3; do
    archive="$work/$name.DAT"
    before="$(fingerprint "$archive")"
    rm -f "$log"
    "$viewer" "$archive" >"$work/$name.out" 2>&1 &
    pid=$!
    wid=""
    if [ "$outcome" = ends ]; then
        wait_until 20 box_open || fail "$name: no message box"
        close_box "$name: the"
        wait_until 20 viewer_exited || fail "$name: the viewer did not end after its box"
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq 255 ] || fail "$name: exit status $status"
        grep -Eqx 'Error (reading from|writing to) stream' "$work/$name.out" ||
            fail "$name: $(cat "$work/$name.out")"
    else
        if [ "$outcome" = told ]; then
            wait_until 20 window_and_box || fail "$name: no box over the viewer window"
            close_box "$name: the"
        fi
        find_window wid 20 '^Kelvarn Level Viewer' "$name: no viewer window"
        if [ "$outcome" = unloadable ]; then
            wait_until 10 settled || fail "$name: no steady first picture"
            press Next
            wait_until 20 box_open || fail "$name: no box for the level that cannot be loaded"
            close_box "$name: the"
        else
            step Next
            wait_until 10 box_closed || fail "$name: a box opened"
        fi
        wait_until 10 settled || fail "$name: the picture does not settle after Page Down"
        viewer_exited && fail "$name: the viewer ended"
        wait_until 10 viewer_window_shown || fail "$name: the viewer window vanished"
        press Escape
        wait_until 20 viewer_exited || fail "$name: the viewer did not end after Esc"
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq 0 ] || fail "$name: exit status $status; output: $(cat "$work/$name.out")"
    fi
    pid=""
    tr -d '\r' <"$log" | tail -n 1 | grep -q '^Closed: ' || fail "$name: no closing log line"
    [ "$(fingerprint "$archive")" = "$before" ] || fail "$name: the archive changed"
    echo "$name: $outcome as it should"
done 3<<'TABLE'
CutInsideTheFirstLevel ends
CutInsideALaterLevel ends
TruncatedAfterAnIntactLevel ends
TileSetCutShort ends
OverLongFirstLevel ends
OverLongLaterLevel unloadable
GarbageInACompressedLaterLevel draws
EmptyFirstLevel told
TABLE

echo "viewer damage test passed"
