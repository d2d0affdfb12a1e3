#!/usr/bin/env bash
# Wall time of the whole `kelvarn import-level` and `kelvarn import-tileset` processes, the
# median of RUNS runs (default 21) each: the demo's largest level (LEVEL2, 128 x 64) from
# its exported map, and the demo's background tile set from its atlas, unchanged and with
# an edit (one cell; every pixel of the atlas inverted). Each output is checked: the
# unchanged imports give the archive byte for byte, the edited ones another.
#   bench/import-commands.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/bench_common.bash"
build="$(cd "${1:-$here/../build}" && pwd)"
runs=${2:-21}
require_built "$build" kelvarn
[[ -f "$build/demo.DAT" ]] || { echo "missing $build/demo.DAT (build it first)" >&2; exit 1; }
kelvarn="$build/kelvarn"
demo="$build/demo.DAT"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$kelvarn" export "$demo" -o "$work/out" --level LEVEL2 --quiet >/dev/null 2>&1
map="$work/out/levels/LEVEL2.tmx"
# One background cell of the first row changed to the set's tile 5.
python3 - "$map" "$work/edited/LEVEL2.tmx" <<'PY'
import os, re, sys
text = open(sys.argv[1]).read()
start = text.index('<data encoding="csv">\n', text.index('name="background"')) + 22
end = text.index(',', start)
os.makedirs(os.path.dirname(sys.argv[2]), exist_ok=True)
open(sys.argv[2], 'w').write(text[:start] + '6' + text[end:])
PY
sed -i 's|source="../tilesets/|source="../out/tilesets/|' "$work/edited/LEVEL2.tmx"
"$kelvarn" tileset "$demo" DEMOBG 3 -o "$work/bg.png"
convert "$work/bg.png" -channel RGB -negate "PNG32:$work/bg-edited.png"

# Median wall time in ms of RUNS runs of the command.
median_ms() {
    local times=() i start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) {printf "%.1f", $1 / 1000}'
}

check() {  # same|differs OUTPUT
    if cmp -s "$demo" "$2"; then [ "$1" = same ]; else [ "$1" = differs ]; fi ||
        { echo "unexpected output for $2" >&2; exit 1; }
}

"$kelvarn" import-level "$demo" "$map" -o "$work/a.DAT" >/dev/null && check same "$work/a.DAT"
"$kelvarn" import-level "$demo" "$work/edited/LEVEL2.tmx" -o "$work/b.DAT" >/dev/null && check differs "$work/b.DAT"
"$kelvarn" import-tileset "$demo" DEMOBG 3 "$work/bg.png" -o "$work/c.DAT" >/dev/null && check same "$work/c.DAT"
"$kelvarn" import-tileset "$demo" DEMOBG 3 "$work/bg-edited.png" -o "$work/d.DAT" >/dev/null 2>&1 && check differs "$work/d.DAT"

echo "import-level LEVEL2, unchanged: $(median_ms "$kelvarn" import-level "$demo" "$map" -o "$work/a.DAT") ms"
echo "import-level LEVEL2, one cell:  $(median_ms "$kelvarn" import-level "$demo" "$work/edited/LEVEL2.tmx" -o "$work/b.DAT") ms"
echo "import-tileset DEMOBG, unchanged: $(median_ms "$kelvarn" import-tileset "$demo" DEMOBG 3 "$work/bg.png" -o "$work/c.DAT") ms"
echo "import-tileset DEMOBG, inverted:  $(median_ms "$kelvarn" import-tileset "$demo" DEMOBG 3 "$work/bg-edited.png" -o "$work/d.DAT") ms"
