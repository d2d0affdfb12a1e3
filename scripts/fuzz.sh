#!/usr/bin/env bash
# Runs the libFuzzer targets in parallel over their committed corpora, merges what they
# found new back into fuzz/corpus/TARGET (-merge=1: only inputs that add coverage), and
# prints a table of executions, coverage and findings per target.
#   scripts/fuzz.sh [--minutes N] [--jobs J] [--build DIR] [TARGET...]
# The whole run takes about N minutes (default 30) on J cores (default: all); no TARGET
# means every fuzz/*.cpp. --build DIR uses the fuzz targets already built in DIR (a
# build with -DKELVARN_FUZZ=ON) instead of building build-fuzz. Findings (crash-*,
# leak-*, timeout-*, oom-*) are kept in BUILD/findings/TARGET; the status is 1 when there
# are any.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

minutes=30
jobs="$(nproc)"
targets=()
prebuilt=""
while [ $# -gt 0 ]; do
    case "$1" in
        --minutes) minutes="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --build) prebuilt="$(cd "$2" && pwd)"; shift 2 ;;
        -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

if [ -n "$prebuilt" ]; then
    build="$prebuilt"
else
    "$root/scripts/deps.sh" --test
    build="$root/build-fuzz"
    BUILD_DIR="$build" BUILD_TYPE=RelWithDebInfo CC=clang CXX=clang++ "$root/scripts/build.sh" \
        -DKELVARN_SANITIZE=ON -DKELVARN_FUZZ=ON -DKELVARN_DESKTOP=OFF -DKELVARN_BENCH=OFF
fi

work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The table row of one target from its logs: executions, the last coverage and features,
# corpus files before and after, findings. (No grep may end the script when it finds
# nothing.)
summarise_target() {
    local t="$1" before="$2"
    local corpus="$root/fuzz/corpus/$t" findings="$build/findings/$t" log="$work/$t/fuzz.log"
    local after execs cov ft found
    after="$(find "$corpus" -type f | wc -l)"
    execs="$( (grep -oE '^#[0-9]+' "$log" || true) | tail -1 | tr -d '#')"
    cov="$( (grep -oE 'cov: [0-9]+' "$log" || true) | tail -1 | awk '{print $2}')"
    ft="$( (grep -oE 'ft: [0-9]+' "$log" || true) | tail -1 | awk '{print $2}')"
    found="$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) | wc -l)"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$t" "${execs:-0}" "${cov:-?}" "${ft:-?}" \
        "$before" "$after" "$found" >"$work/$t/row"
}

# One target: a fresh output corpus seeded by the committed one, -fork over its share of
# the cores, then a merge of the new inputs back into the committed corpus.
run_target() {
    local t="$1" cores="$2"
    local corpus="$root/fuzz/corpus/$t" new="$work/$t/new" findings="$build/findings/$t"
    mkdir -p "$corpus" "$new" "$findings"
    local before
    before="$(find "$corpus" -type f | wc -l)"
    "$build/fuzz_$t" -fork="$cores" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$new" "$corpus" >"$work/$t/fuzz.log" 2>&1 || true
    "$build/fuzz_$t" -merge=1 "$corpus" "$new" >"$work/$t/merge.log" 2>&1 || true
    summarise_target "$t" "$before"
}

# The targets run in rounds of at most J at once, one core each (more when there are
# fewer targets than cores); the N minutes are shared out over the rounds.
per=$(( jobs / ${#targets[@]} ))
[ "$per" -ge 1 ] || per=1
rounds=$(( (${#targets[@]} * per + jobs - 1) / jobs ))
seconds=$(( minutes * 60 / rounds ))
[ "$seconds" -ge 10 ] || seconds=10
echo "== fuzzing ${#targets[@]} targets, $per core(s) each, $jobs cores, $rounds round(s) of ${seconds} s"
running=0
for t in "${targets[@]}"; do
    [ -x "$build/fuzz_$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
    run_target "$t" "$per" &
    running=$((running + per))
    if [ "$running" -ge "$jobs" ]; then wait; running=0; fi
done
wait

total=0
printf '%-16s %12s %9s %9s %8s %8s %9s\n' target executions coverage features seeds after findings
for t in "${targets[@]}"; do
    IFS=$'\t' read -r name execs cov ft before after found <"$work/$t/row"
    printf '%-16s %12s %9s %9s %8s %8s %9s\n' "$name" "$execs" "$cov" "$ft" "$before" "$after" "$found"
    total=$((total + found))
done
echo "findings: $total (kept in $build/findings); corpora merged into fuzz/corpus"
[ "$total" -eq 0 ]
