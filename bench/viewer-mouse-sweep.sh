#!/usr/bin/env bash
# The running viewer while the mouse sweeps its window for SECONDS (default 5) with the
# cursor information on (key I; "off" as third argument leaves it off): the moves made,
# the changes of the cell under the mouse they make, and the viewer's CPU time over the
# sweep (from /proc/PID/stat, as a share of one core), on the demo archive's second
# level. The mouse moves 8 pixels at a time, RATE moves a second (default 80: across the
# window in one second, as a quick hand does; 0: as fast as xdotool goes). KELVARN_RENDERER
# picks the presentation. Uses the X display in DISPLAY, or a private Xvfb.
#   bench/viewer-mouse-sweep.sh [BUILD_DIR] [SECONDS] [on|off] [RATE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-5}"
info="${3:-on}"
rate="${4:-80}"
source "$root/bench/bench_common.bash"
start_demo_viewer "$build"
xdotool windowfocus --sync "$wid" key Next
[ "$info" = on ] && xdotool key i
sleep 1
hz="$(getconf CLK_TCK)"
start_ticks="$(viewer_ticks)"
start_ns="$(date +%s%N)"
# Left to right along a slanted line, 8 pixels a move: a new cell every move or two.
# One xdotool process for a whole pass, with its own pauses between the moves.
pass=()
for x in $(seq 0 8 639); do
    pass+=(mousemove --window "$wid" "$x" $(((x * 3 / 4) % 480)))
    [ "$rate" -gt 0 ] && pass+=(sleep "$(awk -v r="$rate" 'BEGIN { printf "%.4f", 1 / r }')")
done
passes=0
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
    xdotool "${pass[@]}"
    passes=$((passes + 1))
done
end_ticks="$(viewer_ticks)"
end_ns="$(date +%s%N)"
# The cells of one pass at zoom 1 (16 pixels a cell), counted where they change.
changes="$(awk 'BEGIN { last = ""; n = 0
    for (x = 0; x < 640; x += 8) { cell = int(x / 16) "," int((int(x * 3 / 4) % 480) / 16)
        if (cell != last) n++; last = cell }
    print n }')"
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) \
    -v m=$((passes * 80)) -v c=$((passes * changes)) -v info="$info" 'BEGIN {
        secs = ns / 1e9
        printf "information %s: %d moves, %d cell changes (%.0f a second) over %.1f s, CPU %.2f %% of one core (%d ticks at %d Hz)\n",
            info, m, c, c / secs, secs, 100 * t / hz / secs, t, hz
    }'
end_demo_viewer
