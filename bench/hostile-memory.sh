#!/usr/bin/env bash
# Peak memory (maximum resident set, /usr/bin/time -f %M) of the kelvarn tool on hostile
# files, each of which must end with a message and a non-zero status: a 4.4 GB sparse
# archive (truncate; skipped where the file system has no sparse files) for list and
# extract, an 8-byte PIC file, a 64-byte picture archive and a 32697-byte 1-bit PNG whose
# headers ask for 16384 x 16384 pixels.
#
# Usage: bench/hostile-memory.sh [BUILD_DIR]     (default: build)
# Needs kelvarn in BUILD_DIR, GNU time (/usr/bin/time) and python3.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
tool="$build/kelvarn"
[[ -x "$tool" ]] || { echo "missing $tool (build it first)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "missing /usr/bin/time (Debian: time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'PIC\0\x00\x08\x00\x40' >big.pic  # 2048 bytes (16384 pixels) wide, 16384 high
python3 - <<'PY'
import struct, zlib
header = bytearray(48)
header[44] = 1  # one image
image = struct.pack('<HH', 2048, 16384) + bytes(4) + b'IMG'.ljust(8, b'\0')
open('big.pics', 'wb').write(bytes(header) + image)
side = 16384
rows = (b'\0' * (1 + side // 8)) * side
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 1, 0, 0, 0, 0))
       + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
open('big.png', 'wb').write(png)
PY
truncate -s 4400M sparse.DAT
sparse=1
[ "$(du -k sparse.DAT | cut -f1)" -lt 1024 ] || sparse=0

run() {
    local label="$1"
    shift
    local status=0
    /usr/bin/time -o time.txt -f '%M' "$tool" "$@" >/dev/null 2>err.txt || status=$?
    printf '%-44s %8s KB  status %3s  %s\n' "$label" "$(tail -n 1 time.txt)" "$status" \
        "$(head -c 160 err.txt | head -n 1)"
}
if [ "$sparse" -eq 1 ]; then
    run "4.4 GB sparse archive: list" list sparse.DAT
    run "4.4 GB sparse archive: extract" extract sparse.DAT X 0 -o out.bin
else
    echo "4.4 GB sparse archive: skipped (no sparse files here)"
fi
run "8-byte PIC file: pic" pic big.pic -o out.png
run "64-byte picture archive: pics --image 0" pics big.pics --image 0 -o out.png
run "$(stat -c %s big.png)-byte 1-bit PNG: planar encode" planar encode big.png --layout planes \
    -o out.bin
