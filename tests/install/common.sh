# Sourced by the install tests: the build folder from their first argument ($build), the
# source folder ($source_dir), a scratch folder removed at exit ($work, readable by every
# user), fail MESSAGE, and the checks that the packaging tests share (check_stripped,
# check_copyright).
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work="$(mktemp -d)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

# check_stripped PROGRAM...: no symbol table and no debugging sections.
check_stripped() {
    local program
    for program in "$@"; do
        [ -f "$program" ] || fail "no $program"
        # (The section list taken whole first: grep -q ends at its first match, and a
        # reader cut off there would fail the pipeline.)
        if grep -qE '\] \.(symtab|debug_[a-z_]+) ' <<<"$(readelf -S -W "$program")"; then
            fail "not stripped: $program ($(du -h "$program" | cut -f1))"
        fi
    done
}

# check_copyright FILE: the licence in Debian's machine-readable copyright format, with
# the copyright line and the text of LICENSE (one space before each line of the text,
# " ." for an empty line).
check_copyright() {
    local file=$1 licence="$source_dir/LICENSE"
    [ -f "$file" ] || fail "no copyright file $file"
    [ "$(head -1 "$file")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
        fail "$file does not start with the Format line: $(head -1 "$file")"
    local holders
    holders="$(sed -n 's/^Copyright (c) //p' "$licence")"
    [ -n "$holders" ] || fail "LICENSE has no copyright line"
    local field
    for field in "Files: *" "Copyright: $holders" "License: Expat"; do
        grep -qxF "$field" "$file" || fail "$file lacks the line '$field'"
    done
    # The License field's lines up to the end of its paragraph (the file's end).
    sed -n '/^License: Expat$/,$p' "$file" | tail -n +2 >"$work/licence-field.txt"
    ! grep -qv '^ ' "$work/licence-field.txt" ||
        fail "$file: a line of the licence text does not start with a space: $(grep -v '^ ' "$work/licence-field.txt" | head -1)"
    sed 's/^ //; s/^\.$//' "$work/licence-field.txt" >"$work/licence-text.txt"
    sed '1,/^Copyright (c) /d' "$licence" | sed '1{/^$/d}' >"$work/licence-expected.txt"
    cmp -s "$work/licence-text.txt" "$work/licence-expected.txt" ||
        fail "$file: the licence text differs from LICENSE: $(diff "$work/licence-expected.txt" "$work/licence-text.txt" | head -5)"
}
