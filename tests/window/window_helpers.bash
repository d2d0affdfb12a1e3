# Helpers of the real-window tests, sourced by them (and by the benchmarks): failing, a
# scratch folder, waiting, finding and focusing windows, comparing pictures and
# screenshots of the window "$wid" into the folder "$work".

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
# Microseconds since the epoch, from the shell's clock (no process started).
clock_us() { printf -v "$1" '%s' "${EPOCHREALTIME//[!0-9]/}"; }
# Seconds (with tenths) from the clock_us reading START until now.
seconds_since() {
    local now
    clock_us now
    local tenths=$(((now - $1) / 100000))
    echo "$((tenths / 10)).$((tenths % 10))"
}
# Runs the command until it succeeds, at most LIMIT seconds (whole seconds).
wait_until() {
    local limit=$1 end
    shift
    clock_us end
    end=$((end + limit * 1000000))
    local now
    until "$@"; do
        clock_us now
        ((now < end)) || return 1
        sleep 0.05
    done
}

# Window searches. A program that starts or ends makes and destroys windows (Wine its
# helper windows above all), and a window that goes while xdotool walks the window tree
# ends that xdotool run with an X error (BadWindow). So every wait for a window looks
# again and again until its own deadline, each look one `xdotool search` without --sync
# (whose first X error would end the wait), and a look cut short by an X error counts as
# no answer at all: neither a window found nor a window gone.

# One look at the visible windows whose name matches the extended regular expression
# NAME: their ids in the array window_ids. False when xdotool said anything else (an X
# error); its first line is then in window_complaint, and window_ids is empty.
look_for_windows() {
    local output line
    output="$(xdotool search --onlyvisible --name "$1" 2>&1)" || true
    window_ids=()
    window_complaint=""
    while IFS= read -r line; do
        if [[ $line =~ ^[0-9]+$ ]]; then
            window_ids+=("$line")
        elif [ -n "$line" ] && [ -z "$window_complaint" ]; then
            window_complaint="$line"
        fi
    done <<<"$output"
    [ -z "$window_complaint" ] || window_ids=()
    [ -z "$window_complaint" ]
}
# One look for a window named NAME that still is there when its name is read back: its
# id in window_found, its name in window_name. The last X error seen stays in
# window_trouble.
window_named() {
    local id
    if ! look_for_windows "$1"; then
        window_trouble="$window_complaint"
        return 1
    fi
    for id in "${window_ids[@]}"; do
        if window_name="$(xdotool getwindowname "$id" 2>&1)" && [[ $window_name =~ $1 ]]; then
            window_found="$id"
            return 0
        fi
        window_trouble="getwindowname $id: ${window_name%%$'\n'*}"
    done
    return 1
}
# Waits at most LIMIT seconds for a visible window whose name matches NAME and puts its
# id in the variable VAR (its name in window_name). Otherwise fails with "WHAT within
# LIMIT s", the time it looked and the last X error it met.
#   find_window VAR LIMIT NAME WHAT
find_window() {
    local _limit=$2 _start
    clock_us _start
    window_trouble=""
    wait_until "$_limit" window_named "$3" ||
        fail "$4 within $_limit s (looked for $(seconds_since "$_start") s${window_trouble:+; the last X error: $window_trouble})"
    printf -v "$1" '%s' "$window_found"
}
# Gives window ID the keyboard focus, trying again while X refuses (a window being mapped
# or remapped, BadMatch) for at most LIMIT seconds (30 by default); then fails, naming the
# window and the error.   focus_window ID [LIMIT]
focus_window() {
    local start
    clock_us start
    wait_until "${2:-30}" focused_once "$1" ||
        fail "window $1 takes no focus (tried for $(seconds_since "$start") s: $window_complaint)"
}
focused_once() {
    local output
    output="$(xdotool windowfocus --sync "$1" 2>&1)" && return 0
    window_complaint="${output%%$'\n'*}"
    return 1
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
# Presses a key in the window given (the viewer's, $wid, by default).
press() {
    focus_window "${2:-$wid}"
    xdotool keydown "$1"
    xdotool keyup "$1"
}
key() { press "$1"; }
