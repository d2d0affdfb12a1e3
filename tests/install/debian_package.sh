#!/usr/bin/env bash
# `cpack -G DEB` of the build: a package whose dependencies dpkg-shlibdeps computed from
# the binaries, holding the programs, their data, the desktop files and the man pages
# under /usr; the tool unpacked from it runs on the demo archive it carries.
#   tests/install/debian_package.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(tail -20 "$work/cpack.log")"
deb="$(ls "$work"/out/*.deb)"
[ -f "$deb" ] || fail "no .deb made"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libpng16-16; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
if [ -x "$build/kelvarn-viewer" ]; then
    for library in libsdl2 libgtk-3-0; do
        [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
    done
fi

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents.txt"
for f in ./usr/bin/kelvarn ./usr/share/kelvarn/hexdigits.png ./usr/share/kelvarn/demo.DAT \
    ./usr/share/man/man1/kelvarn.1 ./usr/share/bash-completion/completions/kelvarn; do
    grep -qx "$f" "$work/contents.txt" || fail "the package lacks $f"
done
if [ -x "$build/kelvarn-viewer" ]; then
    for f in ./usr/bin/kelvarn-viewer ./usr/share/applications/kelvarn-viewer.desktop \
        ./usr/share/mime/packages/kelvarn-viewer.xml \
        ./usr/share/icons/hicolor/scalable/apps/kelvarn-viewer.svg; do
        grep -qx "$f" "$work/contents.txt" || fail "the package lacks $f"
    done
fi

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$work/root/usr/bin/kelvarn" view "$work/root/usr/share/kelvarn/demo.DAT" --flags -o v.png \
    2>"$work/view.err" || fail "the packaged kelvarn: $(cat "$work/view.err")"
[ ! -s "$work/view.err" ] || fail "the packaged kelvarn warned: $(cat "$work/view.err")"
echo "Debian package OK: $(basename "$deb"), Depends: $depends"
