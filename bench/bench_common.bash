# Shared checks of the comparison scripts: the programs they run from the build folder,
# and Tiled's tmxrasterizer (Debian package tiled), installed when it is missing.
# Sourced by bench/compare-*.sh.

# Ends the script with a message unless every program named is built in the folder.
require_built() {
    local build=$1 program
    shift
    for program in "$@"; do
        [[ -x "$build/$program" ]] || { echo "missing $build/$program (build it first)" >&2; exit 1; }
    done
}

# Installs the tiled package when tmxrasterizer is missing, and runs Qt without a display.
require_tmxrasterizer() {
    if ! command -v tmxrasterizer >/dev/null; then
        echo "installing tmxrasterizer (package tiled)..." >&2
        local sudo_cmd=()
        [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
        "${sudo_cmd[@]}" apt-get install -y --no-install-recommends tiled >&2
    fi
    export QT_QPA_PLATFORM=offscreen
}
