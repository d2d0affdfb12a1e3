#!/usr/bin/env bash
# Idle cost of the running viewer: CPU time over 10 seconds with no key pressed (from
# /proc/PID/stat, as a share of one core, counted in clock ticks; and to the nanosecond
# from the scheduler's own account, /proc/PID/task/*/schedstat, of the threads alive at
# both readings) and the peak resident memory (VmHWM), on the demo archive's first
# level. Uses the X display in DISPLAY, or a private Xvfb server.
#   bench/viewer-idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-10}"
source "$root/bench/bench_common.bash"
start_demo_viewer "$build"
hz="$(getconf CLK_TCK)"
# Each thread's run time in nanoseconds, "TID NS" a line.
thread_ns() {
    local stat
    for stat in /proc/"$viewer_pid"/task/*/schedstat; do
        [[ $stat =~ task/([0-9]+)/ ]] && echo "${BASH_REMATCH[1]} $(cut -d' ' -f1 "$stat" 2>/dev/null)"
    done
}
start_threads="$(thread_ns)"
start_ticks="$(viewer_ticks)"
start_ns="$(date +%s%N)"
sleep "$seconds"
end_ticks="$(viewer_ticks)"
end_ns="$(date +%s%N)"
end_threads="$(thread_ns)"
run_ns="$(awk 'NR == FNR { start[$1] = $2; next } ($1 in start) { s += $2 - start[$1] } END { print s + 0 }' \
    <(echo "$start_threads") <(echo "$end_threads"))"
peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$viewer_pid/status")"
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v kb="$peak_kb" \
    -v run="$run_ns" 'BEGIN {
        secs = ns / 1e9
        printf "idle CPU over %.1f s: %.2f %% of one core (%d ticks at %d Hz); scheduler: %.3f %% (%.2f ms)\n", secs, 100 * t / hz / secs, t, hz, 100 * run / ns, run / 1e6
        printf "peak resident memory (VmHWM): %.1f MiB\n", kb / 1024
    }'
end_demo_viewer
