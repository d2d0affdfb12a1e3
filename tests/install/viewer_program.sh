#!/usr/bin/env bash
# The viewer program outside its build folder, run without a display (it ends before its
# window with status 1, after logging the archive it read): --help and --version, a
# refused command line, a relative archive path found from the user's folder or only
# beside the program, --level, and the
# log in the user's state folder when the program's folder is not writable or is an
# installed tree's bin/.
#   tests/install/viewer_program.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
headless() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$@"; }

# A copy of the program with its digits and its dialog module, as the build folder holds
# them.
install_copy() {
    mkdir -p "$1"
    cp "$build/kelvarn-viewer" "$build/hexdigits.png" "$build/libkelvarn-gtk-dialogs.so" "$1/"
}
mkdir "$work/user"
cp "$build/demo.DAT" "$work/user/here.DAT"
install_copy "$work/prog"
cp "$build/demo.DAT" "$work/prog/beside.DAT"
viewer="$work/prog/kelvarn-viewer"
cd "$work/user"

# --help and --version answer on standard output without a requester or a log.
for option in --help -h; do
    out="$(headless "$viewer" "$option" 2>"$work/err")" || fail "$option: status $?"
    [[ $out == "Usage: kelvarn-viewer [--level LEVEL] [ARCHIVE.DAT]"* ]] || fail "$option printed: $out"
    [ ! -s "$work/err" ] || fail "$option: $(cat "$work/err")"
done
for option in --version -V; do
    [ "$(headless "$viewer" "$option")" = "kelvarn-viewer $("$build/kelvarn" --version | cut -d' ' -f2)" ] ||
        fail "$option"
done
[ ! -e "$work/prog/log.txt" ] || fail "--help or --version wrote a log"

# An unknown option, or --level without its level, is refused with the usage on standard
# error and status 2, without a requester or a log.
for args in "--zoom 2 here.DAT" "-x" "here.DAT --level"; do
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    headless "$viewer" $args >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "$args: status $status"
    sed -n 2p "$work/err" | grep -qxF "Usage: kelvarn-viewer [--level LEVEL] [ARCHIVE.DAT]" ||
        fail "$args: standard error: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$args printed: $(cat "$work/out")"
done
[ ! -e "$work/prog/log.txt" ] || fail "a refused command line wrote a log"

# The archive line of the log the program's run left in its folder.
logged_archive() { sed -n 's/^reading level file entries from "\(.*\)"\.\.\. done\r$/\1/p' "$1"; }

status=0
headless "$viewer" here.DAT 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "here.DAT: status $status"
[ "$(logged_archive "$work/prog/log.txt")" = "$work/user/here.DAT" ] ||
    fail "a file in the user's folder is not taken from there: $(cat "$work/prog/log.txt")"

status=0
headless "$viewer" beside.DAT 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "beside.DAT: status $status"
[ "$(logged_archive "$work/prog/log.txt")" = "beside.DAT" ] ||
    fail "a file found only beside the program: $(cat "$work/prog/log.txt")"
grep -q $'^number of level files: 3\r$' "$work/prog/log.txt" || fail "beside.DAT was not read"

# --level, also after "--" ends the options: the level named is the one loaded.
status=0
headless "$viewer" --level level2 -- here.DAT 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "--level level2: status $status"
grep -q $'^loading level file LEVEL2\.\.\. done\r$' "$work/prog/log.txt" ||
    fail "--level level2 did not load LEVEL2: $(cat "$work/prog/log.txt")"

rm "$work/prog/log.txt"
headless "$viewer" none.DAT 2>"$work/err" || fail "none.DAT: status $?"
grep -q "Open DAT File" "$work/err" || fail "none.DAT did not ask for a file: $(cat "$work/err")"
! grep -q "cannot load the dialogs" "$work/err" || fail "the dialog module beside the program: $(cat "$work/err")"
[ ! -e "$work/prog/log.txt" ] || fail "none.DAT wrote a log"

# A program folder that is not writable: the log goes to $XDG_STATE_HOME/kelvarn, or
# ~/.local/state/kelvarn without it, and standard error says where. Root may write into
# any folder, so as root the program runs as nobody.
install_copy "$work/ro"
chmod 555 "$work/ro"
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
mkdir -m 777 "$work/state" "$work/home"
for place in xdg home; do
    if [ "$place" = xdg ]; then
        log="$work/state/kelvarn/log.txt"
        settings=(XDG_STATE_HOME="$work/state" HOME="$work/home")
    else
        log="$work/home/.local/state/kelvarn/log.txt"
        settings=(-u XDG_STATE_HOME HOME="$work/home")
    fi
    status=0
    headless env "${settings[@]}" "${as_user[@]}" "$work/ro/kelvarn-viewer" "$work/user/here.DAT" \
        2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "read-only folder ($place): status $status: $(cat "$work/err")"
    grep -qx "kelvarn-viewer: the log is written to $log" "$work/err" ||
        fail "read-only folder ($place): standard error does not name the log: $(cat "$work/err")"
    [ -f "$log" ] || fail "read-only folder ($place): no $log"
    [ "$(logged_archive "$log")" = "$work/user/here.DAT" ] || fail "$log: $(cat "$log")"
    grep -q $'^Closed: ' "$log" || fail "$log has no closing line"
    [ ! -e "$work/ro/log.txt" ] || fail "a log.txt in the read-only folder"
done
[ "$(stat -c %a "$work/state/kelvarn")" = 700 ] || fail "the state folder is not private"

# An installed tree (the program in bin/, its data in share/kelvarn) logs in the state
# folder even though its bin/ is writable; the copy beside its data (prog) does not.
mkdir -p "$work/tree/bin" "$work/tree/share/kelvarn"
cp "$build/kelvarn-viewer" "$work/tree/bin/"
cp "$build/hexdigits.png" "$work/tree/share/kelvarn/"
rm -rf "$work/state/kelvarn"
status=0
headless env XDG_STATE_HOME="$work/state" "$work/tree/bin/kelvarn-viewer" here.DAT 2>"$work/err" ||
    status=$?
[ "$status" -eq 1 ] || fail "installed tree: status $status: $(cat "$work/err")"
[ "$(logged_archive "$work/state/kelvarn/log.txt")" = "$work/user/here.DAT" ] ||
    fail "installed tree: no log of this run in the state folder"
[ ! -e "$work/tree/bin/log.txt" ] || fail "installed tree: a log.txt in its bin/"
rm -f "$work/prog/log.txt"
headless env XDG_STATE_HOME="$work/state" "$work/prog/kelvarn-viewer" here.DAT 2>/dev/null || true
[ -f "$work/prog/log.txt" ] || fail "a copy in a writable folder without share/kelvarn logs elsewhere"
echo "viewer program OK"
