# Helpers of the real-window tests, sourced by them: failing, a scratch folder, waiting,
# comparing pictures and screenshots of the window "$wid" into the folder "$work".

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
# The settled picture (or its part WIDTHxHEIGHT+X+Y) equals EXPECTED: exactly on the
# software canvas, a few pixels off on OpenGL, which may round differently.
shows() {
    local expected=$1 part=${2:-}
    wait_until 30 settled || return 1
    local shown="$work/settled-b.png"
    if [ -n "$part" ]; then
        convert "$shown" -crop "$part" +repage "$work/part.png"
        shown="$work/part.png"
    fi
    if [ "${KELVARN_RENDERER:-}" = software ]; then
        [ "$(diff_pixels "$shown" "$expected")" -eq 0 ]
    else
        [ "$(diff_pixels "$shown" "$expected" 10%)" -le 64 ]
    fi
}
# The colour of one pixel of the settled picture, as ImageMagick names it.
pixel() { convert "$work/settled-b.png" -format "%[pixel:p{$1,$2}]" info:; }
key() {
    xdotool windowfocus --sync "$wid"
    xdotool keydown "$1"
    xdotool keyup "$1"
}
