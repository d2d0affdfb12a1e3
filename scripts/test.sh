#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the unit tests, fuzz targets for a
# bounded time and the sanitizer build (address + undefined), the web build (its unit
# tests under Node, the page in headless Chromium against the main build's tool and
# viewer), the Windows build with its tests under Wine, then the main build's tests, the
# real-window tests under Xvfb among them. CTest's summary line comes last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/deps.sh" --test

jobs="$(nproc)"

echo "== sanitizer build (clang, address + undefined, fuzz targets)"
BUILD_DIR="$root/build-sanitize" BUILD_TYPE=Debug CC=clang CXX=clang++ "$root/scripts/build.sh" \
    -DKELVARN_SANITIZE=ON -DKELVARN_FUZZ=ON -DKELVARN_DESKTOP=OFF -DKELVARN_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$jobs" -L 'unit|tool')
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$jobs" -L fuzz)

echo "== main build"
"$root/scripts/build.sh"

echo "== web build (Emscripten), its unit tests under Node and the page in headless Chromium"
"$root/scripts/build-web.sh"
(cd "$root/build-web" && ctest --output-on-failure -j "$jobs")

# The Windows build, its unit and tool tests under Wine, and the comparisons with the
# programs just built (on a private display of its own).
echo "== Windows build (MinGW-w64) and its tests under Wine"
"$root/scripts/test-windows.sh" "$root/build"

# A private X server for the OpenGL and real-window tests.
source "$root/scripts/private_display.bash"
start_private_display
trap 'kill $private_display_pid 2>/dev/null || true' EXIT
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0

cd "$root/build"
ctest --output-on-failure -j "$jobs"
