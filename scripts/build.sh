#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder in BUILD_DIR): every
# target, or only those named in BUILD_TARGETS (e.g. "kelvarn kelvarn-viewer").
# Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
extra=()
[ -n "${CI:-}" ] && extra+=(-DKELVARN_WERROR=ON)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    "${extra[@]}" "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
