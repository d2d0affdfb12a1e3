#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need (--test: also
# those of the tests; --windows: those of the Windows build and its tests under Wine;
# --web: those of the web build and its browser test).
# Only missing packages are installed; as root directly, otherwise through sudo.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ clang pkg-config
    libsdl2-dev libgtk-3-dev libpng-dev libdeflate-dev zlib1g-dev libgl-dev
    nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libtinyxml2-dev
    libxtst-dev
)
# --test: what the tests need; --windows: the cross-compiler, Wine (which also runs the
# demo-archive builder during the build), zlib for MinGW, xz to unpack the tinyxml2
# sources that apt-get source fetches (scripts/fetch-tinyxml2.sh; libtinyxml2-dev, of
# the main list, gives their version), the zip packer and unpacker (the zip's test);
# --web: only what the web build and its browser test need. --test and --windows may be
# given together.
for option in "$@"; do
    case "$option" in
        --test)
            PACKAGES+=(xvfb xdotool x11-apps x11-utils imagemagick libgl1-mesa-dri xauth ncompress
                       gzip locales tiled dpkg-dev desktop-file-utils shared-mime-info man-db
                       librsvg2-bin pngcheck)
            ;;
        --windows)
            PACKAGES+=(g++-mingw-w64-x86-64 wine64 wine libgl1-mesa-dri googletest zip unzip
                       libz-mingw-w64-dev xz-utils)
            ;;
        --web)
            # Emscripten without its ports (they download), the stb headers for PNG,
            # GoogleTest's sources, Chromium for the browser test.
            PACKAGES=(cmake ninja-build emscripten libstb-dev googletest chromium)
            ;;
    esac
done

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
