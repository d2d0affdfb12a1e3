#!/usr/bin/env bash
# The viewer's mouse and window size in a real window on the X display: a drag and a
# wheel step compared with `kelvarn view` of the same state, a resize to 1280 x 960 whose
# picture is the 2 x scaled `kelvarn view` picture, F12's file, then in a larger window
# with black margins a click that holds the cursor information of the cell under it (the
# mouse mapped through the picture's place) and the level list, each compared with
# `kelvarn view --inspect` and `--levels` scaled 2 x. KELVARN_RENDERER picks the window's
# presentation (CTest runs the script with opengl and with software); the software
# canvas on the window surface must show exactly the scaled picture.
#   tests/window/viewer_mouse_window.sh BUILD_DIR      (DISPLAY must name a running X server)
set -euo pipefail

build="$(cd "$1" && pwd)"
viewer="$build/kelvarn-viewer"
tool="$build/kelvarn"
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0

source "$(dirname "${BASH_SOURCE[0]}")/window_steps.bash"
[ -n "${DISPLAY:-}" ] || fail "no X display (DISPLAY is not set)"
for f in "$viewer" "$tool" "$build/demo.DAT"; do [ -e "$f" ] || fail "missing $f"; done

start_work_folder

# Screenshots go to the home folder (no user-dirs.dirs under this config folder).
mkdir -p "$work/home"
(cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/config" exec "$viewer" "$build/demo.DAT") \
    >"$work/viewer.out" 2>&1 &
pid=$!
find_window wid 20 '^Kelvarn Level Viewer' "no viewer window"
wait_until 10 settled || fail "no steady first picture"

# The second level.
key Next
"$tool" view "$build/demo.DAT" --level 1 -o "$work/level2.png"
wait_until 10 shows "$work/level2.png" || fail "the second level is not shown"

# A drag, then the wheel.
check_demo_drag_and_wheel "$tool" "$build/demo.DAT" 10

# 1280 x 960: every picture pixel is 2 x 2 window pixels. Moved to the screen's corner
# first, so that the whole window is on the screen.
xdotool windowmove --sync "$wid" 0 0
xdotool windowsize --sync "$wid" 1280 960
convert "$work/zoomed.png" -scale 200% "$work/zoomed-2x.png"
wait_until 20 shows "$work/zoomed-2x.png" ||
    fail "at 1280 x 960 the window is not the 2 x picture ($(identify -format '%wx%h' "$work/settled-b.png"))"

# F12: the picture at 640 x 480 in the home folder.
key F12
wait_until 10 compgen -G "$work/home/demo-LEVEL2-*.png" >/dev/null || fail "F12 wrote no file"
saved="$(compgen -G "$work/home/demo-LEVEL2-*.png" | head -n 1)"
[ "$(identify -format '%wx%h' "$saved")" = "640x480" ] || fail "F12's picture is not 640 x 480"
[ "$(diff_pixels "$saved" "$work/zoomed.png")" -eq 0 ] || fail "F12's picture differs from kelvarn view"

# 1400 x 1000: still 2 x, with margins of 60 and 20 pixels left and right, above and
# below. I, then a click on window pixel (260, 220), which is picture pixel (100, 100):
# cell (5, 3) at zoom 2 scrolled to (2, 0). The mouse then leaves the cell; the click
# holds its information.
xdotool windowsize --sync "$wid" 1400 1000
key i
xdotool mousemove --window "$wid" 260 220
xdotool click 1
xdotool mousemove --window "$wid" 1000 800
"$tool" view "$build/demo.DAT" --level 1 --scroll 2,0 --zoom 2 --inspect 5,3 -o "$work/held.png"
convert "$work/held.png" -scale 200% "$work/held-2x.png"
wait_until 20 shows "$work/held-2x.png" 1280x960+60+20 ||
    fail "the click did not hold the information of cell (5, 3) in the 1400 x 1000 window"
for corner in "0 0" "1399 999" "30 500" "700 10"; do
    # shellcheck disable=SC2086
    colour="$(pixel $corner)"
    case "$colour" in srgb\(0,0,0\) | black) ;; *) fail "margin pixel $corner is $colour, not black" ;; esac
done

# L: the level list over the map; Esc closes it and leaves the viewer running.
key l
"$tool" view "$build/demo.DAT" --level 1 --scroll 2,0 --zoom 2 --levels -o "$work/levels.png"
convert "$work/levels.png" -scale 200% "$work/levels-2x.png"
wait_until 20 shows "$work/levels-2x.png" 1280x960+60+20 || fail "L did not show the level list"
key Escape
wait_until 20 shows "$work/held-2x.png" 1280x960+60+20 || fail "Esc did not close the level list"
kill -0 "$pid" 2>/dev/null || fail "Esc on the level list ended the viewer"

key Escape
wait_until 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "the viewer did not end after Esc"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status; output: $(cat "$work/viewer.out")"
grep -q "^screenshot saved to $work/home/demo-LEVEL2-" <(tr -d '\r' <"$build/log.txt") ||
    fail "the log does not say where the screenshot went"
echo "viewer inspection window test passed"
