#!/usr/bin/env bash
# Wall time of `kelvarn export` on an archive of 60 levels of 128 x 128 cells with
# --jobs 1 and with every hardware thread, and per level the export (map, picture and
# JSON) against Tiled's tmxrasterizer drawing the exported map; medians of ROUNDS runs.
#
# Usage: bench/compare-export.sh [BUILD_DIR]     (default: build; ROUNDS=3 by default)
# Needs bench_export_archive (writes the archive), kelvarn, and tmxrasterizer (Debian
# package tiled, installed with apt-get when missing).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-3}
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.bash"
require_built "$build" kelvarn bench_export_archive
require_tmxrasterizer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=60
"$build/bench_export_archive" --write-level-archive "$work/big.DAT" "$levels" 128 128
cores=$(nproc)

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f\n", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One export with that many jobs into a fresh folder; prints its wall time.
export_time() {
    rm -rf "$work/out"
    local start end
    start=$(now)
    "$build/kelvarn" export "$work/big.DAT" -o "$work/out" --jobs "$1" --quiet 2>/dev/null
    end=$(now)
    elapsed "$start" "$end"
}

: >"$work/one.times"
: >"$work/all.times"
: >"$work/tmx.times"
for ((round = 1; round <= rounds; round++)); do
    export_time 1 >>"$work/one.times"
    export_time "$cores" >>"$work/all.times"
    for level in BENCH BENCH30 BENCH60; do
        start=$(now)
        tmxrasterizer "$work/out/levels/$level.tmx" "$work/tmx.png" 2>/dev/null
        end=$(now)
        elapsed "$start" "$end" >>"$work/tmx.times"
    done
done

one=$(median <"$work/one.times")
all=$(median <"$work/all.times")
tmx=$(median <"$work/tmx.times")
per_level=$(awk -v t="$one" -v n="$levels" 'BEGIN { print t / n }')
printf '%d levels of 128 x 128 cells (2048 x 2048 pictures); %d rounds each\n' "$levels" "$rounds"
printf 'kelvarn export --jobs 1       median %.3f s\n' "$one"
printf 'kelvarn export --jobs %-2d      median %.3f s: speed-up %.2f on %d cores (goal: at least %.1f)\n' \
    "$cores" "$all" "$(awk -v a="$one" -v b="$all" 'BEGIN { print a / b }')" "$cores" \
    "$(awk -v c="$cores" 'BEGIN { print 0.7 * (c < 8 ? c : 8) }')"
printf 'per level: export %.4f s, tmxrasterizer of its map %.4f s: ratio %.3f (goal: at most 0.3)\n' \
    "$per_level" "$tmx" "$(awk -v e="$per_level" -v t="$tmx" 'BEGIN { print e / t }')"
