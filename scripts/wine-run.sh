#!/usr/bin/env bash
# Runs a Windows program under Wine with the build's own quiet prefix: ctest's emulator
# and the build steps that run built programs (the demo archive) go through here.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
# WINEPREFIX defaults to wine-prefix/ beside the program; the first run creates it.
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
exec "$wine" "$@"
