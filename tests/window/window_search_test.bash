#!/usr/bin/env bash
# The window searches of the real-window tests (window_helpers.bash, window_steps.bash)
# against an xdotool of this test's own that answers from a script: looks cut short by
# X errors (BadWindow, as when a window goes while xdotool walks the window tree), found
# windows gone before their name is read, focus refused (BadMatch). find_window goes on
# until its deadline and then fails naming the limit, the time it looked and the X error;
# a look cut short is neither a box open nor a box closed; close_box finds the box anew
# when focusing it fails. Needs no X display.
#   tests/window/window_search_test.bash
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/window_steps.bash"
start_work_folder

# The stand-in: `search` answers with the next line of $FAKE_X/search ("error": an X
# error, "none": no window, "ids ID...": those windows; the last line for every later
# call), `getwindowname ID` with $FAKE_X/names/ID (none there: the window is gone),
# `windowfocus` with the next line of $FAKE_X/focus ("ok", else BadMatch). Every call
# goes into $FAKE_X/calls.
mkdir "$work/bin"
cat >"$work/bin/xdotool" <<'FAKE'
#!/usr/bin/env bash
x="$FAKE_X"
echo "$*" >>"$x/calls"
next() {
    local n total
    n=$(($(cat "$x/$1.n" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$x/$1.n"
    total=$(wc -l <"$x/$1")
    ((n <= total)) || n=$total
    sed -n "${n}p" "$x/$1"
}
x_error() {
    printf 'X Error of failed request:  %s\n  Major opcode of failed request:  %s\n' "$1" "$2" >&2
    exit 1
}
case "$1" in
search)
    line="$(next search)"
    case "$line" in
    error) x_error 'BadWindow (invalid Window parameter)' '20 (X_GetProperty)' ;;
    none) exit 1 ;;
    *) printf '%s\n' ${line#ids } ;;
    esac
    ;;
getwindowname)
    [ -f "$x/names/$2" ] || x_error 'BadWindow (invalid Window parameter)' '20 (X_GetProperty)'
    cat "$x/names/$2"
    ;;
windowfocus)
    [ "$(next focus)" = ok ] || x_error 'BadMatch (invalid parameter attributes)' '42 (X_SetInputFocus)'
    ;;
key | keydown | keyup) ;;
*)
    echo "fake xdotool: $*" >&2
    exit 2
    ;;
esac
FAKE
chmod +x "$work/bin/xdotool"
export PATH="$work/bin:$PATH"

# A new script for the stand-in: the search answers (separated by ";"), the windows that
# exist as ID=NAME (separated by ";"), the focus answers (";").
#   scene SEARCHES [NAMES] [FOCUSES]
scene() {
    export FAKE_X="$work/x$((++scenes))"
    mkdir -p "$FAKE_X/names"
    tr ';' '\n' <<<"$1" >"$FAKE_X/search"
    tr ';' '\n' <<<"${3:-ok}" >"$FAKE_X/focus"
    local pair
    IFS=';' read -ra pairs <<<"${2:-}"
    for pair in "${pairs[@]}"; do printf '%s\n' "${pair#*=}" >"$FAKE_X/names/${pair%%=*}"; done
    : >"$FAKE_X/calls"
}
scenes=0
viewer='Kelvarn Level Viewer v1.0 - demo.DAT - LEVEL1'

# find_window finds the window through looks cut short and windows gone before their
# name is read: SEARCHES | NAMES | the id it must find.
while IFS='|' read -r searches names expected <&3; do
    scene "$searches" "$names"
    wid=""
    find_window wid 20 '^Kelvarn Level Viewer' "no viewer window"
    [ "$wid" = "$expected" ] || fail "searches \"$searches\": found \"$wid\", not $expected"
    [ "$window_name" = "$viewer" ] || fail "searches \"$searches\": the name read is \"$window_name\""
