#!/usr/bin/env bash
# Wall time of `kelvarn render` for a 180 x 180 level against Tiled's tmxrasterizer
# drawing the same cells from the same tile sets (exported with `kelvarn tileset` and
# referenced by a TMX map written here), timed alternately, medians of ROUNDS runs each.
#
# Usage: bench/compare-render.sh [BUILD_DIR]     (default: build; ROUNDS=5 by default;
#        KEEP=DIR keeps the two pictures, the TMX map and the level archive in DIR)
# Needs bench_picture_software (writes the level archive), kelvarn, python3, and
# tmxrasterizer (Debian package tiled, installed with apt-get when missing).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-5}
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
trap 'rm -rf "$work"' EXIT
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

# Two tile layers: background frame b & 511 of the 520 background tiles; foreground
# 1-127 from the bonus tiles, 128-255 from the foreground tiles (value - 128).
python3 - "$work/level.json" "$work/level.tmx" <<'EOF'
import json, sys
m = json.load(open(sys.argv[1]))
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
    for i, (name, gid) in enumerate((("background", bg_gid), ("foreground", fg_gid))):
        out.write(f' <layer id="{i + 1}" name="{name}" width="{w}" height="{h}">\n'
                  f'  <data encoding="csv">\n{csv(m["Planes"][i], gid)}\n  </data>\n </layer>\n')
    out.write('</map>\n')
EOF

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f\n", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/kelvarn.times"
: >"$work/tmx.times"
for ((round = 1; round <= rounds; round++)); do
    start=$(now)
    "$build/kelvarn" render "$archive" "$level" -o "$work/kelvarn.png"
    end=$(now)
    elapsed "$start" "$end" >>"$work/kelvarn.times"

    start=$(now)
    tmxrasterizer "$work/level.tmx" "$work/tmx.png" 2>/dev/null
    end=$(now)
    elapsed "$start" "$end" >>"$work/tmx.times"
done

if [[ -n "${KEEP:-}" ]]; then
    mkdir -p "$KEEP"
    cp "$work"/{kelvarn.png,tmx.png,level.tmx,bg.png,fg.png,bonus.png,big.DAT} "$KEEP"/
fi

k=$(median <"$work/kelvarn.times")
t=$(median <"$work/tmx.times")
size() { stat -c %s "$1"; }
printf 'level %s: 180 x 180 cells, a 2880 x 2880 picture; %d rounds each, alternating\n' "$level" "$rounds"
printf 'kelvarn render   median %.3f s  (PNG %d bytes)\n' "$k" "$(size "$work/kelvarn.png")"
printf 'tmxrasterizer    median %.3f s  (PNG %d bytes)\n' "$t" "$(size "$work/tmx.png")"
printf 'ratio kelvarn / tmxrasterizer: %.3f (goal: at most 0.2)\n' "$(awk -v k="$k" -v t="$t" 'BEGIN { print k / t }')"
