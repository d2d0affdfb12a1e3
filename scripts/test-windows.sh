#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh, which fetches tinyxml2's sources
# through apt once into the build folder) and runs their tests under Wine: the unit and
# tool tests cross-compiled (the import's among them), the tool against the Linux tool of
# LINUX_BUILD (every command, diff and import-* with the new archives they write
# included), and the viewer's real window, on a private X display. Stops the prefix's
# wineserver at the end.
#   scripts/test-windows.sh LINUX_BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux="$(cd "${1:?the Linux build folder}" && pwd)"
build="${WINDOWS_BUILD_DIR:-$root/build-windows}"

"$root/scripts/build-windows.sh" -DKELVARN_HOST_BUILD_DIR="$linux"

source "$root/scripts/private_display.bash"
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server="$(command -v wineserver)"
stop() {
    "$server" -k 2>/dev/null || true
    [ -n "${private_display_pid:-}" ] && kill "$private_display_pid" 2>/dev/null || true
}
trap stop EXIT
start_private_display
# A server of our own from the start, which no test's output reaches; then wineboot and
# a first start of the viewer (it prints its version and ends before opening a window),
# so that Wine's slow first start of a windowed program in this prefix (its display
# driver, the fonts) lies behind us before any test waits for a window.
"$server" -p </dev/null >/dev/null 2>&1 || true
timeout 120 "$root/scripts/wine-run.sh" wineboot </dev/null >/dev/null 2>&1 || true
timeout 120 "$root/scripts/wine-run.sh" "$build/kelvarn-viewer.exe" --version </dev/null >/dev/null 2>&1 || true

cd "$build"
ctest --output-on-failure -j "$(nproc)"
