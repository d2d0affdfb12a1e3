# Sourced by the scripts that run Tiled (the extension's tests, its benchmark):
# private_tiled_home DIR gives Tiled a home and XDG folders of its own under DIR, runs it
# without a display, and installs the Kelvarn extension of the build folder $1 there.
private_tiled_home() {
    local dir=$1 build=$2
    export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share"
    export XDG_CACHE_HOME="$dir/home/.cache" XDG_STATE_HOME="$dir/home/.local/state"
    export XDG_RUNTIME_DIR="$dir/run" QT_QPA_PLATFORM=offscreen
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    "$build/kelvarn" tiled --install-extension
}
