#!/usr/bin/env bash
# Runs a Windows program under Wine with the build's own quiet prefix: ctest's emulator
# and the build steps that run built programs (the demo archive) go through here.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
# WINEPREFIX defaults to wine-prefix/ beside the program; the first run creates it
# (scripts/build-windows.sh does that before anything runs in parallel).
set -euo pipefail
program="$1"
if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX="$(cd "$(dirname "$program")" && pwd)/wine-prefix"
fi
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64 || command -v wine)"
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server="$(command -v wineserver)"
# The prefix's server, started apart from our output (it would inherit the first
# program's, and ctest or ninja would wait for that pipe to close); it stays 10 seconds
# after its last program. A no-op when one runs already.
"$server" -p10 </dev/null >/dev/null 2>&1 || true
exec "$wine" "$@"
