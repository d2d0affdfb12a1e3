#!/usr/bin/env bash
# The control-byte run-length coding (TRLEStream) as whole processes on the same bytes:
# `kelvarn rle encode` / `kelvarn rle decode`, file to file, against `gzip -1 -c` /
# `gzip -dc` of the same file, the peer writing its stream to a file in the same folder
# (a tmpfs when /dev/shm exists). The input is bench_rle's 1 MiB tile-like sample
# repeated COPIES times. Both round trips must give the input back (cmp) before anything
# is timed; then interleaved pairs, medians of the paired ratios (bench/paired_runs.py).
# bench_rle's in-process figures (our coder alone, in memory) are printed after them.
#
# Usage: bench/compare-rle.sh [BUILD_DIR]    (default: build; COPIES=64, PAIRS=11)
# Needs bench_rle and kelvarn in BUILD_DIR, python3 and gzip.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
copies=${COPIES:-64}
pairs=${PAIRS:-11}
source "$here/bench_common.bash"
require_built "$build" bench_rle kelvarn
command -v gzip >/dev/null || { echo "gzip is needed" >&2; exit 1; }

work=$(mktemp -d)
[[ -d /dev/shm && -w /dev/shm ]] && { rmdir "$work"; work=$(mktemp -d /dev/shm/kelvarn-rle.XXXXXX); }
trap 'rm -rf "$work"' EXIT
"$build/bench_rle" --write-sample "$work/sample.bin"
for ((i = 0; i < copies; i++)); do cat "$work/sample.bin"; done >"$work/big.bin"

# Both round trips give the input back before any time counts.
"$build/kelvarn" rle encode "$work/big.bin" -o "$work/big.rle"
"$build/kelvarn" rle decode "$work/big.rle" -o "$work/back.bin"
cmp -s "$work/big.bin" "$work/back.bin" || { echo "kelvarn rle round trip differs" >&2; exit 1; }
gzip -1 -c "$work/big.bin" >"$work/big.gz"
gzip -dc "$work/big.gz" | cmp -s - "$work/big.bin" || { echo "gzip round trip differs" >&2; exit 1; }

size() { stat -c %s "$1"; }
echo "machine: $(nproc) cores; load: $(uptime | sed 's/.*load average: //')"
echo "input: $copies x 1 MiB of tile-like planar data, $(size "$work/big.bin") bytes"
echo "coded: TRLEStream $(size "$work/big.rle") bytes, gzip -1 $(size "$work/big.gz") bytes"
echo
echo "encode:"
python3 "$here/paired_runs.py" --pin --pairs "$pairs" \
    "kelvarn rle encode" -- "$build/kelvarn" rle encode "$work/big.bin" -o "$work/out.rle" \
    --- "gzip -1 -c" --stdout "$work/out.gz" -- gzip -1 -c "$work/big.bin"
echo
echo "decode:"
python3 "$here/paired_runs.py" --pin --pairs "$pairs" \
    "kelvarn rle decode" -- "$build/kelvarn" rle decode "$work/big.rle" -o "$work/out.bin" \
    --- "gzip -dc" --stdout "$work/out.bin.gz" -- gzip -dc "$work/big.gz"
echo
echo "(ratio below 1: kelvarn takes less time; CPU is user + system time of the process)"
echo
echo "in process (bench_rle, TRLEStream alone on the 1 MiB sample in memory):"
"$build/bench_rle" --benchmark_filter='BM_Rle(Encode|Decode)$' --benchmark_min_time=1 2>/dev/null |
    grep '^BM_'
