#!/usr/bin/env bash
# Throughput of the control-byte run-length coding (TRLEStream) against gzip -1 and
# gzip -dc on the same bytes: the 1 MiB tile-like sample of bench_rle, in memory for
# TRLEStream (bench_rle) and repeated COPIES times in one file for gzip and for the
# kelvarn tool (rle encode / rle decode, file to file). Times are the best of ROUNDS runs.
#
# Usage: bench/compare-rle.sh [BUILD_DIR]    (default: build; COPIES=64, ROUNDS=3)
# Needs bench_rle and kelvarn in BUILD_DIR, gzip and awk.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
copies=${COPIES:-64}
rounds=${ROUNDS:-3}
for program in bench_rle kelvarn; do
    [[ -x "$build/$program" ]] || { echo "missing $build/$program (build it first)" >&2; exit 1; }
done
command -v gzip >/dev/null || { echo "gzip is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench_rle" --write-sample "$work/sample.bin"
for ((i = 0; i < copies; i++)); do cat "$work/sample.bin"; done >"$work/big.bin"
megabytes=$(awk -v n="$copies" 'BEGIN { print n * 1048576 / 1e6 }')

# Best wall time in seconds of ROUNDS runs of the command.
best_time() {
    local best="" start end t
    for ((r = 0; r < rounds; r++)); do
        start=$EPOCHREALTIME
        "$@"
        end=$EPOCHREALTIME
        t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
        if [[ -z $best ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
    done
    echo "$best"
}
rate() { awk -v mb="$megabytes" -v s="$1" 'BEGIN { printf "%.1f", mb / s }'; }

gzip_pack() { gzip -1 -c "$work/big.bin" >"$work/big.gz"; }
gzip_unpack() { gzip -dc "$work/big.gz" >/dev/null; }
tool_pack() { "$build/kelvarn" rle encode "$work/big.bin" -o "$work/big.rle"; }
tool_unpack() { "$build/kelvarn" rle decode "$work/big.rle" -o /dev/null; }

gzip_enc=$(rate "$(best_time gzip_pack)")
gzip_dec=$(rate "$(best_time gzip_unpack)")
tool_enc=$(rate "$(best_time tool_pack)")
tool_dec=$(rate "$(best_time tool_unpack)")
"$build/kelvarn" rle decode "$work/big.rle" -o "$work/back.bin"
cmp -s "$work/big.bin" "$work/back.bin" || { echo "kelvarn rle round trip differs" >&2; exit 1; }

# bench_rle in memory: bytes_per_second of the encoder and the block-reading decoder.
csv=$("$build/bench_rle" --benchmark_filter='BM_Rle(Encode|Decode)$' --benchmark_format=csv \
    --benchmark_min_time=1 2>/dev/null)
column() { # the bytes_per_second field of a benchmark's CSV line, in MB/s
    awk -F, -v name="\"$1\"" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "bytes_per_second") c = i }
        $1 == name { printf "%.1f", $c / 1e6 }' <<<"$csv"
}
mem_enc=$(column BM_RleEncode)
mem_dec=$(column BM_RleDecode)

sizes() { stat -c %s "$1"; }
echo "sample: $copies x 1 MiB of tile-like planar data ($(nproc) cores)"
echo "coded size: TRLEStream $(awk -v a="$(sizes "$work/big.rle")" -v b="$(sizes "$work/big.bin")" \
    'BEGIN { printf "%.1f%%", 100 * a / b }'), gzip -1 $(awk -v a="$(sizes "$work/big.gz")" \
    -v b="$(sizes "$work/big.bin")" 'BEGIN { printf "%.1f%%", 100 * a / b }')"
printf '%-34s %10s %10s\n' "" "encode" "decode"
printf '%-34s %10s %10s\n' "TRLEStream in memory (MB/s)" "$mem_enc" "$mem_dec"
printf '%-34s %10s %10s\n' "kelvarn rle, file to file (MB/s)" "$tool_enc" "$tool_dec"
printf '%-34s %10s %10s\n' "gzip -1 / gzip -dc (MB/s)" "$gzip_enc" "$gzip_dec"
printf '%-34s %10s %10s\n' "ratio TRLEStream / gzip" \
    "$(awk -v a="$mem_enc" -v b="$gzip_enc" 'BEGIN { printf "%.2fx", a / b }')" \
    "$(awk -v a="$mem_dec" -v b="$gzip_dec" 'BEGIN { printf "%.2fx", a / b }')"
printf '%-34s %10s %10s\n' "ratio kelvarn rle / gzip" \
    "$(awk -v a="$tool_enc" -v b="$gzip_enc" 'BEGIN { printf "%.2fx", a / b }')" \
    "$(awk -v a="$tool_dec" -v b="$gzip_dec" 'BEGIN { printf "%.2fx", a / b }')"
