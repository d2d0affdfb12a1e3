# Steps shared by the real-window tests of the demo archive (sourced): key presses that
# change the picture of the window in $wid, the viewer's windows by title, the F1 box, Esc,
# the demo's keys and log. The caller sets $work (a scratch folder), $wid and $pid.
# fail, wait_until, find_window, press, diff_pixels, shot, settled:
# tests/window/window_helpers.bash.
source "$(dirname "${BASH_SOURCE[0]}")/window_helpers.bash"

changed_from() {
    shot "$work/now.png"
    [ "$(diff_pixels "$1" "$work/now.png")" -gt 0 ]
}
# Presses a key in the viewer window and waits until its picture changes.
step() {
    wait_until 30 settled || fail "the picture does not settle before $1"
    cp "$work/settled-b.png" "$work/before.png"
    press "$1"
    wait_until 30 changed_from "$work/before.png" || fail "the picture did not change after $1"
}
viewer_exited() { ! kill -0 "$pid" 2>/dev/null; }
# The viewer's window $wid has the caption TITLE (xdotool getwindowname).
titled() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ]; }
# One look at the visible windows whose name starts with the viewer's name, their ids
# in window_ids; false when an X error cut the look short (look_for_windows).
viewer_windows() { look_for_windows '^Kelvarn Level Viewer'; }
# Among window_ids, one other than $wid (a box under the viewer's name): its id in $box.
other_than_viewer() {
    local id
    for id in "${window_ids[@]}"; do
        if [ "$id" != "$wid" ]; then
            box="$id"
            return 0
        fi
    done
    return 1
}
box_open() { viewer_windows && other_than_viewer; }
box_closed() { viewer_windows && ! other_than_viewer; }
# The viewer's window $wid is on the screen.
viewer_window_shown() {
    viewer_windows || return 1
    local id
    for id in "${window_ids[@]}"; do [ "$id" = "$wid" ] && return 0; done
    return 1
}
# The open box found and focused (found anew at every try, a window that went between
# finding and focusing being no box).
box_focused() { box_open && focused_once "$box"; }
# Closes the open box with Return and waits until it is gone.
close_box() {
    wait_until 30 box_focused || fail "${1:-the} box cannot be focused${window_complaint:+: $window_complaint}"
    xdotool key Return
    wait_until 30 box_closed || fail "${1:-the} box did not close"
}

# On an archive whose second level warns while it loads (make_damaged_archives'
# WrongSpriteFlagInALaterLevel) in the window $wid: Page Down pressed in the viewer, its
# warning box waited for, Page Down released while the box has the keyboard, the box
# closed with Return. The second level (EXPECTED: `kelvarn view --level 1`) is shown
# then and no box opens again; Esc ends the viewer, and its LOG has exactly two levels
# loaded: the first one at the start and the second one by the one switch.
#   check_key_released_in_box EXPECTED LOG
check_key_released_in_box() {
    local expected="$1" log="$2"
    wait_until 30 settled || fail "no steady first picture"
    focus_window "$wid"
    xdotool keydown Next
    wait_until 30 box_open || fail "no warning box after Page Down"
    # The box ready for its keys, then the release and Return in it.
    local viewer_wid="$wid"
    wid="$box"
    wait_until 30 settled || fail "the warning box does not settle"
    wid="$viewer_wid"
    focus_window "$box"
    xdotool keyup Next
    xdotool key Return
    wait_until 30 box_closed || fail "the warning box did not close"
    wait_until 30 shows "$expected" || fail "the second level is not shown after its box"
    box_closed || fail "a box opened again after the warning box"
    quit_with_escape
    local loads
    loads="$(grep -c '^loading level file ' "$log")"
    [ "$loads" -eq 2 ] || fail "$loads levels loaded, not the first and the one switched to"
}

# The information box: a second window under the viewer's title; Return closes it.
close_info_box() {
    press F1
    wait_until 30 box_open || fail "no information box after F1"
    close_box "the information"
    viewer_exited && fail "the viewer ended with the box"
    return 0
}

# Esc ends the viewer with exit status 0.
quit_with_escape() {
    press Escape
    wait_until 30 viewer_exited || fail "the viewer did not end after Esc"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "exit status $status; output: $(cat "$work/viewer.out")"
}

