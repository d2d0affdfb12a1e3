#!/usr/bin/env bash
# kelvarn.exe under Wine against the Linux kelvarn: the same table of commands on the
# same inputs (the demo archive, small archives made here, a damaged one, an empty one,
# the 180 x 180 benchmark level, the demo's Tiled maps with edits made here, edited tile
# set and sprite pictures) in two folders, compared for standard output and error byte
# for byte (but for the export's run time), exit status, and every file written (in
# folders too: extract --all, export; the new archives of the import commands): PNG files
# by size and RGBA pixels, all others byte for byte.
#   tests/wine/tool_parity_wine.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
set -euo pipefail

win="$(cd "$1" && pwd)"
linux="$(cd "$2" && pwd)"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for f in "$win/kelvarn.exe" "$win/hexdigits.png" "$linux/kelvarn" "$linux/demo.DAT"; do
    [ -e "$f" ] || fail "missing $f"
done
# WINEPREFIX (default: beside the programs) and $wine.
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.bash"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
inputs="$work/inputs"
mkdir -p "$inputs"

# A plain entry: type, stored size, name in 31 bytes, expanded size 0, then the data.
entry() {
    local type=$1 name=$2 data=$3
    printf "\\x$(printf %02x $((type & 255)))\\x$(printf %02x $((type >> 8)))"
    local size=${#data}
    printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size >> 8)))"
    printf '%s' "$name"
    head -c $((31 - $(printf '%s' "$name" | LC_ALL=C wc -c))) /dev/zero
    printf '\0\0%s' "$data"
}
cp "$linux/demo.DAT" "$inputs/demo.DAT"
{
    entry 0 LEVEL1 map
    entry 64 $'CAF\xc9' 'caf bytes'
    entry 64 ../escape x
    entry 6 EMPTY ''
    printf '\x07\x00\x00\x00HOLLOW'; head -c 25 /dev/zero; printf '\x28\x00'
} >"$inputs/names.DAT"
: >"$inputs/empty.DAT"
{
    printf '\x00\x00\xff\xffBROKEN'
    head -c 25 /dev/zero
    printf '\x00\x00abc'
} >"$inputs/broken.DAT"
"$linux/kelvarn" view "$inputs/demo.DAT" --level 1 -o "$inputs/picture.png"
printf '\x05\0\0\0\xff\x05A' >"$inputs/runs.rleb"
printf '\x06\0\0\0\xff\xff\x03\0AB' >"$inputs/w.rlew"
# The demo's levels as Tiled maps, LEVEL2's edited as in Tiled: a background cell
# repainted and the bird moved two cells to the right; a copy with a flipped tile.
"$linux/kelvarn" export "$inputs/demo.DAT" -o "$inputs/map" --quiet
map2="$inputs/map/levels/LEVEL2.tmx"
grep -q '^26,26,' "$map2" && grep -q 'x="272" y="126"' "$map2" ||
    fail "the demo's exported LEVEL2 is not the one the edits expect"
sed -i -e '/name="background"/,/<\/data>/{0,/^26,/s/^26,/3,/}' -e 's/x="272" y="126"/x="304" y="126"/' "$map2"
sed -e '/name="foreground"/,/<\/data>/{0,/^0,/s/^0,/2147483649,/}' "$map2" >"$inputs/map/flipped.tmx"
# LEVEL3's map as Tiled saves it with other layer formats: the background (its first
# cell repainted) as base64 of gzip-packed cells, the foreground as plain base64; and a
# copy whose packed cells are cut short.
csv_of() { # the CSV cells of layer $2 of map $1 on one line
    sed -n "/name=\"$2\"/,/<\/data>/p" "$1" | sed '1,2d;$d' | tr -d '\n'
}
repack() { # map $1 with layer $2 as base64 of its cells, gzip-packed when $3 is gzip
    local data
    data="$(csv_of "$1" "$2" | perl -ne 'print pack("V*", split /,/)' |
        if [ "$3" = gzip ]; then gzip -n; else cat; fi | base64 -w0)"
    [ -z "${4:-}" ] || data="${data:0:$4}"
    awk -v layer="$2" -v data="$data" -v compression="$3" '
        index($0, "name=\"" layer "\"") { inlayer = 1 }
        inlayer && /<data encoding="csv">/ {
            print "  <data encoding=\"base64\"" (compression ? " compression=\"" compression "\"" : "") ">"
            print "   " data
            skip = 1
            next
        }
        skip && /<\/data>/ { print; skip = 0; inlayer = 0; next }
        skip { next }
        { print }' "$1"
}
mkdir -p "$inputs/packed"
sed -e '/name="background"/,/<\/data>/{0,/^[0-9]*,/s//3,/}' "$inputs/map/levels/LEVEL3.tmx" >"$work/level3.tmx"
repack "$work/level3.tmx" background gzip >"$work/level3-bg.tmx"
repack "$work/level3-bg.tmx" foreground "" >"$inputs/packed/LEVEL3.tmx"
repack "$work/level3.tmx" background gzip 40 >"$inputs/packed/cut.tmx"
grep -q 'compression="gzip"' "$inputs/packed/LEVEL3.tmx" || fail "LEVEL3's map was not repacked"
# A foreground atlas and a sprite repainted in a few pixels, one of them off the palette.
"$linux/kelvarn" tileset "$inputs/demo.DAT" DEMOFG 4 -o "$work/fg.png"
convert "$work/fg.png" -fill '#5555FF' -draw 'point 19,4' -fill '#123456' -draw 'point 37,6' \
    -strip PNG32:"$inputs/fg-edited.png"
