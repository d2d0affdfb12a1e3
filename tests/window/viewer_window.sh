#!/usr/bin/env bash
# The real viewer program in a real window on the X display: started on the demo archive
# by a relative path (resolved against its own folder), driven with XTEST key presses,
# its picture compared with `kelvarn view` of the same state, the information box closed,
# Esc, then its exit status and log (damaged archives: viewer_damage.sh). Then a Page Down
# released while the warning box of the level it switches to is open: one switch;
# --level, which opens on the level it names, with the help overlay (H, Esc) over it.
# Last, SIGTERM with and without the information box open: status 0 and the log closed.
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
for f in "$viewer" "$tool" "$build/demo.DAT" "$build/make_damaged_archives"; do
    [ -e "$f" ] || fail "missing $f"
done
start_work_folder
# step, viewer_windows, box_open, check_demo_keys... (tests/window/window_steps.bash)
source "$(dirname "${BASH_SOURCE[0]}")/window_steps.bash"

rm -f "$build/log.txt"
# From another folder: the relative path only works because the viewer takes its own
# folder as the working directory.
(cd "$work" && exec "$viewer" demo.DAT) >"$work/viewer.out" 2>&1 &
pid=$!
find_window wid 20 '^Kelvarn Level Viewer' "no viewer window"
[ "$window_name" = "$title - LEVEL1" ] || fail "window title: $window_name"
if [ "${KELVARN_RENDERER:-}" = software ]; then
    check_demo_keys "$tool" "$build/demo.DAT" "$title" exact
else
    check_demo_keys "$tool" "$build/demo.DAT" "$title"
fi

close_info_box
quit_with_escape
log="$build/log.txt"
check_demo_log "$log" "$title" demo.DAT

# Page Down released while the warning box of the level it switches to is open: one
# switch, the second level shown.
"$build/make_damaged_archives" "$work" || fail "the damaged archives cannot be written"
warns="$work/WrongSpriteFlagInALaterLevel.DAT"
# (The tool tells the warning on standard error.)
"$tool" view "$warns" --level 1 -o "$work/expected-warned.png" 2>"$work/view.err" ||
    fail "kelvarn view: $(cat "$work/view.err")"
(cd "$work" && exec "$viewer" "$warns") >"$work/viewer.out" 2>&1 &
pid=$!
find_window wid 20 '^Kelvarn Level Viewer v1.0 - WrongSpriteFlagInALaterLevel.DAT - ALPHA$' \
    "no viewer window on the archive that warns"
check_key_released_in_box "$work/expected-warned.png" "$log"

# --level opens on the level it names: its title and its picture. Then H shows the help
# overlay over it, and Esc closes the overlay without ending the viewer.
(cd "$work" && exec "$viewer" --level 2 "$build/demo.DAT") >"$work/viewer.out" 2>&1 &
pid=$!
find_window wid 20 '^Kelvarn Level Viewer v1\.0 - demo\.DAT - LEVEL3$' "no viewer window on LEVEL3"
"$tool" view "$build/demo.DAT" --level 2 -o "$work/expected-level3.png"
wait_until 30 shows "$work/expected-level3.png" || fail "--level 2 does not show LEVEL3"
"$tool" view "$build/demo.DAT" --level 2 --help-overlay -o "$work/expected-help.png"
press h
wait_until 30 shows "$work/expected-help.png" || fail "H does not show the help overlay"
press Escape
wait_until 30 shows "$work/expected-level3.png" || fail "Esc does not close the help overlay"
viewer_exited && fail "Esc on the help overlay ended the viewer"
quit_with_escape

# SIGTERM ends the viewer as Esc does: with no box open, and with the information box
# open (whose toolkit loop holds the viewer's thread).
for when in "with no box open" "with the information box open"; do
    rm -f "$log"
    (cd "$work" && exec "$viewer" demo.DAT) >"$work/viewer.out" 2>&1 &
    pid=$!
    find_window wid 20 '^Kelvarn Level Viewer' "no viewer window"
    wait_until 30 settled || fail "no steady first picture"
    if [ "$when" != "with no box open" ]; then
        press F1
        wait_until 30 box_open || fail "no information box after F1"
    fi
    end_with_sigterm "$log" "$when"
done

echo "viewer window test passed"
