#!/usr/bin/env bash
# `kelvarn render` of a 180 x 180 level against Tiled's tmxrasterizer drawing the same
# cells from the same tile sets (exported with `kelvarn tileset` and referenced by a TMX
# map written here). Whole processes on both sides, interleaved pairs, medians of the
# paired ratios (bench/paired_runs.py), for two cases:
#   - each side's normal output: PNG (ours indexed colour at zlib level 1, Qt's RGB PNG
#     at its default level);
#   - the drawing alone: both sides write an uncompressed BMP.
# The pictures of both sides are checked pixel for pixel (ImageMagick compare) first.
#
# Usage: bench/compare-render.sh [BUILD_DIR]     (default: build; PAIRS=11; KEEP=DIR keeps
#        the pictures, the TMX map and the level archive in DIR)
# Needs bench_picture_software (writes the level archive), kelvarn, python3, ImageMagick,
# and tmxrasterizer (Debian package tiled, installed with apt-get when missing).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
pairs=${PAIRS:-11}
for program in kelvarn bench_picture_software; do
    [[ -x "$build/$program" ]] || { echo "missing $build/$program (build it first)" >&2; exit 1; }
done
if ! command -v tmxrasterizer >/dev/null; then
    echo "installing tmxrasterizer (package tiled)..." >&2
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends tiled >&2
fi
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
out=$work
[[ -d /dev/shm && -w /dev/shm ]] && out=$(mktemp -d /dev/shm/kelvarn-render.XXXXXX)
trap 'rm -rf "$work" "$out"' EXIT
archive=$work/big.DAT
level=$("$build/bench_picture_software" --write-level-archive "$archive" 180 180)

