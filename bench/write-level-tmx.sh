#!/usr/bin/env bash
# Writes a level of an archive as a Tiled map for the peer tools of the comparisons
# (tmxrasterizer, tmxviewer): DIR/level.tmx with the tile sets as PNG atlases (kelvarn
# tileset), the background and foreground layers as the viewer draws them, and the actors
# as tile objects with their sprites (kelvarn sprite), each placed by its hot spot.
#
# Usage: bench/write-level-tmx.sh BUILD_DIR ARCHIVE LEVEL DIR
# Needs kelvarn in BUILD_DIR, python3 and ImageMagick's identify.
set -euo pipefail
build=$1
archive=$2
level=$3
work=$4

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
