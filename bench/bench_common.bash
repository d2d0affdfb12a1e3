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

# Starts a private Xvfb server on the first free display from :$1 to :$2 and exports
# DISPLAY; its process id is left in xvfb_pid, for the caller's exit trap to end.
start_private_xvfb() {
    local n display=""
    for n in $(seq "$1" "$2"); do
        if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
    done
    [[ -n $display ]] || { echo "no free X display between :$1 and :$2" >&2; exit 1; }
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [[ -e /tmp/.X11-unix/X${display#:} ]] && break
        sleep 0.1
    done
    export DISPLAY=$display
}