# The tile sets as PNG atlases of 20 tiles a row, and the level's names and cells.
"$build/kelvarn" level "$archive" "$level" >"$work/level.json"
read -r bgtile fgtile bonustile < <(python3 -c '
import json, sys
m = json.load(open(sys.argv[1]))
print(m["bgtile"], m["fgtile"], m["bonustile"])' "$work/level.json")
"$build/kelvarn" tileset "$archive" "$bgtile" 3 -o "$work/bg.png"
"$build/kelvarn" tileset "$archive" "$fgtile" 4 -o "$work/fg.png"
"$build/kelvarn" tileset "$archive" "$bonustile" 5 -o "$work/bonus.png"
# Each sprite that an actor names, as a PNG with its hot spot (sprites.txt: NAME X Y).
: >"$work/sprites.txt"
for name in $(python3 -c '
import json, sys
print("\n".join(sorted({a["SpriteFile"] for a in json.load(open(sys.argv[1]))["Actors"]})))' \
    "$work/level.json"); do
    read -r _ x y < <("$build/kelvarn" sprite "$archive" "$name" -o "$work/sprite-$name.png")
    echo "$name $x $y $(identify -format '%w %h' "$work/sprite-$name.png")" >>"$work/sprites.txt"
done

# Two tile layers: background frame b & 511 of the 520 background tiles; foreground
# 1-127 from the bonus tiles, 128-255 from the foreground tiles (value - 128); then the
# actors as tile objects of an image-collection tile set, in actor order, each placed so
# that its hot spot lies on the actor's position (a tile object stands on its bottom left).
python3 - "$work/level.json" "$work/level.tmx" "$work/sprites.txt" <<'EOF'
import json, sys
m = json.load(open(sys.argv[1]))
sprites = {}
for line in open(sys.argv[3]):
    name, x, y, sw, sh = line.split()
    sprites[name] = (int(x), int(y), int(sw), int(sh))
names = sorted(sprites)
w, h = m["Width"], m["Height"]
bg_first, fg_first, bonus_first = 1, 1 + 520, 1 + 520 + 140

def bg_gid(b):
    return bg_first + (b & 511)

def fg_gid(f):
    if f == 0:
        return 0
    if f < 128:
        return bonus_first + f if f < 140 else 0
    return fg_first + f - 128 if f - 128 < 140 else 0

def csv(cells, gid):
    rows = []
    for y in range(h):
        rows.append(",".join(str(gid(c)) for c in cells[y * w:(y + 1) * w]))
    return ",\n".join(rows)

def tileset(first, name, count, image, height):
    return (f' <tileset firstgid="{first}" name="{name}" tilewidth="16" tileheight="16" '
            f'tilecount="{count}" columns="20">\n'
            f'  <image source="{image}" width="320" height="{height}"/>\n </tileset>\n')

with open(sys.argv[2], "w") as out:
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.write(f'<map version="1.8" orientation="orthogonal" renderorder="right-down" '
              f'width="{w}" height="{h}" tilewidth="16" tileheight="16" infinite="0" '
              f'backgroundcolor="#800080">\n')
    out.write(tileset(bg_first, "background", 520, "bg.png", 416))
    out.write(tileset(fg_first, "foreground", 140, "fg.png", 112))
    out.write(tileset(bonus_first, "bonus", 140, "bonus.png", 112))
    sprite_first = bonus_first + 140
    out.write(f' <tileset firstgid="{sprite_first}" name="sprites" tilewidth="64" '
              f'tileheight="64" tilecount="{len(names)}" columns="0">\n')
    for i, name in enumerate(names):
        _, _, sw, sh = sprites[name]
        out.write(f'  <tile id="{i}"><image source="sprite-{name}.png" width="{sw}" '
                  f'height="{sh}"/></tile>\n')
    out.write(' </tileset>\n')
    for i, (name, gid) in enumerate((("background", bg_gid), ("foreground", fg_gid))):
        out.write(f' <layer id="{i + 1}" name="{name}" width="{w}" height="{h}">\n'
                  f'  <data encoding="csv">\n{csv(m["Planes"][i], gid)}\n  </data>\n </layer>\n')
    out.write(' <objectgroup id="3" name="actors" draworder="index">\n')
    for i, actor in enumerate(m["Actors"]):
        x, y, sw, sh = sprites[actor["SpriteFile"]]
        gid = sprite_first + names.index(actor["SpriteFile"])
        out.write(f'  <object id="{i + 1}" gid="{gid}" x="{actor["PosX"] - x}" '
                  f'y="{actor["PosY"] - y + sh}" width="{sw}" height="{sh}"/>\n')
    out.write(' </objectgroup>\n')
    out.write('</map>\n')
EOF

same_pixels() {
    [[ $(compare -metric AE "$1" "$2" /dev/null 2>&1) == 0 ]] || {
        echo "the pictures differ: $1 $2" >&2
        exit 1
    }
}
"$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.png"
tmxrasterizer "$work/level.tmx" "$out/tmx.png" 2>/dev/null
"$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.bmp"
tmxrasterizer "$work/level.tmx" "$out/tmx.bmp" 2>/dev/null
if [[ -n "${KEEP:-}" ]]; then
    mkdir -p "$KEEP"
    cp "$out"/{kelvarn.png,tmx.png} "$work"/{level.tmx,*.png,big.DAT} "$KEEP"/
fi
same_pixels "$out/kelvarn.png" "$out/tmx.png"
same_pixels "$out/kelvarn.bmp" "$out/tmx.bmp"
same_pixels "$out/kelvarn.png" "$out/kelvarn.bmp"

size() { stat -c %s "$1"; }
echo "level $level: 180 x 180 cells, a 2880 x 2880 picture; $(nproc) cores"
echo "PNG files: kelvarn $(size "$out/kelvarn.png") bytes, tmxrasterizer $(size "$out/tmx.png") bytes"
echo
echo "each side's PNG:"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "kelvarn render (PNG)" -- "$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.png" \
    --- "tmxrasterizer (PNG)" -- tmxrasterizer "$work/level.tmx" "$out/tmx.png"
echo
echo "the drawing alone, both writing BMP:"
python3 "$here/paired_runs.py" --pairs "$pairs" \
    "kelvarn render (BMP)" -- "$build/kelvarn" render "$archive" "$level" -o "$out/kelvarn.bmp" \
    --- "tmxrasterizer (BMP)" -- tmxrasterizer "$work/level.tmx" "$out/tmx.bmp"
echo
echo "(ratio below 1: kelvarn takes less time or memory; CPU is user + system time, all threads)"
