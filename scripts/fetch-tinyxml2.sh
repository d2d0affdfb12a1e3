#!/usr/bin/env bash
# Fetches the sources of tinyxml2, which the Windows build compiles into a static library
# (Debian packages the library for Linux only): Debian's own source tarball of version
# 9.0.0+dfsg, the version of the Linux build's libtinyxml2-dev, downloaded once into
# FOLDER (cached there), checked against the SHA-256 pinned below and unpacked there.
# Prints the folder of tinyxml2.cpp. A tarball whose checksum differs is removed and
# nothing is built from it.
#   scripts/fetch-tinyxml2.sh FOLDER
set -euo pipefail
folder="${1:?the folder to keep the sources in}"
tarball=tinyxml2_9.0.0+dfsg.orig.tar.xz
sha256=96510f47a5db537f70dff3e83dd71fd2180cbba4aa76c589a549467e7f34bc9b
unpacked="$folder/tinyxml2-9.0.0"

# The Debian mirror that apt uses (the first URI of a Debian archive in the apt sources,
# one-line or deb822 form), then deb.debian.org.
mirrors() {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
        2>/dev/null | sed -nE 's#^(deb(-src)?( \[[^]]*\])?|URIs:)[[:space:]]+([a-z]+://[^[:space:]]*/debian)/?([[:space:]].*)?$#\4#p' |
        head -1 || true
    echo http://deb.debian.org/debian
}

mkdir -p "$folder"
if [ ! -f "$folder/$tarball" ]; then
    for mirror in $(mirrors | awk '!seen[$0]++'); do
        url="$mirror/pool/main/t/tinyxml2/$tarball"
        echo "fetching $url" >&2
        if curl -fsSL --retry 3 -o "$folder/$tarball.part" "$url"; then
            mv "$folder/$tarball.part" "$folder/$tarball"
            break
        fi
        rm -f "$folder/$tarball.part"
        echo "cannot download $url" >&2
    done
    [ -f "$folder/$tarball" ] || exit 1
fi
if ! echo "$sha256  $folder/$tarball" | sha256sum -c --status; then
    rm -f "$folder/$tarball"
    rm -rf "$unpacked"
    echo "$tarball: its SHA-256 is not $sha256; the download was removed and nothing is built" \
        "from it" >&2
    exit 1
fi
if [ ! -f "$unpacked/tinyxml2.cpp" ]; then
    rm -rf "$unpacked"
    tar -xJf "$folder/$tarball" -C "$folder" tinyxml2-9.0.0/tinyxml2.cpp tinyxml2-9.0.0/tinyxml2.h \
        tinyxml2-9.0.0/LICENSE.txt
fi
echo "$unpacked"
