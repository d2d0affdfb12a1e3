#!/usr/bin/env bash
# The viewer's start against Tiled's tmxviewer showing the same 180 x 180 level (the
# archive of bench_picture_software, the same level written as a Tiled map by
# bench/write-level-tmx.sh): time from the start of the process to its first mapped
# window, peak resident memory (VmHWM) and CPU time 1.5 s after the start of each, as
# bench/window_start.c measures them on a private Xvfb display. Interleaved pairs,
# medians of the paired ratios (bench/paired_runs.py). The viewer runs with the
# presentation it chooses by itself (KELVARN_RENDERER unset), with
# KELVARN_RENDERER=software and, for comparison, with KELVARN_RENDERER=opengl. With
# BENCH_CPU set, both sides run on that one processor (paired_runs.py --pin).
#
# Usage: bench/compare-viewer-start.sh [BUILD_DIR]     (default: build; PAIRS=11)
# Needs kelvarn-viewer, kelvarn and bench_picture_software in BUILD_DIR, python3, cc with
# the X11 headers (libx11-dev), Xvfb, ImageMagick and tmxviewer (package tiled).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-11}
source "$here/bench_common.bash"
require_built "$build" kelvarn-viewer kelvarn bench_picture_software
missing=()
command -v tmxviewer >/dev/null || missing+=(tiled)
command -v Xvfb >/dev/null || missing+=(xvfb)
[[ -e /usr/include/X11/Xlib.h ]] || missing+=(libx11-dev)
if ((${#missing[@]})); then
    echo "installing ${missing[*]}..." >&2
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/window_start" "$here/window_start.c" -lX11
archive=$work/big.DAT
level=$("$build/bench_picture_software" --write-level-archive "$archive" 180 180)
"$here/write-level-tmx.sh" "$build" "$archive" "$level" "$work"

start_private_xvfb 150 199

echo "machine: $(nproc) cores; GPU render node: $(ls /dev/dri/renderD* 2>/dev/null || echo none)"
metrics=map_ms,peak_rss_kib,cpu_ms
pin=()
[[ -n ${BENCH_CPU:-} ]] && pin=(--pin) && echo "both sides on processor $BENCH_CPU"
# The viewer with KELVARN_RENDERER set to $1 (unset when empty) against tmxviewer.
against_tmxviewer() {
    local name=kelvarn-viewer renderer=()
    [[ -n $1 ]] && name=KELVARN_RENDERER=$1 && renderer=(KELVARN_RENDERER="$1")
    python3 "$here/paired_runs.py" "${pin[@]}" --pairs "$pairs" --metrics "$metrics" \
        "$name" -- env "${renderer[@]}" "$work/window_start" 1500 "$build/kelvarn-viewer" \
        "$archive" --- "tmxviewer" -- "$work/window_start" 1500 tmxviewer "$work/level.tmx"
    echo
}
against_tmxviewer ""
against_tmxviewer software
against_tmxviewer opengl
echo "(ratio below 1: the viewer is faster or smaller; cpu_ms is its CPU time after 1.5 s)"
