#!/usr/bin/env bash
# A level opened and saved through the Kelvarn extension (`tiled --export-map kelvarn
# LEVEL.kvlevel LEVEL.kvlevel`: one whole Tiled process that reads the level with
# `kelvarn tiled --read` and stores it with `kelvarn tiled --store`) against Tiled opening
# and saving the same map as .tmx (`tiled --export-map tmx LEVEL.tmx OUT.tmx`).
# Interleaved pairs, medians of the paired ratios (bench/paired_runs.py); Tiled runs
# offscreen with a home and XDG folders of its own. Levels: LEVEL1 of the demo archive
# (64 x 32 cells) and a level of 128 x 128 cells.
#
# The project and the maps lie in a folder of mktemp -d: under TMPDIR, /tmp by default
# (TMPDIR=/dev/shm puts them on a tmpfs); its file system is printed with the figures, as
# both sides' synced writes and removals cost what that file system takes.
#
# Usage: bench/compare-tiled-extension.sh [BUILD_DIR]   (default: build; PAIRS=11 by default)
# Needs kelvarn, bench_export_archive and demo.DAT in BUILD_DIR, python3, and tiled (Debian
# package tiled, installed with apt-get when missing).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-11}
source "$here/bench_common.bash"
require_built "$build" kelvarn bench_export_archive
require_command tiled tiled

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/../tests/tiled_extension/private_tiled_home.bash"
private_tiled_home "$work" "$build" >/dev/null

cp "$build/demo.DAT" "$work/demo.DAT"
"$build/bench_export_archive" --write-level-archive "$work/big.DAT" 1 128 128
echo "machine: $(nproc) cores; goal: the extension within 1.5 x the .tmx round trip"
echo "folder: $work ($(stat -f -c %T "$work"))"
for case in "demo LEVEL1" "big BENCH0"; do
    read -r archive level <<<"$case"
    project="$work/$archive"
    "$build/kelvarn" tiled "$work/$archive.DAT" -o "$project" >/dev/null
    levels="$project/levels"
    [[ -f $levels/$level.kvlevel ]] || level=$(basename "$(ls "$levels"/*.kvlevel | head -1)" .kvlevel)
    cp "$project/$archive.DAT" "$work/before.DAT"
    # The round trip through the extension must leave the working copy as it was.
    tiled --export-map kelvarn "$levels/$level.kvlevel" "$levels/$level.kvlevel"
    cmp -s "$work/before.DAT" "$project/$archive.DAT" || { echo "the round trip changed $archive.DAT" >&2; exit 1; }
    echo "$archive $level ($(sed -n 's/^<map .* width="\([0-9]*\)" height="\([0-9]*\)".*/\1 x \2/p' "$levels/$level.tmx") cells)"
    python3 "$here/paired_runs.py" --pairs "$pairs" \
        "tiled .kvlevel open + save" -- tiled --export-map kelvarn "$levels/$level.kvlevel" "$levels/$level.kvlevel" \
        --- "tiled .tmx open + save" -- tiled --export-map tmx "$levels/$level.tmx" "$levels/out.tmx"
    echo
done
