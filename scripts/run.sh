#!/usr/bin/env bash
# Builds the viewer, the tool, the demo archive and the rest of what installing takes (the
# target `installable`: the icons; not the tests and benchmarks), so that `cmake --install
# build` and `cpack` work afterwards, and starts the viewer: on the archive given, or on
# the bundled demo archive. tests/install/after_run.sh installs from a build folder that
# holds only what these targets build.
#   scripts/run.sh [ARCHIVE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
BUILD_TARGETS="kelvarn-viewer kelvarn demo_archive installable" "$root/scripts/build.sh"
archive="${1:-$root/build/demo.DAT}"
if [ -x "$root/build/kelvarn-viewer" ]; then
    exec "$root/build/kelvarn-viewer" "$archive"
fi
"$root/build/kelvarn" --help
[ -f "$archive" ] && "$root/build/kelvarn" list "$archive"
