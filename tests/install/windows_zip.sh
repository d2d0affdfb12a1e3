#!/usr/bin/env bash
# The Windows zip that scripts/build-windows.sh packs in WINDOWS_BUILD_DIR: the programs
# and data files of the build, the README and the licence (LICENSE.txt: LICENSE with
# CR LF line ends), nothing else.
#   tests/install/windows_zip.sh WINDOWS_BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zip="$build/kelvarn-windows-x86_64.zip"
[ -f "$zip" ] || fail "no $zip (scripts/build-windows.sh packs it)"

[ "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" = \
    "LICENSE.txt README.txt demo.DAT hexdigits.png kelvarn-viewer.exe kelvarn.exe tiled-extension/kelvarn.js " ] ||
    fail "the zip holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"
unzip -q "$zip" -d "$work/zip"
for file in kelvarn-viewer.exe kelvarn.exe hexdigits.png demo.DAT tiled-extension/kelvarn.js; do
    cmp -s "$work/zip/$file" "$build/$file" || fail "$file in the zip is not the build's"
done
for text in LICENSE.txt README.txt; do
    ! grep -qv $'\r$' "$work/zip/$text" || fail "$text has a line without CR LF"
done
tr -d '\r' <"$work/zip/LICENSE.txt" | cmp -s - "$source_dir/LICENSE" || fail "LICENSE.txt is not LICENSE"
grep -q 'LICENSE.txt' "$work/zip/README.txt" || fail "README.txt does not point to LICENSE.txt"
echo "Windows zip OK"
