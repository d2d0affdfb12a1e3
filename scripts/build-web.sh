#!/usr/bin/env bash
# Builds the viewer's page with Debian's Emscripten into build-web/ (or WEB_BUILD_DIR):
# the static site in build-web/site/ (index.html, viewer.js, style.css, the module
# kelvarn-viewer.js + kelvarn-viewer.wasm, hexdigits.png, demo.DAT, LICENSE.txt, the icon
# kelvarn-viewer.svg; nothing is fetched from elsewhere at run time) with
# kelvarn-viewer.html, all of it in one file that opens from the disk, the unit tests as
# modules for Node, and the pinned npm modules of the browser test (npm ci). Extra
# arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WEB_BUILD_DIR:-$root/build-web}"
"$root/scripts/deps.sh" --web
if ! command -v npm >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm
fi

# Emscripten's own tools load Debian's JavaScript modules (acorn); a Node other than
# Debian's finds them only through NODE_PATH. Its output runs under Node 20 only without
# Node's experimental fetch.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
node="$(command -v node)"
extra=()
[ -n "${CI:-}" ] && extra+=(-DKELVARN_WERROR=ON)
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" \
    "${extra[@]}" "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
(cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
echo "The page is in $build/site (scripts/serve-web.sh serves it);"
echo "as one file that opens from the disk: $build/site/kelvarn-viewer.html"
