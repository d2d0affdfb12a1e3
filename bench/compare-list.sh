#!/usr/bin/env bash
# The directory walk of `kelvarn list` over an archive of ENTRIES entries (100,000 by
# default; 0 to 16 data bytes each, names ENTRY000000...) against `cat` of the same file,
# both whole processes writing to /dev/null; interleaved pairs, medians of the paired
# ratios (bench/paired_runs.py).
#
# Usage: bench/compare-list.sh [BUILD_DIR]     (default: build; PAIRS=11, ENTRIES=100000)
# Needs kelvarn in BUILD_DIR and python3.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-11}
entries=${ENTRIES:-100000}
[[ -x "$build/kelvarn" ]] || { echo "missing $build/kelvarn (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/many.DAT" "$entries" <<'PY'
import random, struct, sys
random.seed(1)
out = bytearray()
for i in range(int(sys.argv[2])):
    size = random.choice([0, 0, 1, 5, 16])
    out += struct.pack("<HH", i % 8, size) + f"ENTRY{i:06d}".encode().ljust(31, b"\0")
    out += struct.pack("<H", 0) + bytes(size)
open(sys.argv[1], "wb").write(out)
PY
lines=$("$build/kelvarn" list "$work/many.DAT" | wc -l)
[[ $lines -eq $entries ]] || { echo "kelvarn list printed $lines lines, not $entries" >&2; exit 1; }
echo "$entries entries, $(stat -c %s "$work/many.DAT") bytes"
python3 "$here/paired_runs.py" --pin --pairs "$pairs" \
    "kelvarn list" -- "$build/kelvarn" list "$work/many.DAT" \
    --- "cat" -- cat "$work/many.DAT"
