#!/usr/bin/env bash
# The bash completion of kelvarn against the tool itself: every command and every long
# option that `kelvarn ... --help` lists is offered, nothing else, and the values of a few
# options, the entry and level names and the entry types of an archive are completed.
#   tests/install/completion.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$(cd "$1" && pwd)"
source "$2/packaging/kelvarn.bash"
export PATH="$build:$PATH"
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# The completions of the last word of the command line given.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kelvarn
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
# What a help text lists: the commands under "Commands:" and the long options.
# (A wrapped description goes on under its column, on lines that name nothing.)
help_commands() { sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && /^  [^ ]/ {print $1}'; }
help_options() { grep -oE '^  (-[a-zA-Z],)?--[a-z-]+' | sed 's/.*--/--/'; }

check_path() {
    local help want got
    help="$(kelvarn "$@" --help)"
    want="$( (help_commands <<<"$help"; help_options <<<"$help") | sort | tr '\n' ' ')"
    if [ $# -eq 0 ] || help_commands <<<"$help" | grep -q .; then
        got="$(complete_words kelvarn "$@" "")"  # a command comes next: commands and options
    else
        got="$(complete_words kelvarn "$@" "--")"
    fi
    [ "$got" = "$want" ] || fail "kelvarn $* : completion offers '$got', the tool has '$want'"
}

check_path
for command in $(kelvarn --help | help_commands); do
    check_path "$command"
    for sub in $(kelvarn "$command" --help | help_commands); do check_path "$command" "$sub"; done
done

expect() {
    local want=$1
    shift
    local got
    got="$(complete_words "$@")"
    [ "$got" = "$want" ] || fail "completing '$*': '$got', not '$want'"
}
cd "$build"
expect "level list " kelvarn l
expect "--zoom " kelvarn view demo.DAT --z
expect "1 2 3 4 " kelvarn view demo.DAT --zoom ""
expect "LEVEL1 LEVEL2 LEVEL3 " kelvarn view demo.DAT --level ""
expect "LEVEL1 LEVEL2 LEVEL3 " kelvarn render demo.DAT ""
expect "LEVEL1 LEVEL2 LEVEL3 " kelvarn inspect demo.DAT ""
expect "0 1 2 " kelvarn view demo.DAT --tiles ""
expect "LEVEL2 " kelvarn level demo.DAT --level LEVEL2
expect "interleaved planes " kelvarn planar encode x.png --layout ""
expect "default game " kelvarn pic x.pic --palette ""
expect "planar " kelvarn help pla
expect "demo.DAT " kelvarn info demo.D
expect "- " kelvarn extract demo.DAT --all -o -
# Entry names where NAME goes, of the types the command reads; then the types of the name.
expect "DEMOBG DEMOBONUS " kelvarn extract demo.DAT DEMOB
expect "0 1 2 6 7 " kelvarn extract demo.DAT LEVEL1 ""
expect "DEMOBG DEMOBONUS DEMOFG " kelvarn tileset demo.DAT ""
expect "3 " kelvarn import-tileset demo.DAT DEMOBG ""
expect "BIRD HERO ROBOT SLIME " kelvarn sprite demo.DAT ""
expect "HERO " kelvarn import-sprite demo.DAT H
expect "ROBOT " kelvarn sprite demo.DAT --index 0 R
expect "demo.DAT " kelvarn sprite demo.DAT ROBOT -o demo.D
expect " " kelvarn extract --all demo.DAT ""  # nothing: --all takes no NAME
[ "$failed" -eq 0 ] && echo "completion OK"
exit "$failed"