# The same atlas as a palette picture with transparency and as 16 bits a channel.
convert "$inputs/fg-edited.png" -strip PNG8:"$inputs/fg-palette.png"
convert "$inputs/fg-edited.png" -strip PNG64:"$inputs/fg-deep.png"
"$linux/kelvarn" sprite "$inputs/demo.DAT" HERO -o "$work/hero.png" >/dev/null
convert "$work/hero.png" -fill '#FF5555' -draw 'point 3,5' -strip PNG32:"$inputs/hero-edited.png"
big=""
if [ -x "$linux/bench_picture_software" ]; then
    big="$("$linux/bench_picture_software" --write-level-archive "$inputs/big.DAT" 180 180)"
fi

# One command a line, words as the shell splits them.
commands="$work/commands"
cat >"$commands" <<'TABLE'
--version
-V
--help
help
help render
help planar decod
nosuchcommand
rendr demo.DAT
info demo.DAT
info demo.DAT --json
info names.DAT
info broken.DAT
list demo.DAT
list demo.DAT --long
list demo.DAT 0
list demo.DAT 0x40
list names.DAT
list empty.DAT
list missing.DAT
list broken.DAT
list demo.DAT 300
extract names.DAT CAFÉ 64
extract names.DAT ../escape 64 -o escape.bin
extract demo.DAT LEVEL2 1 -o level2.bin
extract demo.DAT LEVEL2 7
extract demo.DAT NOPE 1
extract names.DAT HOLLOW 7
extract --help
extract demo.DAT --all -o all
extract names.DAT --all --type 64 -o all64
extract demo.DAT --all
tileset demo.DAT DEMOFG 4 -o fg.png
tileset demo.DAT DEMOBONUS 5 -o bonus.png
tileset demo.DAT LEVEL1 4 -o notiles.png
sprite demo.DAT HERO -o hero.png
sprite demo.DAT BIRD --index 0 -o bird.png
sprite demo.DAT GHOST -o ghost.png
level demo.DAT LEVEL3
level demo.DAT LEVEL9
level names.DAT LEVEL1
level demo.DAT 1
inspect demo.DAT LEVEL1 3 4
inspect demo.DAT 1 0 0
inspect demo.DAT LEVEL1 999 0
render demo.DAT LEVEL1 -o render1.png
render demo.DAT LEVEL2 --flags -o render2.png
render demo.DAT 0 -o render1.bmp
render demo.DAT LEVEL1 -o render1.jpg
export demo.DAT -o exported --quiet
export demo.DAT -o exported1 --level LEVEL2 --jobs 1
export broken.DAT -o exported2 --quiet
view demo.DAT -o view0.png
view demo.DAT --level 1 --scroll 10,20 --zoom 2 --flags -o view1.png
view demo.DAT --level 2 --zoom 3 --filtered -o view2.png
view demo.DAT --zoom 9 -o bad.png
view --help
planar encode picture.png --layout planes -o picture.planes
planar decode picture.planes --layout planes --width-bytes 80 --height 480 -o back.png
rle encode picture.planes -o picture.rle
rle decode picture.rle -o picture.check
rleb decode runs.rleb --flag 0xFF
rlew decode w.rlew --flag 0xFFFF
rlew expand w.rlew --flag 0xFFFF -o w.bin
help import-level
diff demo.DAT demo.DAT
diff demo.DAT names.DAT
diff broken.DAT demo.DAT
diff demo.DAT missing.DAT
import-level demo.DAT exported/levels/LEVEL1.tmx -o same1.DAT
import-level demo.DAT map/levels/LEVEL2.tmx -o edited2.DAT
diff demo.DAT edited2.DAT
import-level demo.DAT map/levels/LEVEL2.tmx -o 'Neu-Höhle.DAT'
import-level demo.DAT map/levels/LEVEL2.tmx --level LEVEL1 -o wrong.DAT
import-level demo.DAT map/flipped.tmx -o flipped.DAT
import-level demo.DAT map/flipped.tmx --level 1 -o flipped.DAT
import-level demo.DAT map/levels/LEVEL2.tmx -o demo.DAT
import-level demo.DAT map/levels/LEVEL2.tmx -o all
import-level demo.DAT map/levels/LEVEL2.tmx -o nofolder/new.DAT
import-level demo.DAT packed/LEVEL3.tmx -o packed.DAT
import-level demo.DAT packed/cut.tmx --level LEVEL3 -o cut.DAT
check demo.DAT
check demo.DAT --level LEVEL2 --json
check broken.DAT
help tiled
tiled --read missing.kvlevel -o x.tmx
import-tileset demo.DAT DEMOFG 4 fg.png -o same-fg.DAT
import-tileset demo.DAT DEMOFG 4 fg-edited.png -o fg.DAT
diff demo.DAT fg.DAT
import-tileset demo.DAT DEMOFG 4 fg-palette.png -o fg-palette.DAT
import-tileset demo.DAT DEMOFG 4 fg-deep.png -o fg-deep.DAT
import-tileset demo.DAT DEMOFG 3 fg-edited.png -o wrong.DAT
import-tileset demo.DAT DEMOBG 3 fg-edited.png -o wrong.DAT
import-sprite demo.DAT HERO hero.png -o same-hero.DAT
import-sprite demo.DAT HERO hero-edited.png -o hero.DAT
import-sprite demo.DAT HERO fg-edited.png -o wrong.DAT
import-sprite demo.DAT HERO hero.png --index 7 -o wrong.DAT
diff hero.DAT fg.DAT
TABLE
[ -n "$big" ] && echo "render big.DAT $big -o big.png" >>"$commands"
# An absolute path, which starts with a slash: a path on both systems, never an option.
echo "list '$inputs/demo.DAT' 0" >>"$commands"
echo "extract '$inputs/names.DAT' ../escape 64 -o '$work/escape-absolute.bin'" >>"$commands"

