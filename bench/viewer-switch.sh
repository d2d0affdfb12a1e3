#!/usr/bin/env bash
# The viewer's level switch (bench_viewer_switch: load, draw and present the demo's
# largest level, LEVEL2, 128 x 64 cells, 34 actors) in a window on a private Xvfb server,
# both presentations: wall time and the process's CPU time (all threads), medians of 9
# repetitions, with the load average before and after.
#   bench/viewer-switch.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
source "$here/bench_common.bash"
require_built "$build" bench_viewer_switch
[[ -f $build/demo.DAT ]] || { echo "missing $build/demo.DAT (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 1; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
start_private_xvfb 200 249

echo "machine: $(nproc) cores; GPU render node: $(ls /dev/dri/renderD* 2>/dev/null || echo none)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# Time: wall; CPU: the process's CPU time (every thread) per iteration.
"$build/bench_viewer_switch" --benchmark_filter='Switch|Load|DrawLevel' 2>/dev/null |
    grep -E '^(BM_|-|Benchmark)' | grep -v -E '_(mean|stddev|cv)\b'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
