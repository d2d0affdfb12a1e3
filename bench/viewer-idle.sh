#!/usr/bin/env bash
# Idle cost of the running viewer: CPU time over 10 seconds with no key pressed (from
# /proc/PID/stat, as a share of one core) and the peak resident memory (VmHWM), on the
# demo archive's first level. Uses the X display in DISPLAY, or a private Xvfb server.
#   bench/viewer-idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-10}"
viewer="$build/kelvarn-viewer"
[ -x "$viewer" ] && [ -f "$build/demo.DAT" ] || {
    echo "build the viewer and demo.DAT first ($build)" >&2
    exit 1
}
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0

xvfb_pid=""
viewer_pid=""
cleanup() {
    [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

source "$root/bench/bench_common.bash"
[ -n "${DISPLAY:-}" ] || start_private_xvfb 90 140

"$viewer" "$build/demo.DAT" >/dev/null 2>&1 &
viewer_pid=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Kelvarn Level Viewer' | head -n 1)"
# CPU ticks (user + system) of the process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$viewer_pid/stat"; }
hz="$(getconf CLK_TCK)"
start_ticks="$(ticks)"
start_ns="$(date +%s%N)"
sleep "$seconds"
end_ticks="$(ticks)"
end_ns="$(date +%s%N)"
peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$viewer_pid/status")"
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v kb="$peak_kb" \
    'BEGIN {
        secs = ns / 1e9
        printf "idle CPU over %.1f s: %.2f %% of one core (%d ticks at %d Hz)\n", secs, 100 * t / hz / secs, t, hz
        printf "peak resident memory (VmHWM): %.1f MiB\n", kb / 1024
    }'
# Esc, so that the viewer ends as a user ends it and closes its log.
xdotool windowfocus --sync "$wid" key Escape
for _ in $(seq 1 100); do
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.05
done
