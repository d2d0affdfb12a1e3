#!/usr/bin/env bash
# Key latency and key repeat of the running viewer on the demo archive, both
# presentations (KELVARN_RENDERER=software and =opengl), on a private Xvfb server. The
# helper key_latency (bench/key_latency.c, built with the benchmarks) presses keys with
# XTest and polls the window's picture with XGetImage:
# - taps: PRESSES presses (default 41) of the arrows Right and Left in turn (a scroll, on
#   the first level, LEVEL1) and as many of Page Down (a level switch), each from the press to the first changed
#   pixel of the window; median and max;
# - holds: Page Down held HOLD_MS (default 1000) three times each way: alone (the
#   server's own key repeat at its default, 660 ms then 25 a second), with the pointer
#   moving over the window every 4 ms, and with the server repeating the key every 10 ms
#   from 100 ms on. Changes of the picture less than 5 ms apart count as one (a picture
#   put in strips). Printed: the press to the first change, the first change to the
#   second (the repeat delay), and the later intervals (median, min and max).
#   bench/viewer-key-latency.sh [BUILD_DIR] [PRESSES] [HOLD_MS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
presses="${2:-41}"
hold_ms="${3:-1000}"
source "$root/bench/bench_common.bash"
require_built "$build" kelvarn-viewer key_latency
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 1; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
helper="$build/key_latency"
outer_xvfb=""
trap '[[ -n $outer_xvfb ]] && kill "$outer_xvfb" 2>/dev/null || true' EXIT
unset DISPLAY
start_private_xvfb 200 249
outer_xvfb=$xvfb_pid

# Median and max of the latencies on standard input, one a line ("timeout": a press
# without a change within 2 s, counted apart).
median_max() {
    awk '$1 == "timeout" { ++lost; next } { print }
        END { if (lost) printf "%d presses without a change\n", lost > "/dev/stderr" }' |
        sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "no values"; exit }
        printf "median %6.2f ms, max %6.2f ms (%d presses)", v[int((NR + 1) / 2)], v[NR], NR }'
}

# The changes of several holds (one hold a line, its change times after the press) as
# the first change, the repeat delay and the intervals after it.
repeat_figures() {
    awk '{
        n = 0
        for (i = 1; i <= NF; ++i) if (n == 0 || $i - c[n] >= 5) c[++n] = $i
        if (n < 2) { printf "a hold with fewer than two changes\n"; exit 1 }
        first[NR] = c[1]; delay[NR] = c[2] - c[1]
        for (i = 3; i <= n; ++i) gap[++g] = c[i] - c[i - 1]
        holds = NR
    }
    function sorted_median(a, count,   i, j, t) {
        for (i = 2; i <= count; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((count + 1) / 2)]
    }
    END {
        f = sorted_median(first, holds); d = sorted_median(delay, holds)
        dmin = delay[1]; dmax = delay[holds]
        i = sorted_median(gap, g)
        printf "first %6.2f ms, delay %6.2f ms (%.2f-%.2f), interval %5.2f ms (%.2f-%.2f, %d)",
            f, d, dmin, dmax, i, gap[1], gap[g], g
    }'
}

echo "machine: $(nproc) cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for renderer in ${RENDERERS:-software opengl}; do
    (
        export KELVARN_RENDERER=$renderer
        start_demo_viewer "$build"
        sleep 0.5
        echo "$renderer: Right / Left (scroll):    $("$helper" taps "$wid" "$presses" Right Left | median_max)"
        echo "$renderer: Page Down (level switch): $("$helper" taps "$wid" "$presses" Next | median_max)"
        for series in "held:0:0:0" "held, pointer every 4 ms:4:0:0" "held, server repeat 100/10 ms:0:100:10"; do
            IFS=: read -r name motion delay interval <<<"$series"
            figures="$(for _ in 1 2 3; do
                "$helper" hold "$wid" "$hold_ms" "$motion" "$delay" "$interval" Next | tr '\n' ' '
                echo
                sleep 0.3
            done | repeat_figures)"
            echo "$renderer: Page Down $name: $figures"
        done
        end_demo_viewer
    )
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
