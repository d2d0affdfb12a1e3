#!/usr/bin/env bash
# The installed programs as a user meets them: `cmake --install --strip` into a temporary
# prefix, the programs stripped, the licence in share/doc/kelvarn/copyright, the installed
# kelvarn run from another folder on the installed demo archive (its flag
# digits found in PREFIX/share/kelvarn), the desktop entry, the MIME type, the icon and
# the man pages checked with the desktop's own tools.
#   tests/install/install_tree.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(tail -20 "$work/install.log")"
share="$prefix/share"
for f in bin/kelvarn share/kelvarn/hexdigits.png share/kelvarn/demo.DAT \
    share/kelvarn/tiled-extension/kelvarn.js share/man/man1/kelvarn.1 share/bash-completion/completions/kelvarn share/doc/kelvarn/copyright; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
if [ -x "$build/kelvarn-viewer" ]; then
    for f in bin/kelvarn-viewer share/applications/kelvarn-viewer.desktop \
        share/mime/packages/kelvarn-viewer.xml share/man/man1/kelvarn-viewer.1 \
        share/icons/hicolor/48x48/apps/kelvarn-viewer.png \
        share/icons/hicolor/256x256/apps/kelvarn-viewer.png \
        share/icons/hicolor/scalable/apps/kelvarn-viewer.svg lib/kelvarn/libkelvarn-gtk-dialogs.so; do
        [ -f "$prefix/$f" ] || fail "not installed: $f"
    done
    check_stripped "$prefix/lib/kelvarn/libkelvarn-gtk-dialogs.so"
fi
check_stripped "$prefix"/bin/*
check_copyright "$share/doc/kelvarn/copyright"
# Nothing but the programs goes to bin/: no tests, benchmarks or builders.
programs="kelvarn "
[ -x "$build/kelvarn-viewer" ] && programs="kelvarn kelvarn-viewer "
[ "$(ls "$prefix/bin" | sort | tr '\n' ' ')" = "$programs" ] || fail "bin/ holds $(ls "$prefix/bin")"

# The installed tool, from a folder that holds nothing of the project.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
kelvarn="$prefix/bin/kelvarn"
demo="$share/kelvarn/demo.DAT"
"$kelvarn" list "$demo" 0 >levels.txt || fail "installed kelvarn list"
"$build/kelvarn" list "$build/demo.DAT" 0 >expected.txt
cmp -s levels.txt expected.txt || fail "installed list differs: $(cat levels.txt)"
[ "$(cut -f4 levels.txt | tr '\n' ' ')" = "LEVEL1 LEVEL2 LEVEL3 " ] || fail "levels: $(cat levels.txt)"

"$kelvarn" view "$demo" --flags -o flags.png 2>flags.err || fail "installed kelvarn view --flags"
[ ! -s flags.err ] || fail "view --flags warned: $(cat flags.err)"
"$kelvarn" view "$demo" -o plain.png
(cd "$build" && ./kelvarn view demo.DAT --flags -o "$work/elsewhere/build-flags.png")
cmp -s flags.png build-flags.png || fail "the installed tool draws the flag overlay differently"
! cmp -s flags.png plain.png || fail "--flags drew no digits"
"$kelvarn" --version | grep -q '^kelvarn [0-9]' || fail "--version"
[ "$(ls)" = "$(printf 'build-flags.png\nexpected.txt\nflags.err\nflags.png\nlevels.txt\nplain.png')" ] ||
    fail "the tool wrote into the working folder: $(ls)"
# The installed tool hands out the installed Tiled extension.
"$kelvarn" tiled "$demo" -o "$work/project" >/dev/null || fail "installed kelvarn tiled"
cmp -s "$work/project/extensions/kelvarn.js" "$share/kelvarn/tiled-extension/kelvarn.js" ||
    fail "the project's extension is not the installed one"
grep -q "\"tool\": \"$kelvarn\"" "$work/project/levels/LEVEL1.kvlevel" ||
    fail "the project does not name the installed tool: $(cat "$work/project/levels/LEVEL1.kvlevel")"

# Man pages: no groff warnings, and a NAME line that whatis reads.
for page in "$share"/man/man1/*.1; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/page.err" ||
        fail "man -l $page"
    [ ! -s "$work/page.err" ] || fail "man -l $page: $(cat "$work/page.err")"
    name="$(basename "$page" .1)"
    lexgrog "$page" | grep -q "\"$name - " || fail "lexgrog $page: $(lexgrog "$page" || true)"
done
# Every command of the tool has its entry in kelvarn(1).
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/kelvarn.1" >"$work/kelvarn.txt"
for command in $("$kelvarn" --help | sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && /^  [^ ]/ {print $1}'); do
    grep -q "^       $command\b" "$work/kelvarn.txt" || fail "kelvarn(1) has no entry for $command"
done

[ -x "$prefix/bin/kelvarn-viewer" ] || exit 0
[ "$("$prefix/bin/kelvarn-viewer" --version)" = "kelvarn-viewer $("$kelvarn" --version | cut -d' ' -f2)" ] ||
    fail "installed kelvarn-viewer --version"
# The installed viewer links no GTK and finds its dialog module in ../lib/kelvarn: without
# a display it asks for a file through the module, which notes that there is no display.
! grep -q 'NEEDED.*libgtk' <<<"$(readelf -d "$prefix/bin/kelvarn-viewer")" || fail "kelvarn-viewer links GTK"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$prefix/bin/kelvarn-viewer" none.DAT \
    2>"$work/viewer.err" || status=$?
[ "$status" -eq 0 ] || fail "installed kelvarn-viewer none.DAT: status $status"
grep -q "^Open DAT File: no display to show the file requester on$" "$work/viewer.err" ||
    fail "the installed viewer's requester: $(cat "$work/viewer.err")"
! grep -q "cannot load the dialogs" "$work/viewer.err" || fail "$(cat "$work/viewer.err")"

# The desktop entry: no errors or warnings (hints are advice).
desktop-file-validate "$share/applications/kelvarn-viewer.desktop" >"$work/desktop.txt" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop.txt")"
! grep -E 'error|warning' "$work/desktop.txt" || fail "desktop entry: $(cat "$work/desktop.txt")"
grep -q '^MimeType=application/x-kelvarn-dat;$' "$share/applications/kelvarn-viewer.desktop" ||
    fail "the desktop entry does not open DAT archives"

# The MIME type: update-mime-database reads the XML and maps *.DAT to it.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" >/dev/null 2>"$work/mime.err" || fail "update-mime-database"
! grep -iE 'error|warning' "$work/mime.err" || fail "MIME XML: $(cat "$work/mime.err")"
grep -q ':application/x-kelvarn-dat:\*\.dat$' "$work/mime/globs2" || fail "no *.dat glob"

# The icon: the PNGs have their sizes, and the SVG draws the same picture as the PNG.
for size in 48 256; do
    [ "$(identify -format '%wx%h' "$share/icons/hicolor/${size}x${size}/apps/kelvarn-viewer.png")" = "${size}x${size}" ] ||
        fail "the ${size}-pixel icon has the wrong size"
done
rsvg-convert -w 256 -h 256 "$share/icons/hicolor/scalable/apps/kelvarn-viewer.svg" -o "$work/svg.png" ||
    fail "rsvg-convert cannot draw the SVG icon"
different="$(compare -metric AE -fuzz 25% "$work/svg.png" \
    "$share/icons/hicolor/256x256/apps/kelvarn-viewer.png" null: 2>&1 || true)"
[ "${different%%.*}" -lt 400 ] 2>/dev/null || fail "the SVG and PNG icons differ in $different pixels"
echo "install tree OK"
