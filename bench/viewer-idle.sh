#!/usr/bin/env bash
# Idle cost of the running viewer: CPU time over 10 seconds with no key pressed (from
# /proc/PID/stat, as a share of one core) and the peak resident memory (VmHWM), on the
# demo archive's first level. Uses the X display in DISPLAY, or a private Xvfb server.
#   bench/viewer-idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-10}"
source "$root/bench/bench_common.bash"
start_demo_viewer "$build"
hz="$(getconf CLK_TCK)"
start_ticks="$(viewer_ticks)"
start_ns="$(date +%s%N)"
sleep "$seconds"
end_ticks="$(viewer_ticks)"
end_ns="$(date +%s%N)"
peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$viewer_pid/status")"
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v kb="$peak_kb" \
    'BEGIN {
        secs = ns / 1e9
        printf "idle CPU over %.1f s: %.2f %% of one core (%d ticks at %d Hz)\n", secs, 100 * t / hz / secs, t, hz
        printf "peak resident memory (VmHWM): %.1f MiB\n", kb / 1024
    }'
end_demo_viewer
