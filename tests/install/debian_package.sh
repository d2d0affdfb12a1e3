#!/usr/bin/env bash
# `cpack -G DEB` of the build: a package whose dependencies dpkg-shlibdeps computed from
# the binaries (one for every shared library they link), with its Maintainer and its
# Description (a synopsis and a paragraph), holding the programs (stripped), their data,
# the desktop files, the man pages and the licence (/usr/share/doc/kelvarn/copyright)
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
    for library in libsdl2 libgtk-3-0 libgl1; do
        [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
    done
fi

maintainer="$(dpkg-deb -f "$deb" Maintainer)"
[ "$maintainer" = "Kelvarn level viewer authors <kelvarn-viewer@users.noreply.invalid>" ] ||
    fail "Maintainer: $maintainer"
# Description: the synopsis on the first line, then the paragraph, every line of it with
# one space in front; nothing of a CMake list (";") in it.
dpkg-deb -f "$deb" Description >"$work/description.txt"
synopsis="$(head -1 "$work/description.txt")"
[ "$synopsis" = "level viewer and command-line tool for the Kelvarn game's archives" ] ||
    fail "Description's synopsis: $synopsis"
tail -n +2 "$work/description.txt" >"$work/paragraph.txt"
[ "$(wc -l <"$work/paragraph.txt")" -ge 2 ] || fail "Description has no paragraph: $(cat "$work/description.txt")"
! grep -qvE '^ [^ ]' "$work/paragraph.txt" ||
    fail "Description: a line that does not start with one space: $(grep -vE '^ [^ ]' "$work/paragraph.txt" | head -1)"
! grep -q ';' "$work/description.txt" || fail "Description holds a ';': $(cat "$work/description.txt")"
! awk 'length > 80' "$work/description.txt" | grep -q . || fail "Description: a line over 80 characters"
for words in "kelvarn-viewer shows the levels" "The kelvarn command-line tool"; do
    tr -s ' \n' ' ' <"$work/paragraph.txt" | grep -qF "$words" ||
        fail "Description's paragraph lacks '$words': $(cat "$work/paragraph.txt")"
done
dpkg-deb -x "$deb" "$work/root"
# Every shared library that a packaged program or the viewer's dialog module links (its
# NEEDED entries, libtinyxml2's among the tool's, GTK's among the module's) comes from a
# package that Depends names.
depend_names=" $(sed -E 's/ \([^)]*\)//g; s/ *[,|] */ /g' <<<"$depends") "
for program in "$work"/root/usr/bin/* "$work"/root/usr/lib/kelvarn/*.so; do
    [ -e "$program" ] || continue
    ldd "$program" >"$work/ldd.txt" || fail "ldd $program"
    for name in $(LC_ALL=C readelf -d "$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]$/\1/p'); do
        path="$(awk -v n="$name" '$1 == n && $2 == "=>" { print $3 }' "$work/ldd.txt")"
        [[ $path == /* ]] || fail "$(basename "$program") links $name, which is not found"
        dir="$(dirname "$path")"
        owner=""
        for candidate in "$path" "/usr${dir#/usr}/$name" "${dir#/usr}/$name"; do
            owner="$(dpkg-query -S "$candidate" 2>/dev/null | head -1)" && [ -n "$owner" ] && break
        done
        [ -n "$owner" ] || fail "$(basename "$program") links $name ($path), which no package holds"
        package="${owner%%:*}"
        [[ $depend_names == *" $package "* ]] ||
            fail "$(basename "$program") links $name of $package, which Depends lacks: $depends"
    done
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents.txt"
for f in ./usr/bin/kelvarn ./usr/share/kelvarn/hexdigits.png ./usr/share/kelvarn/demo.DAT \
    ./usr/share/man/man1/kelvarn.1 ./usr/share/bash-completion/completions/kelvarn \
    ./usr/share/doc/kelvarn/copyright; do
    grep -qx "$f" "$work/contents.txt" || fail "the package lacks $f"
done
if [ -x "$build/kelvarn-viewer" ]; then
    for f in ./usr/bin/kelvarn-viewer ./usr/share/applications/kelvarn-viewer.desktop \
        ./usr/share/mime/packages/kelvarn-viewer.xml \
        ./usr/share/icons/hicolor/scalable/apps/kelvarn-viewer.svg \
        ./usr/lib/kelvarn/libkelvarn-gtk-dialogs.so; do
        grep -qx "$f" "$work/contents.txt" || fail "the package lacks $f"
    done
fi

check_stripped "$work"/root/usr/bin/*
check_copyright "$work/root/usr/share/doc/kelvarn/copyright"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$work/root/usr/bin/kelvarn" view "$work/root/usr/share/kelvarn/demo.DAT" --flags -o v.png \
    2>"$work/view.err" || fail "the packaged kelvarn: $(cat "$work/view.err")"
[ ! -s "$work/view.err" ] || fail "the packaged kelvarn warned: $(cat "$work/view.err")"
echo "Debian package OK: $(basename "$deb"), Depends: $depends"
