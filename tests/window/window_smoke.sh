#!/usr/bin/env bash
# Plays the demo in a window on a virtual X display: the first introduction screen is shown,
# a synthetic click on its "Далее" button changes the panel (and not the tray of signs), H
# shows the help over it, and the game ends cleanly when it is told to quit. Skipped (status
# 77) when Xvfb is not installed; no real display is used.
#
# Usage: window_smoke.sh ZANDOR QUEST_DIR
set -euo pipefail
zandor="$1"
quest="$2"

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed (package xvfb): skipped"
    exit 77
fi
for tool in xdotool import compare convert; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (packages xdotool, imagemagick)"; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-display.sh"

fail() {
    echo "FAIL: $*"
    echo "--- the game's output:"
    cat "$work/out" 2>/dev/null || true
    exit 1
}

virtual_display 1280x1200

# 768x960: the 1080x1920 screen at half size beside the 228 pixel tray of 13 signs. In a sanitizer build the
# leak check is off for this run only: the desktop libraries under SDL (its D-Bus connection) keep
# allocations to the end whose stacks cannot be told from ours; the unit tests of the window's
# parts run with it.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy "$zandor" play "$quest" --window-size 768x960 --seconds 120 --data-dir "$work/data" \
    >"$work/out" 2>&1 &
game=$!
wid="$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -n1 || true)"
[ -n "$wid" ] || fail "no window appeared"

shot() { import -window "$wid" "$work/$1.png"; }
# Pixels that differ between two shots in a region (WxH+X+Y of the window).
differ() {
    convert "$work/$1.png" -crop "$3" +repage "$work/$1-crop.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/$2-crop.png"
    compare -metric AE -fuzz 8% "$work/$1-crop.png" "$work/$2-crop.png" null: 2>&1 | cut -d' ' -f1 || true
}
screen=540x960+0+0
tray=228x960+540+0
# Takes shots into $2 until the screen differs from shot $1 in more than 100000 pixels, for up to
# ten seconds (a sanitizer build draws slowly); prints the last count.
until_changed() {
    local n=0
    for _ in $(seq 20); do
        sleep 0.5
        shot "$2"
        n="$(differ "$1" "$2" "$screen")"
        [ "$n" -gt 100000 ] && break
    done
    echo "$n"
}

# The first screen, once it is drawn and stands still (so that a change after the click is the
# click's).
spreadOf() { convert "$work/$1.png" -crop "$screen" -colorspace gray -format '%[fx:standard_deviation]' info:; }
shot first
for _ in $(seq 30); do
    sleep 0.5
    shot still
    if [ "$(differ first still "$screen")" -lt 1000 ] && awk -v s="$(spreadOf still)" 'BEGIN { exit !(s > 0.05) }'; then
        break
    fi
    cp "$work/still.png" "$work/first.png"
done
spread="$(spreadOf first)"
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the first screen is blank (spread $spread)"

# "Далее" lies at 620..1020 x 1730..1870 (from the top) of the screen: 410, 900 in the window.
xdotool mousemove --window "$wid" 410 900 click 1
changed="$(until_changed first next)"
[ "$changed" -gt 100000 ] || fail "the panel did not change after the click ($changed pixels differ)"
sleep 1.5 # the next screen slides in
shot next
[ "$(differ first next "$tray")" -eq 0 ] || fail "the tray changed after a click on the screen"

xdotool key --window "$wid" h
[ "$(until_changed next help)" -gt 100000 ] || fail "H showed no help"

# SDL turns SIGTERM into a quit request, as closing the window does.
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "ok: the panel changed ($changed pixels), the help showed, the game quit cleanly"
