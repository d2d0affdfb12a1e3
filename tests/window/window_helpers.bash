# Helpers of the real-window tests, sourced by them: failing, waiting, comparing
# pictures and screenshots of the window "$wid" into the folder "$work".

fail() {
    echo "FAIL: $*" >&2
    exit 1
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
