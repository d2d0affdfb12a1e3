#!/usr/bin/env bash
# Fetches the sources of tinyxml2, which the Windows build compiles into a static library
# (Debian packages the library for Linux only), through apt: `apt-get source
# --download-only` of Debian's tinyxml2 9.0.0+dfsg, the version of the Linux build's
# libtinyxml2-dev, from the archives of the system's own apt sources. apt runs on a
# private source list (deb-src lines made from those sources' URIs, suites, components
# and signed-by), state and cache in FOLDER/apt, so the system's package lists stay as
# they are. The orig tarball is kept in FOLDER (a later run downloads nothing), checked
# against the SHA-256 pinned below and unpacked there; one whose checksum differs is
# removed and nothing is built from it. Prints the folder of tinyxml2.cpp.
#   scripts/fetch-tinyxml2.sh FOLDER
set -euo pipefail
mkdir -p "${1:?the folder to keep the sources in}"
folder="$(cd "$1" && pwd)"
upstream=9.0.0+dfsg
tarball=tinyxml2_$upstream.orig.tar.xz
sha256=96510f47a5db537f70dff3e83dd71fd2180cbba4aa76c589a549467e7f34bc9b
unpacked="$folder/tinyxml2-9.0.0"
apt_dir="$folder/apt"

# One deb-src line for each URI and suite of the system's apt sources: the one-line form
# (sources.list, *.list) and the deb822 form (*.sources, without those of Enabled: no).
# A key given inside a deb822 stanza is written into KEYS/ for signed-by.
deb_src_lines() {
    local keys="$1" list parts
    eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
    local files=()
    for f in "$list" "$parts"*.list "$parts"*.sources; do
        [ -f "$f" ] && files+=("$f")
    done
    [ ${#files[@]} -gt 0 ] || return 0
    awk -v keys="$keys" '
        function emit(types, uris, suites, components, signed,   u, s, nu, ns, i, U, S) {
            if (types !~ /(^|[ \t])deb(-src)?([ \t]|$)/) return
            gsub(/[ \t]*,[ \t]*/, ",", signed)
            nu = split(uris, U)
            ns = split(suites, S)
            for (u = 1; u <= nu; u++)
                for (s = 1; s <= ns; s++)
                    print "deb-src " (signed == "" ? "" : "[signed-by=" signed "] ") U[u] " " \
                          S[s] (components == "" ? "" : " " components)
        }
        function flush(   signed, key, n, i, L, line) {
            if (("types" in st) && tolower(st["enabled"]) != "no") {
                signed = st["signed-by"]
                if (signed ~ /\n/) {
                    key = keys "/key" (++nkeys) ".asc"
                    n = split(signed, L, "\n")
                    for (i = 1; i <= n; i++) {
                        line = L[i]
                        sub(/^[ \t]/, "", line)
                        if (line == ".") line = ""
                        if (i > 1 || line != "") print line >key
                    }
                    close(key)
                    signed = key
                }
                emit(st["types"], st["uris"], st["suites"], st["components"], signed)
            }
            split("", st)
            field = ""
        }
        FNR == 1 { flush() }
        FILENAME !~ /\.sources$/ {
            sub(/#.*/, "")
            if ($1 != "deb" && $1 != "deb-src") next
            line = $0
            signed = ""
            if (match(line, /\[[^]]*\]/)) {
                n = split(substr(line, RSTART + 1, RLENGTH - 2), O)
                for (i = 1; i <= n; i++)
                    if (O[i] ~ /^signed-by=/) signed = substr(O[i], 11)
                line = substr(line, 1, RSTART - 1) " " substr(line, RSTART + RLENGTH)
            }
            n = split(line, F)
            components = ""
            for (i = 4; i <= n; i++) components = components (i > 4 ? " " : "") F[i]
            emit("deb", F[2], F[3], components, signed)
            next
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ {
            if (field == "signed-by") st[field] = st[field] "\n" $0
            else if (field != "") st[field] = st[field] " " $1
            next
        }
        {
            field = tolower(substr($0, 1, index($0, ":") - 1))
            value = substr($0, index($0, ":") + 1)
            gsub(/^[ \t]+|[ \t]+$/, "", value)
            st[field] = value
        }
        END { flush() }
    ' "${files[@]}" | awk '!seen[$0]++'
}

# Downloads the orig tarball into FOLDER: the Debian revision of libtinyxml2-dev where
# the archives have its sources, else their newest revision of 9.0.0+dfsg (every
# revision has the same orig tarball).
download() {
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" \
        "$apt_dir/sources.list.d" "$apt_dir/keys" "$apt_dir/download"
    deb_src_lines "$apt_dir/keys" >"$apt_dir/sources.list"
    [ -s "$apt_dir/sources.list" ] || { echo "no apt sources to fetch tinyxml2 from" >&2; exit 1; }
    # The private configuration, read after the system's: its own folders, and none of
    # the system's hooks that follow an update of the system's lists.
    cat >"$apt_dir/apt.conf" <<EOF
Dir::State "$apt_dir/state";
Dir::Cache "$apt_dir/cache";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
EOF
    local apt=(-q -c "$apt_dir/apt.conf")
    apt-get "${apt[@]}" update >&2 || echo "apt-get update reported errors" >&2

    local installed version="" v
    installed="$(dpkg-query -W -f='${Version}' libtinyxml2-dev 2>/dev/null || true)"
    for v in $(apt-cache "${apt[@]}" showsrc --only-source tinyxml2 2>/dev/null |
        awk -v want="$upstream-" '$1 == "Version:" && index($2, want) == 1 { print $2 }'); do
        if [ "$v" = "$installed" ]; then
            version="$v"
            break
        fi
        if [ -z "$version" ] || dpkg --compare-versions "$v" gt "$version"; then version="$v"; fi
    done
    [ -n "$version" ] || { echo "the apt sources offer no tinyxml2 $upstream-*" >&2; exit 1; }

    # As root, apt downloads as its own user, which must be able to write there.
    [ "$(id -u)" -ne 0 ] || ! id _apt >/dev/null 2>&1 || chown _apt "$apt_dir/download"
    (cd "$apt_dir/download" && apt-get "${apt[@]}" source --download-only "tinyxml2=$version" >&2)
    mv "$apt_dir/download/$tarball" "$folder/$tarball"
    rm -rf "$apt_dir"
}

[ -f "$folder/$tarball" ] || download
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
