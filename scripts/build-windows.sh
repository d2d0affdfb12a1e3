#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 into build-windows/: kelvarn-viewer.exe
# and kelvarn.exe (statically linked, zlib and tinyxml2 included: they need no DLL beyond
# Windows' own; tinyxml2's sources come once through apt-get source into
# build-windows/tinyxml2/, see scripts/fetch-tinyxml2.sh), with hexdigits.png and
# demo.DAT beside them, and packs the four files with a README.txt and the licence
# (LICENSE.txt) into build-windows/kelvarn-windows-x86_64.zip. Wine runs the demo-archive
# builder during the build, in the build's own prefix (build-windows/wine-prefix).
#   scripts/build-windows.sh [CMAKE_CONFIGURE_ARGS...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WINDOWS_BUILD_DIR:-$root/build-windows}"
"$root/scripts/deps.sh" --windows

# The Wine prefix, made once before the build runs programs in it. wineboot returns
# before the prefix's set-up has finished; a program started meanwhile (a first window
# above all) can stall for a minute, so the set-up's own server is waited for.
mkdir -p "$build"
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine=/usr/lib/wine/wine64
    [ -x "$wine" ] || wine="$(command -v wine64)"
    server=/usr/lib/wine/wineserver
    [ -x "$server" ] || server="$(command -v wineserver)"
    (unset DISPLAY; "$wine" wineboot -i </dev/null >/dev/null 2>&1) || true
    timeout 300 "$server" -w || true
fi

# tinyxml2's sources, checked against their pinned checksum (the script stops otherwise);
# kept in the build folder, so a later build downloads nothing.
tinyxml2="$("$root/scripts/fetch-tinyxml2.sh" "$build/tinyxml2")"

extra=(-DKELVARN_TINYXML2_SOURCE="$tinyxml2")
[ -n "${CI:-}" ] && extra+=(-DKELVARN_WERROR=ON)
# -O2 (not Release's -O3, whose inlining of the standard library makes GCC 12 warn
# falsely); the programs stripped.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "${extra[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"

# Only Windows' own DLLs: a program that needs another would not start beside its data.
for exe in kelvarn-viewer.exe kelvarn.exe; do
    foreign="$(x86_64-w64-mingw32-objdump -p "$build/$exe" | awk '/DLL Name:/ { print $3 }' |
        grep -viE '^(kernel32|user32|gdi32|comdlg32|shell32|ole32|opengl32|windowscodecs|msvcrt|advapi32)\.dll$' || true)"
    [ -z "$foreign" ] || { echo "$exe needs DLLs Windows does not have: $foreign" >&2; exit 1; }
done

# The package: the programs, their data files, the README for Windows users and the
# licence (both CR LF).
package="$build/package"
rm -rf "$package" "$build/kelvarn-windows-x86_64.zip"
mkdir -p "$package"
cp "$build/kelvarn-viewer.exe" "$build/kelvarn.exe" "$build/hexdigits.png" "$build/demo.DAT" \
    "$package/"
mkdir -p "$package/tiled-extension"
cp "$build/tiled-extension/kelvarn.js" "$package/tiled-extension/"
sed 's/$/\r/' "$root/assets/windows/README.txt" >"$package/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$package/LICENSE.txt"
(cd "$package" && zip -q -X "$build/kelvarn-windows-x86_64.zip" \
    kelvarn-viewer.exe kelvarn.exe hexdigits.png demo.DAT tiled-extension/kelvarn.js README.txt \
    LICENSE.txt)
echo "built $build/kelvarn-windows-x86_64.zip"
