#!/usr/bin/env bash
# Output throughput of our LzwExpand against the classic LZW decoder of gzip (`gzip -dc`
# of a .Z file made with `compress`) on the same bytes: tile-like and random data, 256
# pieces of 65535 bytes (16 MiB) each. Our side expands the pieces one by one, as the
# archive stores them (bench_lzw, BM_LzwExpandFile, in process); gzip's side is the
# whole .Z file, its process start included (under a millisecond). Best of ROUNDS each.
#
# Usage: bench/compare-lzw.sh [BUILD_DIR]     (default: build; ROUNDS=5 by default)
# Needs bench_lzw, python3, gzip and compress (Debian package ncompress, installed with
# apt-get when missing).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-5}
pieces=256
[[ -x "$build/bench_lzw" ]] || { echo "missing $build/bench_lzw (build it first)" >&2; exit 1; }
if ! command -v compress >/dev/null; then
    echo "installing compress (package ncompress)..." >&2
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends ncompress >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-8s %12s %14s %7s\n' data "ours MB/s" "gzip -dc MB/s" ratio
for kind in tiles random; do
    data=$work/$kind.bin
    "$build/bench_lzw" --write-sample "$kind" "$data" "$pieces"
    # compress keeps a file that does not shrink only with -f, and then exits with 2.
    compress -c -f <"$data" >"$work/$kind.Z" || [[ $? -eq 2 ]]
    gzip -dc "$work/$kind.Z" | cmp -s - "$data" || { echo "gzip -dc gives other bytes" >&2; exit 1; }
    bytes=$(stat -c %s "$data")

    best_ns=
    for _ in $(seq "$rounds"); do
        start=$(date +%s%N)
        gzip -dc "$work/$kind.Z" >/dev/null
        ns=$(( $(date +%s%N) - start ))
        [[ -z $best_ns || $ns -lt $best_ns ]] && best_ns=$ns
    done

    KELVARN_LZW_INPUT=$data "$build/bench_lzw" --benchmark_filter='^BM_LzwExpandFile' \
        --benchmark_repetitions="$rounds" --benchmark_format=json >"$work/$kind.json" 2>/dev/null

    python3 - "$work/$kind.json" "$bytes" "$best_ns" "$kind" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("run_type") == "iteration" and "error_occurred" not in b]
if not runs:
    sys.exit("bench_lzw reported no result")
ours = max(b["bytes_per_second"] for b in runs) / 1e6
gzip = int(sys.argv[2]) / (int(sys.argv[3]) / 1e9) / 1e6
print(f"{sys.argv[4]:<8} {ours:12.1f} {gzip:14.1f} {ours / gzip:7.2f}")
PY
done