# A file's comparable form: the size and RGBA pixels of a PNG (known by its signature,
# whatever its name), the bytes of anything else.
form() {
    if [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ]; then
        identify -format '%wx%h\n' "png:$1" && convert "png:$1" -depth 8 rgba:- | od -An -tx1
    else
        od -An -c "$1"
    fi
}

mkdir -p "$work/linux" "$work/windows"
cp -r "$inputs"/* "$work/linux/"
cp -r "$inputs"/* "$work/windows/"
count=0
while IFS= read -r line; do
    eval "args=($line)"
    count=$((count + 1))
    linux_status=0 windows_status=0
    # Files written by this command are newer than the stamp; the others were compared.
    touch "$work/stamp"
    (cd "$work/linux" && "$linux/kelvarn" "${args[@]}") >"$work/linux.out" 2>"$work/linux.err" ||
        linux_status=$?
    (cd "$work/windows" && "$wine" "$win/kelvarn.exe" "${args[@]}") >"$work/windows.out" \
        2>"$work/windows.err" || windows_status=$?
    [ "$linux_status" -eq "$windows_status" ] ||
        fail "kelvarn $line: exit status $linux_status on Linux, $windows_status on Windows"
    cmp -s "$work/linux.out" "$work/windows.out" ||
        fail "kelvarn $line: standard output differs: $(diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") | head -5)"
    # The export's summary gives its own run time, which differs from run to run.
    sed -i 's/ in [0-9.]* s$/ in (time) s/' "$work/linux.err" "$work/windows.err"
    cmp -s "$work/linux.err" "$work/windows.err" ||
        fail "kelvarn $line: standard error differs: $(diff "$work/linux.err" "$work/windows.err" | head -5)"
    diff <(cd "$work/linux" && find . | sort) <(cd "$work/windows" && find . | sort) >"$work/names.diff" ||
        fail "kelvarn $line: the two folders hold different files: $(head -5 "$work/names.diff")"
    while IFS= read -r file; do
        [ "$(form "$work/linux/$file" | md5sum)" = "$(form "$work/windows/$file" | md5sum)" ] ||
            fail "kelvarn $line: $file differs"
    done < <(cd "$work/linux" && find . -type f -newer "$work/stamp" | sort)
done <"$commands"
echo "tool parity under Wine: $count commands give the same results"
