#!/usr/bin/env bash
# The Windows build under Wine against the Linux build of the same sources, whole
# processes in interleaved pairs (ROUNDS of them), Wine's own start-up included: the
# viewer's start on the demo archive until its window is visible (then Esc), and `kelvarn
# render` of a 180 x 180 level (the two pictures checked equal pixel for pixel). Printed:
# the median of each side and the median of the paired ratios Wine / Linux (wall time).
#
# Usage: bench/compare-wine.sh [LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]]
#        (defaults build and build-windows; ROUNDS=5; DISPLAY must name an X server)
# Needs bench_picture_software (writes the level archive) in the Linux build, xdotool.
set -euo pipefail

linux=$(cd "${1:-build}" && pwd)
win=$(cd "${2:-build-windows}" && pwd)
rounds=${ROUNDS:-5}
[ -n "${DISPLAY:-}" ] || { echo "DISPLAY must name an X server" >&2; exit 1; }
export WINEPREFIX="${WINEPREFIX:-$win/wine-prefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64)"
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
level=$("$linux/bench_picture_software" --write-level-archive "$work/big.DAT" 180 180)

now() { date +%s.%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of the ratios of the lines of the second file to those of the first.
ratio_median() { paste "$1" "$2" | awk '{ printf "%.4f\n", $2 / $1 }' | median; }

# Seconds from the start of the command to its visible viewer window; then Esc.
window_time() {
    local start end wid
    start=$(now)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    # Polled every 10 ms (xdotool's own --sync waits half a second between looks).
    local deadline=$((SECONDS + 60))
    wid=""
    while [ -z "$wid" ] && ((SECONDS < deadline)); do
        wid=$(xdotool search --onlyvisible --name '^Kelvarn Level Viewer' 2>/dev/null | head -n 1) ||
            true
        [ -n "$wid" ] || sleep 0.01
    done
    end=$(now)
    [ -n "$wid" ] || { echo "no viewer window within 60 s: $*" >&2; exit 1; }
    xdotool windowfocus --sync "$wid" key Escape
    wait "$pid" || true
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
render_time() {
    local start end
    start=$(now)
    "$@" >/dev/null 2>&1
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# A warm Wine server, as after the first start of any Windows program.
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
for what in linux windows; do
    : >"$work/$what.window"
    : >"$work/$what.render"
done
for _ in $(seq 1 "$rounds"); do
    window_time "$linux/kelvarn-viewer" "$linux/demo.DAT" >>"$work/linux.window"
    window_time "$wine" "$win/kelvarn-viewer.exe" "$win/demo.DAT" >>"$work/windows.window"
    render_time "$linux/kelvarn" render "$work/big.DAT" "$level" -o "$work/linux.png" >>"$work/linux.render"
    render_time "$wine" "$win/kelvarn.exe" render "$work/big.DAT" "$level" -o "$work/windows.png" \
        >>"$work/windows.render"
done
cmp -s <(convert "$work/linux.png" -depth 8 rgba:-) <(convert "$work/windows.png" -depth 8 rgba:-) ||
    { echo "the two renders differ" >&2; exit 1; }
printf 'start to visible window: Linux %.2f s, Windows under Wine %.2f s, paired ratio %.2f\n' \
    "$(median <"$work/linux.window")" "$(median <"$work/windows.window")" \
    "$(ratio_median "$work/linux.window" "$work/windows.window")"
printf 'kelvarn render 180 x 180: Linux %.2f s, Windows under Wine %.2f s, paired ratio %.2f\n' \
    "$(median <"$work/linux.render")" "$(median <"$work/windows.render")" \
    "$(ratio_median "$work/linux.render" "$work/windows.render")"
