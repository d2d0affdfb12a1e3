# Shared parts of the benchmark scripts: the programs they run from the build folder,
# Tiled's tmxrasterizer (Debian package tiled, installed when it is missing), pngcheck
# (installed likewise), a private
# Xvfb server, and the viewer running on the demo archive. Sourced by bench/*.sh.
# find_window (the real-window tests' search that outlasts windows coming and going):
source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/window_helpers.bash"

# Ends the script with a message unless every program named is built in the folder.
require_built() {
    local build=$1 program
    shift
    for program in "$@"; do
        [[ -x "$build/$program" ]] || { echo "missing $build/$program (build it first)" >&2; exit 1; }
    done
}

# Installs Debian's package PACKAGE when the command COMMAND is missing.
require_command() {
    local command=$1 package=$2
    if ! command -v "$command" >/dev/null; then
        echo "installing $command (package $package)..." >&2
        local sudo_cmd=()
        [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
        "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$package" >&2
    fi
}

# Installs the tiled package when tmxrasterizer is missing, and runs Qt without a display.
require_tmxrasterizer() {
    require_command tmxrasterizer tiled
    export QT_QPA_PLATFORM=offscreen
}

# Installs the pngcheck package when pngcheck is missing.
require_pngcheck() {
    require_command pngcheck pngcheck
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

# Starts the viewer of build folder $1 on its demo archive, on the X display in DISPLAY or
# a private Xvfb, and waits for its window: the viewer's process id is left in viewer_pid,
# its window in wid. An exit trap ends the viewer and the private server.
start_demo_viewer() {
    local build=$1
    viewer="$build/kelvarn-viewer"
    [[ -x $viewer && -f $build/demo.DAT ]] || {
        echo "build the viewer and demo.DAT first ($build)" >&2
        exit 1
    }
    export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0
    xvfb_pid=""
    viewer_pid=""
    # A process already gone fails its kill, which must not end the shell under set -e.
    trap '[[ -z $viewer_pid ]] || kill "$viewer_pid" 2>/dev/null || true; [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true' EXIT
    [[ -n ${DISPLAY:-} ]] || start_private_xvfb 90 140
    "$viewer" "$build/demo.DAT" >/dev/null 2>&1 &
    viewer_pid=$!
    find_window wid 20 '^Kelvarn Level Viewer' "no viewer window"
}

# CPU ticks (user + system) of the viewer so far.
viewer_ticks() { awk '{ print $14 + $15 }' "/proc/$viewer_pid/stat"; }

# Esc, so that the viewer ends as a user ends it and closes its log; waits up to 5 s.
end_demo_viewer() {
    xdotool windowfocus --sync "$wid" key Escape
    for _ in $(seq 1 100); do
        kill -0 "$viewer_pid" 2>/dev/null || break
        sleep 0.05
    done
}