# The log of a run that showed the first two levels of the demo archive: every line
# ended by CR LF, the header with the title, the loads of both levels, the closing line
# last.   check_demo_log LOG TITLE ARCHIVE_AS_GIVEN
check_demo_log() {
    local log="$1" title="$2" archive="$3"
    [ -f "$log" ] || fail "no $log"
    local lines
    lines="$(wc -l <"$log")"
    [ "$(grep -c $'\r$' "$log")" -eq "$lines" ] || fail "a log line does not end in CR LF"
    tr -d '\r' <"$log" >"$work/log"
    # The underline has one "=" per byte of the first line (UTF-8 names count their bytes).
    local first="$title - Log File"
    head -n 2 "$work/log" | diff -u - <(printf '%s\n' "$first" "$(printf '=%.0s' $(seq 1 "$(printf '%s' "$first" | LC_ALL=C wc -c)"))") ||
        fail "log header"
    grep -qx 'Created: [0-9][0-9] [A-Z][a-z][a-z] [0-9]\{4\} - [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' "$work/log" ||
        fail "no Created line"
    sed -n '5,$p' "$work/log" | head -n 15 | diff -u - <(printf '%s\n' \
        "reading level file entries from \"$archive\"... done" \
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
    check_log_closed "$work/log"
}

# The log (CR already taken off) ends with the closing lines: an empty line, then the
# date it was closed.   check_log_closed LOG
check_log_closed() {
    [ "$(tail -n 2 "$1" | head -n 1)" = "" ] || fail "no empty line before the closing line"
    tail -n 1 "$1" | grep -qx 'Closed: [0-9][0-9] [A-Z][a-z][a-z] [0-9]\{4\} - [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' ||
        fail "last log line: $(tail -n 1 "$1")"
}

# A SIGTERM ends the viewer $pid within a deadline, with status 0 and the log's closing
# lines (LOG: the viewer's log), as Esc does.   end_with_sigterm LOG WHEN
end_with_sigterm() {
    local log="$1" when="$2"
    kill -TERM "$pid"
    wait_until 30 viewer_exited || fail "the viewer did not end after SIGTERM $when"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM $when; output: $(cat "$work/viewer.out")"
    tr -d '\r' <"$log" >"$work/log"
    grep -qx 'loading level file LEVEL1... done' "$work/log" || fail "no level loaded in the log $when"
    check_log_closed "$work/log"
}

# The first picture of the window is 640 x 480 and its title names the first level; then
# Right, Page Down, F6 and Tab (scroll right on the first level, the second level, zoom 2,
# flags), the title names the second level, and the picture is that of `kelvarn view` in
# the same state (TOOL, ARCHIVE: the Linux tool and the demo archive; TITLE: the window's
# title without the level): exactly when the fourth argument is "exact" (a software
# presentation), else within what an OpenGL rasterizer's filtering may change (64 pixels
# off by more than 10 %).
#   check_demo_keys TOOL ARCHIVE TITLE [exact]
check_demo_keys() {
    local tool="$1" archive="$2" title="$3" exact="${4:-}"
    wait_until 30 settled || fail "no steady first picture"
    titled "$title - LEVEL1" || fail "window title: $(xdotool getwindowname "$wid")"
    local geometry
    geometry="$(identify -format '%wx%h' "$work/settled-b.png")"
    [ "$geometry" = "640x480" ] || fail "window picture is $geometry"
    local key
    for key in Right Next F6 Tab; do step "$key"; done
    wait_until 30 titled "$title - LEVEL2" ||
        fail "the title after Page Down: $(xdotool getwindowname "$wid")"
    wait_until 30 settled || fail "the picture does not settle"
    cp "$work/settled-b.png" "$work/window.png"
    "$tool" view "$archive" --level 1 --scroll 1,0 --zoom 2 --flags -o "$work/expected.png"
    local differing
    if [ "$exact" = exact ]; then
        differing="$(diff_pixels "$work/window.png" "$work/expected.png")"
        echo "pixels that differ from kelvarn view (software presentation): $differing"
        [ "$differing" -eq 0 ] || fail "$differing pixels differ from kelvarn view"
    else
        differing="$(diff_pixels "$work/window.png" "$work/expected.png" 10%)"
        echo "pixels that differ from kelvarn view: $differing"
        [ "$differing" -le 64 ] || fail "$differing pixels differ from kelvarn view"
    fi
}

# On the demo's second level at zoom 1: a drag of two tiles and a half to the left
# scrolls two columns right; then the wheel zooms about the pointer: away from the user
# at the end of the drag, towards the user there, and away from the user at the top left
# corner; each picture that of `kelvarn view` in the same state (TOOL, ARCHIVE as above),
# within SECONDS. Leaves the zoomed picture (zoom 2 scrolled to 2, 0) in $work/zoomed.png.
#   check_demo_drag_and_wheel TOOL ARCHIVE SECONDS
check_demo_drag_and_wheel() {
    local tool="$1" archive="$2" seconds="$3"
    xdotool mousemove --window "$wid" 400 240
    xdotool mousedown 1
    xdotool mousemove --window "$wid" 360 240
    xdotool mouseup 1
    "$tool" view "$archive" --level 1 --scroll 2,0 -o "$work/dragged.png"
    wait_until "$seconds" shows "$work/dragged.png" || fail "the drag did not scroll two columns"
    # At (360, 240) over cell (2 + 22, 0 + 15), which is 11 and 7 cells in at zoom 2.
    xdotool click 4
    "$tool" view "$archive" --level 1 --scroll 13,8 --zoom 2 -o "$work/about.png"
    wait_until "$seconds" shows "$work/about.png" || fail "the wheel did not zoom in about the pointer"
    xdotool click 5
    wait_until "$seconds" shows "$work/dragged.png" || fail "the wheel did not zoom out about the pointer"
    xdotool mousemove --window "$wid" 0 0
    xdotool click 4
    "$tool" view "$archive" --level 1 --scroll 2,0 --zoom 2 -o "$work/zoomed.png"
    wait_until "$seconds" shows "$work/zoomed.png" || fail "the wheel at the top left did not zoom in"
}
