#!/usr/bin/env bash
# Whole processes on the same bytes: `kelvarn extract ARCHIVE --all -o DIR` against
# ncompress's `compress -dc` (the real uncompress; Debian's `uncompress` is a gzip script)
# and `gzip -dc` over one `.Z` file per entry, made with `compress -b12` of exactly the
# entries' expanded bytes. Both sides read files and write their output to files in the
# same folder (a tmpfs when /dev/shm exists). Two rows per peer: ours writing one file per
# entry plus index.json (`-o DIR`) against the peer's one stream, and ours writing the same
# one stream (`-o -`, every entry's bytes in archive order) to a file, checked equal to the
# peer's with cmp. Interleaved pairs, medians of the paired ratios (bench/paired_runs.py).
#
# The kinds of data (KINDS, default all four; bench_lzw --describe KIND 64 prints what
# they hold): tiles, masked tiles of broad colour areas (0.06 % bytes 0x90); escapes,
# planar tile bytes drawn one by one with runs and bytes 0x90 (2.2 % bytes 0x90, 8 % of
# the run-length stream escapes); runs, runs of random bytes up to 400 long; random,
# uniform random bytes.
#
# Usage: bench/compare-lzw.sh [BUILD_DIR]     (default: build; PAIRS=11, ENTRIES=64,
#        KINDS="tiles escapes runs random")
# Needs bench_lzw and kelvarn in BUILD_DIR, python3, gzip and compress (Debian package
# ncompress, installed with apt-get when missing).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-11}
entries=${ENTRIES:-64}
for program in bench_lzw kelvarn; do
    [[ -x "$build/$program" ]] || { echo "missing $build/$program (build it first)" >&2; exit 1; }
done
if ! command -v compress >/dev/null; then
    echo "installing compress (package ncompress)..." >&2
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends ncompress >&2
fi

work=$(mktemp -d)
out_root=$work
[[ -d /dev/shm && -w /dev/shm ]] && out_root=$(mktemp -d /dev/shm/kelvarn-lzw.XXXXXX)
trap 'rm -rf "$work" "$out_root"' EXIT

echo "machine: $(nproc) cores; load: $(uptime | sed 's/.*load average: //')"
for kind in ${KINDS:-tiles escapes runs random}; do
    mkdir -p "$work/$kind"
    "$build/bench_lzw" --write-archive "$kind" "$entries" "$work/$kind.DAT" "$work/$kind"
    zfiles=()
    for bin in "$work/$kind"/*.bin; do
        # compress keeps a file that does not shrink only with -f, and then exits with 2.
        compress -b12 -c -f <"$bin" >"${bin%.bin}.Z" || [[ $? -eq 2 ]]
        zfiles+=("${bin%.bin}.Z")
    done
    cat "$work/$kind"/*.bin >"$work/$kind.all"

    # The outputs must agree before any time counts.
    "$build/kelvarn" extract "$work/$kind.DAT" --all -o "$out_root/ours"
    for bin in "$work/$kind"/*.bin; do
        name=$(basename "$bin" .bin)
        cmp -s "$bin" "$out_root/ours/$name.3.bin" || { echo "kelvarn: $name differs" >&2; exit 1; }
    done
    "$build/kelvarn" extract "$work/$kind.DAT" --all -o - | cmp -s - "$work/$kind.all" ||
        { echo "kelvarn extract --all -o - differs" >&2; exit 1; }
    compress -dc "${zfiles[@]}" | cmp -s - "$work/$kind.all" || { echo "compress -dc differs" >&2; exit 1; }
    gzip -dc "${zfiles[@]}" | cmp -s - "$work/$kind.all" || { echo "gzip -dc differs" >&2; exit 1; }

    bytes=$(stat -c %s "$work/$kind.all")
    echo
    echo "$kind: $entries entries, $bytes bytes expanded, $(stat -c %s "$work/$kind.DAT") bytes in the archive"
    for peer in "compress -dc" "gzip -dc"; do
        echo "one file per entry (ours: 64 files + index.json in a folder; the peer: one stream)"
        # shellcheck disable=SC2086
        python3 "$here/paired_runs.py" --pin --pairs "$pairs" \
            "kelvarn extract --all -o DIR" -- "$build/kelvarn" extract "$work/$kind.DAT" --all -o "$out_root/ours" \
            --- "$peer" --stdout "$out_root/peer.out" -- $peer "${zfiles[@]}"
        echo "one stream on both sides (every entry's bytes in archive order into one file)"
        # shellcheck disable=SC2086
        python3 "$here/paired_runs.py" --pin --pairs "$pairs" \
            "kelvarn extract --all -o -" --stdout "$out_root/ours.out" -- "$build/kelvarn" extract "$work/$kind.DAT" --all -o - \
            --- "$peer" --stdout "$out_root/peer.out" -- $peer "${zfiles[@]}"
        cmp -s "$out_root/ours.out" "$out_root/peer.out" || { echo "the two streams differ" >&2; exit 1; }
    done
done
echo
echo "(ratio below 1: kelvarn takes less time; CPU is user + system time of the process)"
