#!/usr/bin/env bash
# The price of durable files: `kelvarn extract ARCHIVE --all -o DIR` (48 entries of 65535
# bytes, one file each plus index.json) and `kelvarn export --level BENCH30` (one level's
# map, picture and JSON with the tile sets and sprites it uses), each writing into a
# folder on a real disk against the same command writing into a folder on tmpfs, where
# a sync costs nothing. Every file is synced before it takes its name, so the paired
# ratio (disk / tmpfs) is what the syncs and renames cost; the goal is at most 1.3.
# Interleaved pairs, medians of the paired ratios (bench/paired_runs.py); each run
# replaces the files of the run before it, as a repeated command does.
#
# Usage: bench/batched-writes.sh [BUILD_DIR]   (default: build; PAIRS=21 by default)
# DISK_DIR: a folder on the disk to measure (default: a new one in the build folder);
# TMPFS_DIR: one on tmpfs (default: a new one in /dev/shm).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-21}
source "$here/bench_common.bash"
require_built "$build" kelvarn bench_lzw bench_export_archive

disk=$(mktemp -d "${DISK_DIR:-$build}/batched-writes.XXXXXX")
tmpfs=$(mktemp -d "${TMPFS_DIR:-/dev/shm}/batched-writes.XXXXXX")
trap 'rm -rf "$disk" "$tmpfs"' EXIT
disk_type=$(df --output=fstype "$disk" | tail -1)
tmpfs_type=$(df --output=fstype "$tmpfs" | tail -1)
[[ $tmpfs_type == tmpfs ]] || echo "note: $tmpfs is on $tmpfs_type, not tmpfs" >&2

mkdir "$disk/expected"
"$build/bench_lzw" --write-archive tiles 48 "$disk/entries.DAT" "$disk/expected"
"$build/bench_export_archive" --write-level-archive "$disk/levels.DAT" 60 128 128

# The outputs first: every entry file holds the entry's bytes on both sides.
for side in "$disk" "$tmpfs"; do
    "$build/kelvarn" extract "$disk/entries.DAT" --all -o "$side/extract" 2>/dev/null
    for expected in "$disk/expected"/*.bin; do
        got="$side/extract/$(basename "$expected" .bin).3.bin"
        cmp -s "$expected" "$got" || { echo "$got differs" >&2; exit 1; }
    done
done

echo "disk: $disk_type ($disk); tmpfs: $tmpfs_type ($tmpfs)"
echo "extract --all -o DIR: 48 entries of 65535 bytes and index.json"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "extract --all on $disk_type" -- "$build/kelvarn" extract "$disk/entries.DAT" --all -o "$disk/extract" \
    --- "extract --all on $tmpfs_type" -- "$build/kelvarn" extract "$disk/entries.DAT" --all -o "$tmpfs/extract"
echo
echo "export --level BENCH30: one level of 128 x 128 cells with its tile sets and sprites"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "export on $disk_type" -- "$build/kelvarn" export "$disk/levels.DAT" -o "$disk/export" --level BENCH30 --jobs 1 --quiet \
    --- "export on $tmpfs_type" -- "$build/kelvarn" export "$disk/levels.DAT" -o "$tmpfs/export" --level BENCH30 --jobs 1 --quiet
echo "(goal: both ratios at most 1.3)"
