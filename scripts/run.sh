#!/usr/bin/env bash
# Builds the viewer, the tool and the demo archive (not the tests and benchmarks) and
# starts the viewer: on the archive given, or on the bundled demo archive.
#   scripts/run.sh [ARCHIVE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
BUILD_TARGETS="kelvarn-viewer kelvarn demo_archive" "$root/scripts/build.sh"
archive="${1:-$root/build/demo.DAT}"
if [ -x "$root/build/kelvarn-viewer" ]; then
    exec "$root/build/kelvarn-viewer" "$archive"
fi
"$root/build/kelvarn" --help
[ -f "$archive" ] && "$root/build/kelvarn" list "$archive"
