#!/usr/bin/env bash
# `kelvarn export` of an archive of 60 levels of 128 x 128 cells with --jobs 1 against
# every hardware thread, and one level's export (map, picture and JSON of BENCH30: one
# whole `kelvarn export --level BENCH30` process) against Tiled's tmxrasterizer drawing
# that exported map into a PNG. Interleaved pairs, medians of the paired ratios
# (bench/paired_runs.py); the map that tmxrasterizer draws is checked pixel for pixel
# against the picture the export wrote first.
#
# Usage: bench/compare-export.sh [BUILD_DIR]     (default: build; PAIRS=11 by default)
# Needs bench_export_archive (writes the archive), kelvarn, python3, ImageMagick's compare,
# and tmxrasterizer (Debian package tiled, installed with apt-get when missing).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-11}
source "$here/bench_common.bash"
require_built "$build" kelvarn bench_export_archive
require_tmxrasterizer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=60
"$build/bench_export_archive" --write-level-archive "$work/big.DAT" "$levels" 128 128
cores=$(nproc)

# The outputs first: the export's picture of the level and tmxrasterizer's drawing of the
# exported map must be the same pixels.
"$build/kelvarn" export "$work/big.DAT" -o "$work/out" --quiet >/dev/null
tmxrasterizer "$work/out/levels/BENCH30.tmx" "$work/tmx.png" 2>/dev/null
differing=$(compare -metric AE "$work/out/levels/BENCH30.png" "$work/tmx.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || { echo "tmxrasterizer's picture differs from the export's: $differing" >&2; exit 1; }

echo "machine: $cores cores; $levels levels of 128 x 128 cells (2048 x 2048 pictures)"
echo "the whole archive, one thread against all of them (ratio: the time with all threads / with one)"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "kelvarn export --jobs $cores" -- "$build/kelvarn" export "$work/big.DAT" -o "$work/all" --jobs "$cores" --quiet \
    --- "kelvarn export --jobs 1" -- "$build/kelvarn" export "$work/big.DAT" -o "$work/one" --jobs 1 --quiet
echo "goal for the speed-up (1 / ratio): at least $(awk -v c="$cores" 'BEGIN { print 0.7 * (c < 8 ? c : 8) }')"
echo
echo "one level: its map, picture and JSON exported, against tmxrasterizer drawing that map"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "kelvarn export --level BENCH30" -- "$build/kelvarn" export "$work/big.DAT" -o "$work/level" --level BENCH30 --jobs 1 --quiet \
    --- "tmxrasterizer" -- tmxrasterizer "$work/out/levels/BENCH30.tmx" "$work/tmx.png"
echo "(goal: ratio at most 0.3)"
