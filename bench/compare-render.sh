#!/usr/bin/env bash
# `kelvarn render` of a 180 x 180 level against Tiled's tmxrasterizer drawing the same
# cells from the same tile sets (exported with `kelvarn tileset` and referenced by a TMX
# map written here). Whole processes on both sides, interleaved pairs, medians of the
# paired ratios (bench/paired_runs.py), for two cases:
#   - each side's normal output: PNG (ours indexed colour, drawn and packed one row of
#     cells at a time and deflated by libdeflate at level 1; Qt's RGB PNG at its default
#     level);
#   - the drawing alone: both sides write an uncompressed BMP.
# The pictures of both sides are checked pixel for pixel (ImageMagick compare) first, and
# our PNG with pngcheck.
#
# Usage: bench/compare-render.sh [BUILD_DIR]     (default: build; PAIRS=11; KEEP=DIR keeps
#        the pictures, the TMX map and the level archive in DIR)
# Needs bench_picture_software (writes the level archive), kelvarn, python3, ImageMagick,
# tmxrasterizer (Debian package tiled) and pngcheck (both installed with apt-get when
# missing).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-11}
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.bash"
require_built "$build" kelvarn bench_picture_software
require_tmxrasterizer
require_pngcheck

work=$(mktemp -d)
out=$work
[[ -d /dev/shm && -w /dev/shm ]] && out=$(mktemp -d /dev/shm/kelvarn-render.XXXXXX)
trap 'rm -rf "$work" "$out"' EXIT
archive=$work/big.DAT
level=$("$build/bench_picture_software" --write-level-archive "$archive" 180 180)

"$here/write-level-tmx.sh" "$build" "$archive" "$level" "$work"

same_pixels() {
    [[ $(compare -metric AE "$1" "$2" /dev/null 2>&1) == 0 ]] || {
        echo "the pictures differ: $1 $2" >&2
        exit 1
    }
}
"$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.png"
tmxrasterizer "$work/level.tmx" "$out/tmx.png" 2>/dev/null
"$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.bmp"
tmxrasterizer "$work/level.tmx" "$out/tmx.bmp" 2>/dev/null
if [[ -n "${KEEP:-}" ]]; then
    mkdir -p "$KEEP"
    cp "$out"/{kelvarn.png,tmx.png} "$work"/{level.tmx,*.png,big.DAT} "$KEEP"/
fi
pngcheck -q "$out/kelvarn.png" || { echo "pngcheck finds fault with our PNG" >&2; exit 1; }
same_pixels "$out/kelvarn.png" "$out/tmx.png"
same_pixels "$out/kelvarn.bmp" "$out/tmx.bmp"
same_pixels "$out/kelvarn.png" "$out/kelvarn.bmp"

size() { stat -c %s "$1"; }
echo "level $level: 180 x 180 cells, a 2880 x 2880 picture; $(nproc) cores"
echo "PNG files: kelvarn $(size "$out/kelvarn.png") bytes, tmxrasterizer $(size "$out/tmx.png") bytes"
echo
echo "each side's PNG:"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "kelvarn render (PNG)" -- "$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.png" \
    --- "tmxrasterizer (PNG)" -- tmxrasterizer "$work/level.tmx" "$out/tmx.png"
echo
echo "the drawing alone, both writing BMP:"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "kelvarn render (BMP)" -- "$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.bmp" \
    --- "tmxrasterizer (BMP)" -- tmxrasterizer "$work/level.tmx" "$out/tmx.bmp"
echo
echo "(ratio below 1: kelvarn takes less time or memory; CPU is user + system time, all threads)"
