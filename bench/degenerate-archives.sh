#!/usr/bin/env bash
# Time and peak memory (/usr/bin/time: user + system seconds, maximum resident set) of
# every kelvarn command that walks a whole archive, on archives of zeros: each 37 zero
# bytes are a header of a nameless, empty level (map info, type 0). Sizes 1.85 MB (50,000
# levels), 120 MB (3.4 million) and 1.2 GB (34 million), made with head -c and truncate in
# DIR (default: a temporary folder under /tmp; give a folder on tmpfs or on the disk to
# compare them). extract --all -o DIR writes one file per entry, so it runs on the 1.85 MB
# archive only.
#
# The viewer runs with SDL's dummy video driver: it reads the level list, says that only
# the first levels are listed, and ends as the first level (empty) cannot be loaded.
#
# Usage: bench/degenerate-archives.sh [BUILD_DIR] [DIR]     (default: build, mktemp -d)
# Needs kelvarn (and kelvarn-viewer) in BUILD_DIR, GNU time and bc.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
tool="$build/kelvarn"
viewer="$build/kelvarn-viewer"
[[ -x "$tool" ]] || { echo "missing $tool (build it first)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "missing /usr/bin/time (Debian: time)" >&2; exit 1; }

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/degenerate.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "in $work ($(df -T . | awk 'NR == 2 { print $2 }'))"
head -c 1850000 /dev/zero >z50k.dat
truncate -s 120M z120m.dat
truncate -s 1200M z1200m.dat
cat z120m.dat >/dev/null
cat z1200m.dat >/dev/null

run() {
    local label="$1"
    shift
    local status=0
    /usr/bin/time -o time.txt -f '%e %U %S %M' "$@" >/dev/null 2>err.txt || status=$?
    read -r wall user system kb < <(tail -n 1 time.txt)
    printf '%-36s %6.2f s CPU %6.2f s wall %8d KB  status %3s  %s\n' "$label" \
        "$(echo "$user + $system" | bc)" "$wall" "$kb" "$status" \
        "$(grep -m1 . err.txt | head -c 90)"
}
for zero in z50k.dat z120m.dat z1200m.dat; do
    run "$zero: list" "$tool" list $zero
    run "$zero: list -l" "$tool" list -l $zero
    run "$zero: info" "$tool" info $zero
    run "$zero: info --json" "$tool" info --json $zero
    run "$zero: extract --all -o -" "$tool" extract --all $zero -o -
    [ $zero = z50k.dat ] && run "$zero: extract --all -o DIR" "$tool" extract --all $zero -o out
    rm -rf out
    run "$zero: export" "$tool" export --quiet $zero -o exported
    rm -rf exported
    run "$zero: view --levels" "$tool" view $zero --levels -o view.png
    run "$zero: view --level NOSUCH" "$tool" view $zero --level NOSUCH -o view.png
    run "$zero: level 0" "$tool" level $zero 0
    run "$zero: level NOSUCH" "$tool" level $zero NOSUCH
    run "$zero: diff (with itself)" "$tool" diff $zero $zero
    if [[ -x "$viewer" ]]; then
        run "$zero: viewer (SDL dummy video)" env SDL_VIDEODRIVER=dummy timeout 60 "$viewer" $zero
    fi
done