done 3<<TABLE
ids 5|5=$viewer|5
error;error;error;ids 5|5=$viewer|5
none;error;none;ids 5|5=$viewer|5
ids 7 5|5=$viewer|5
ids 7;error;ids 7 5|5=$viewer|5
TABLE
cat "$work"/x*/calls | grep -q -- '^search --sync' && fail "a search used --sync"

# Without the window, find_window fails once its deadline has passed, with the limit, the
# time it looked (at least the limit) and the last X error if there was one:
# SEARCHES | NAMES | what the message has after "no viewer window within 1 s (looked for T s".
while IFS='|' read -r searches names rest <&3; do
    scene "$searches" "$names"
    status=0
    (find_window wid 1 '^Kelvarn Level Viewer' "no viewer window") 2>"$work/err" || status=$?
    [ "$status" -ne 0 ] || fail "searches \"$searches\": found a window"
    message="$(cat "$work/err")"
    [[ $message =~ ^"FAIL: no viewer window within 1 s (looked for "([0-9]+\.[0-9])" s"(.*)$ ]] ||
        fail "searches \"$searches\": $message"
    [ "${BASH_REMATCH[2]}" = "$rest" ] || fail "searches \"$searches\": $message"
    seconds="${BASH_REMATCH[1]}"
    ((${seconds%.*} >= 1)) || fail "searches \"$searches\": gave up after $seconds s"
done 3<<'TABLE'
none||)
error||; the last X error: X Error of failed request:  BadWindow (invalid Window parameter))
error;none||; the last X error: X Error of failed request:  BadWindow (invalid Window parameter))
ids 7||; the last X error: getwindowname 7: X Error of failed request:  BadWindow (invalid Window parameter))
TABLE

# The boxes beside the viewer's window 5: SEARCH | box_open | box_closed | the box found.
wid=5
while IFS='|' read -r search open closed expected <&3; do
    scene "$search"
    box=""
    got_open=no got_closed=no
    box_open && got_open=yes
    box_closed && got_closed=yes
    [ "$got_open $got_closed" = "$open $closed" ] ||
        fail "look \"$search\": box_open $got_open, box_closed $got_closed"
    [ "$box" = "$expected" ] || fail "look \"$search\": box \"$box\", not \"$expected\""
done 3<<'TABLE'
ids 5|no|yes|
ids 5 8|yes|no|8
ids 8 5|yes|no|8
error|no|no|
none|no|yes|
TABLE

# The window 5 counts as shown only after a look that completes with it.
for search in error "ids 8"; do
    scene "$search"
    viewer_window_shown && fail "look \"$search\": the viewer's window counts as shown"
done
scene "error;ids 8 5"
wait_until 5 viewer_window_shown || fail "the viewer's window is not found after a look cut short"

# close_box: the box 8 goes before it takes the focus; the box 9 is found anew, focused
# and gets the Return; the next look shows only the viewer's window.
scene "ids 5 8;ids 5 9;ids 5" "" "error;ok"
close_box
grep -q . "$FAKE_X/calls" || fail "close_box called no xdotool"
[ "$(grep -E '^(windowfocus|key )' "$FAKE_X/calls")" = "$(printf '%s\n' \
    'windowfocus --sync 8' 'windowfocus --sync 9' 'key Return')" ] ||
    fail "close_box: $(cat "$FAKE_X/calls")"

# focus_window tries again while the focus is refused, then fails naming the window and
# the error.
scene none "" "error;error;ok"
focus_window 5
scene none "" error
status=0
(focus_window 5 1) 2>"$work/err" || status=$?
[ "$status" -ne 0 ] || fail "focus_window took a focus refused for good"
grep -Eqx 'FAIL: window 5 takes no focus \(tried for [0-9]+\.[0-9] s: X Error of failed request:  BadMatch \(invalid parameter attributes\)\)' \
    "$work/err" || fail "focus_window: $(cat "$work/err")"

echo "window search test passed"
