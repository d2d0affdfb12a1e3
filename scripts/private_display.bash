# A private X server for the tests (sourced by test.sh and test-windows.sh):
# start_private_display starts Xvfb on the first free display from :90 on, exports
# DISPLAY and sets private_display_pid; the caller stops it.
# -noreset: by default the server resets whenever its last client leaves, and a test that
# connects during the reset finds no display. 1600 x 1200: room for a window of 1400 x 1000
# (the picture at twice its size with margins).
start_private_display() {
    local display="" n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "no free X display" >&2; return 1; }
    Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp -noreset >"/tmp/kelvarn-xvfb${display#:}.log" 2>&1 &
    private_display_pid=$!
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
    export DISPLAY="$display"
}
