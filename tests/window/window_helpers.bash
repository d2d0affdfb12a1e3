# Helpers of the real-window tests, sourced by them: failing, a scratch folder, waiting,
# comparing pictures and screenshots of the window "$wid" into the folder "$work", key
# presses, and the viewer's boxes (windows under the viewer's title other than "$wid").

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Makes the scratch folder "$work"; it goes at the end, with the viewer "$pid" when it
# still runs.
start_work_folder() {
    work="$(mktemp -d)"
    pid=""
    trap cleanup EXIT
}
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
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
# Two screenshots in a row that agree: the picture has settled.
settled() {
    shot "$work/settled-a.png"
    shot "$work/settled-b.png"
    [ "$(diff_pixels "$work/settled-a.png" "$work/settled-b.png")" -eq 0 ]
}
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
# Presses a key in the window given (the viewer's by default).
press() {
    xdotool windowfocus --sync "${2:-$wid}"
    xdotool keydown "$1"
    xdotool keyup "$1"
}
# Closes the open box $box with Return and waits until it is gone.
close_box() {
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_until 20 box_closed || fail "${1:-the} box did not close"
}
