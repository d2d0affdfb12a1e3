#!/usr/bin/env bash
# The Kelvarn extension in Tiled itself, headless (QT_QPA_PLATFORM=offscreen) with a home
# and XDG folders of its own: a project made by `kelvarn tiled` from the demo archive,
# the extension installed with --install-extension, levels read and saved through their
# .kvlevel files with `tiled --export-map`.
#   tests/tiled_extension/extension_test.sh BUILD_DIR CASE
# CASE is one of the functions case_* below. Exit status 77 when Tiled is not installed.
set -euo pipefail
build="$(cd "$1" && pwd)"
kelvarn="$build/kelvarn"
command -v tiled >/dev/null || {
    echo "SKIP: no tiled"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/private_tiled_home.bash"
private_tiled_home "$work" "$build" >"$work/install.txt"

cp "$build/demo.DAT" "$work/original.DAT"
"$kelvarn" tiled "$work/original.DAT" -o "$work/project" >/dev/null
project="$work/project"
levels="$project/levels"
copy="$project/original.DAT"
cp "$copy" "$work/before.DAT"

# tiled_export FORMAT SOURCE TARGET: Tiled's export, its messages in $work/tiled.txt.
tiled_export() {
    tiled --export-map "$@" >"$work/tiled.txt" 2>&1
}

# The map Tiled writes of a file it reads, into $work/NAME (beside levels/, so that the
# tile sets' paths are the same for every map).
tiled_tmx() {
    tiled_export tmx "$1" "$project/$2" || fail "Tiled cannot read $1: $(cat "$work/tiled.txt")"
}

# A copy of levels/LEVEL.tmx with sed's edits, saved through LEVEL.kvlevel; its status.
save_edited() {
    local level=$1 edits=$2
    sed -e "$edits" "$levels/$level.tmx" >"$levels/edited.tmx"
    tiled_export kelvarn "$levels/edited.tmx" "$levels/$level.kvlevel"
}

expect_working_copy_unchanged() {
    cmp -s "$work/before.DAT" "$copy" || fail "the working copy changed: $("$kelvarn" diff "$work/before.DAT" "$copy")"
}

expect_no_scratch_maps() {
    local left
    left="$(find "$levels" -name '.*.tmx')"
    [ -z "$left" ] || fail "files left beside the maps: $left"
}

case_formats() {
    grep -qxF "installed the Kelvarn extension as $XDG_CONFIG_HOME/tiled/extensions/kelvarn/kelvarn.js" \
        "$work/install.txt" || fail "install said: $(cat "$work/install.txt")"
    # Into a file first: grep -q ends at the first match, and Tiled, still writing, would
    # end with SIGPIPE, which pipefail counts as a failure.
    tiled --export-formats >"$work/formats.txt" 2>/dev/null || fail "tiled --export-formats failed"
    grep -qx ' kelvarn' "$work/formats.txt" || fail "Tiled does not list the format kelvarn: $(cat "$work/formats.txt")"
}

# Each level through its .kvlevel is the map the export wrote, as Tiled reads both.
case_read_each_level() {
    local kvlevels
    mapfile -t kvlevels < <(sed -n 's/.*"kvlevel": "\(.*\)".*/\1/p' "$project/index.json")
    [ "${#kvlevels[@]}" -gt 0 ] || fail "index.json names no .kvlevel"
    for kvlevel in "${kvlevels[@]}"; do
        tiled_tmx "$project/$kvlevel" through-extension.tmx
        tiled_tmx "$project/${kvlevel%.kvlevel}.tmx" through-tmx.tmx
        cmp -s "$project/through-extension.tmx" "$project/through-tmx.tmx" ||
            fail "$kvlevel reads as another map than ${kvlevel%.kvlevel}.tmx"
    done
    expect_no_scratch_maps
}

# One background cell and the hero moved by a column: exactly those change.
case_save_edit() {
    save_edited LEVEL1 '0,/^6,1,1,1/s//7,1,1,1/; s/\(<object id="1" [^>]*\) x="64"/\1 x="80"/' ||
        fail "Tiled could not save the edit: $(cat "$work/tiled.txt")"
    local diff
    diff="$("$kelvarn" diff "$work/before.DAT" "$copy" | sed 's/: stored.*, \([0-9]* [a-z]* changed\)$/: \1/')"
    [ "$diff" = $'1 LEVEL1: 1 cell changed\n7 LEVEL1: 1 actor changed' ] || fail "diff says: $diff"
    cmp -s "$work/original.DAT" "$build/demo.DAT" || fail "the original archive changed"
    expect_no_scratch_maps
}

case_save_unchanged() {
    save_edited LEVEL2 '' || fail "Tiled could not save: $(cat "$work/tiled.txt")"
    expect_working_copy_unchanged
}

# An actor placed from the project's template of ActorType 2 becomes a new last actor
# of that type and sprite, its hot spot where the template's tile puts it.
case_template_actor() {
    [ -f "$project/templates/Actor2.tx" ] || fail "no template for ActorType 2: $(ls "$project/templates")"
    grep -q '<objecttype name="Actor2"' "$project/objecttypes.xml" || fail "no object type Actor2"
    grep -q '"name": "Actor2"' "$project/original.tiled-project" || fail "the project defines no Actor2"
    save_edited LEVEL1 's|^ </objectgroup>|  <object id="50" template="../templates/Actor2.tx" x="320" y="160"/>\n </objectgroup>|' ||
        fail "Tiled could not save: $(cat "$work/tiled.txt")"
    local diff last
    diff="$("$kelvarn" diff "$work/before.DAT" "$copy" | sed 's/: stored.*, \([0-9]* [a-z]* changed\)$/: \1/')"
    [ "$diff" = "7 LEVEL1: 1 actor changed" ] || fail "diff says: $diff"
    last="$("$kelvarn" level "$copy" LEVEL1 | tr -d ' \n' | grep -o '{[^{}]*}]' | tail -1)"
    [ "$last" = '{"ActorType":2,"PosX":328,"PosY":160,"SpriteFile":"ROBOT"}]' ] || fail "the last actor is $last"
}

# LEVEL3 cut to 20 x 10 cells (every layer's first rows and columns) and saved: the
# level takes that size, the cells kept are those of the map.
case_resized() {
    local width height
    read -r width height < <(sed -n 's/^<map .* width="\([0-9]*\)" height="\([0-9]*\)".*/\1 \2/p' "$levels/LEVEL3.tmx")
    [ "$width" -gt 20 ] && [ "$height" -gt 10 ] || fail "LEVEL3 is only $width x $height"
    awk -v w=20 -v h=10 '
        /<data encoding="csv">/ { print; data = 1; row = 0; next }
        /<\/data>/ { data = 0 }
        data { if (++row <= h) { n = split($0, f, ","); line = f[1]; for (i = 2; i <= w; i++) line = line "," f[i]; print line (row < h ? "," : "") } next }
        { gsub("width=\"" W "\" height=\"" H "\"", "width=\"" w "\" height=\"" h "\""); print }
    ' W="$width" H="$height" "$levels/LEVEL3.tmx" >"$levels/edited.tmx"
    tiled_export kelvarn "$levels/edited.tmx" "$levels/LEVEL3.kvlevel" || fail "Tiled could not save: $(cat "$work/tiled.txt")"
    grep -q '"Width":20,"Height":10,' <<<"$("$kelvarn" level "$copy" LEVEL3)" || fail "LEVEL3 is not 20 x 10"
    tiled_tmx "$levels/LEVEL3.kvlevel" through-extension.tmx
    tiled_tmx "$levels/edited.tmx" through-tmx.tmx
    cmp -s "$project/through-extension.tmx" "$project/through-tmx.tmx" || fail "LEVEL3 reads back as another map than the one saved"
}

# Maps that import-level refuses: the tool's message, the working copy as it was.
case_save_refused() {
    local refusals=(
        '0,/^6,1,1,1/s//2147483655,1,1,1/|flipped or rotated'
        's/name="foreground"/name="front"/|foreground'
    )
    for refusal in "${refusals[@]}"; do
        if save_edited LEVEL1 "${refusal%%|*}"; then fail "Tiled saved a map with ${refusal%%|*}"; fi
        grep -q "kelvarn: .*${refusal#*|}" "$work/tiled.txt" ||
            fail "no message about '${refusal#*|}': $(cat "$work/tiled.txt")"
        expect_working_copy_unchanged
    done
    expect_no_scratch_maps
}

# Without the recorded tool and without kelvarn on the PATH the extension says so.
case_no_tool() {
    sed 's|"tool": ".*"|"tool": "/nonexistent/kelvarn"|' "$levels/LEVEL1.kvlevel" >"$levels/LEVEL1b.kvlevel"
    if PATH=/usr/bin:/bin tiled_export tmx "$levels/LEVEL1b.kvlevel" "$project/x.tmx"; then
        fail "Tiled read a level without the tool"
    fi
    grep -q "cannot find the kelvarn tool: tried kelvarn" "$work/tiled.txt" ||
        fail "Tiled said: $(cat "$work/tiled.txt")"
}

case_"$2"
echo "OK: $2"
