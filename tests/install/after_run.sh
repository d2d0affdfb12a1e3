#!/usr/bin/env bash
# Installing after scripts/run.sh alone: a build folder configured afresh as BUILD_DIR is
# (its options, build type and compilers), holding only what run.sh's targets (the
# BUILD_TARGETS of scripts/run.sh) build; then the install tree test and the Debian
# package test on that folder. Ninja names the files that building those targets makes
# (the targets and every file they depend on that a build step makes); they are taken from
# BUILD_DIR, where they are built, so nothing is compiled again.
#   tests/install/after_run.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

targets="$(sed -n 's/^BUILD_TARGETS="\([^"]*\)" .*/\1/p' "$source_dir/scripts/run.sh")"
[ -n "$targets" ] || fail "scripts/run.sh has no line BUILD_TARGETS=\"...\" ..."
[ -f "$build/build.ninja" ] || fail "$build is not a Ninja build (scripts/build.sh makes one)"

scratch="$work/build"
settings=()
while IFS= read -r entry; do settings+=("-D$entry"); done < <(
    grep -E '^(KELVARN_[A-Z0-9_]+|CMAKE_BUILD_TYPE|CMAKE_C_COMPILER|CMAKE_CXX_COMPILER):' \
        "$build/CMakeCache.txt")
cmake -S "$source_dir" -B "$scratch" -G Ninja "${settings[@]}" >"$work/configure.log" 2>&1 ||
    fail "configuring $scratch: $(tail -20 "$work/configure.log")"

# The files a build of the targets makes: the nodes of ninja's graph of the targets (they
# and everything they depend on) that are outputs of a build step (not phony), as paths
# within the build folder.
cd "$scratch"
# shellcheck disable=SC2086 # the targets are words
ninja -t graph $targets | sed -n 's/^"[^"]*" \[label="\([^"]*\)"\]$/\1/p' | sed "s#^$scratch/##" |
    sort -u >"$work/closure.txt" || fail "ninja -t graph $targets"
ninja -t targets all | sed -nE 's/^(.*): ([^ ]+)$/\2 \1/p' | awk '$1 != "phony" { print $2 }' |
    sed "s#^$scratch/##" | sort -u >"$work/outputs.txt"
comm -12 "$work/closure.txt" "$work/outputs.txt" >"$work/built.txt"
grep -qx kelvarn "$work/built.txt" || fail "ninja does not name the tool among the files run.sh builds"
# Hard links where the file system allows them: nothing below writes to these files
# (the install and cpack copy them before stripping).
copied=0
while IFS= read -r file; do
    [ -f "$build/$file" ] || continue
    mkdir -p "$scratch/$(dirname "$file")"
    ln -f "$build/$file" "$scratch/$file" 2>/dev/null || cp -p "$build/$file" "$scratch/$file"
    copied=$((copied + 1))
done <"$work/built.txt"
echo "a build folder of run.sh's targets ($targets): $copied built files"

bash "$here/install_tree.sh" "$scratch" || fail "installing after run.sh"
bash "$here/debian_package.sh" "$scratch" || fail "the Debian package after run.sh"
echo "install after run.sh OK"
