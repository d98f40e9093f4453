# Sourced by the scripts that play the game in a window on a virtual X display (the window's
# tests, the idle benchmark). It makes a scratch folder $work, removed on exit together with the
# display and the game ($game, once started), and starts Xvfb: virtual_display WIDTHxHEIGHT sets
# DISPLAY, or ends the script with status 1 when Xvfb does not start. Xvfb picks a free display
# number itself and writes it to fd 3, so runs side by side never collide.
work="$(mktemp -d)"
xvfb=""
game=""
virtual_display_cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap virtual_display_cleanup EXIT

virtual_display() {
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"
        exit 1
    fi
    export DISPLAY=":$(head -n1 "$work/display")"
}
