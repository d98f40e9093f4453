#!/usr/bin/env bash
# The demo played in its window as a person plays it: on a virtual X display, with mouse clicks
# (xdotool) at the places where the buttons, fields and pictures are drawn and at the signs in the
# tray, and a screenshot at every step compared to a small golden picture (tests/window/goldens;
# ZQ_UPDATE_GOLDEN=1 writes them anew: look at them before committing; ZQ_WINDOW_SHOTS=DIR keeps
# the screenshots at full size).
#
# Where each control is drawn comes from the layout check of the same screens headless
# (zandor check --screens --positions): the window shows the phone's screen at half size at its top
# left, so a screen pixel (x, y) is the window pixel (x/2, y/2).
#
# The puzzle is read off the screen: the same check says where each tile of the board is drawn,
# and the same script's headless pictures (zandor check --screens-to) what each tile looks like.
#
# Usage: window_playthrough.sh ZANDOR QUEST_DIR WINDOW_BOARD   (skipped, status 77, without Xvfb)
set -euo pipefail
zandor="$1"
quest="$2"
reader="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
goldens="$here/goldens"

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed (package xvfb): skipped"
    exit 77
fi
for tool in xdotool import compare convert setxkbmap; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (packages xdotool, imagemagick, x11-xkb-utils)"; exit 1; }
done

source "$root/scripts/virtual-display.sh"
fail() {
    echo "FAIL: $*"
    echo "--- the game's output (last lines):"
    tail -n 40 "$work/out" 2>/dev/null || true
    exit 1
}

# Where the controls are: the playthrough's screens and the map screen's, headless.
"$zandor" check --screens "$quest" --script "$root/demo/play.zqs" --pictures "$work/layout" \
    --positions "$work/pos1" --screens-to "$work/shots" >/dev/null || fail "the layout check of demo/play.zqs did not pass"
"$zandor" check --screens "$quest" --script "$root/tests/e2e/demo-map.zqs" --pictures "$work/layout" \
    --positions "$work/pos2" >/dev/null || fail "the layout check of demo-map.zqs did not pass"
cat "$work/pos1" "$work/pos2" >"$work/positions"

virtual_display 1280x1200

# 768x960: the screen at half size at the top left, the tray of 13 signs beside it (228 pixels).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy "$zandor" play "$quest" \
    --window-size 768x960 --seconds 600 --data-dir "$work/data" >"$work/out" 2>&1 &
game=$!
wid="$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -n1 || true)"
[ -n "$wid" ] || fail "no window appeared"

# The drawn centre of a control (the place it was drawn most often), in window pixels.
centre() {
    awk -F'\t' -v p="$1" '$2 == p { k = $3 " " $4 " " $5 " " $6; n[k]++ } END {
        best = ""; for (k in n) if (best == "" || n[k] > n[best]) best = k
        if (best == "") exit 1
        split(best, v, " "); printf "%d %d\n", (v[1] + v[3] / 2) / 2, (v[2] + v[4] / 2) / 2 }' "$work/positions"
}
click() {
    local at
    at="$(centre "$1")" || fail "no drawn position for $1"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $at click 1
    sleep "${2:-1}"
}
# Waits (up to a minute) until the game has written TEXT.
await() {
    for _ in $(seq 600); do
        grep -qF "$1" "$work/out" && return 0
        sleep 0.1
    done
    fail "the game did not write \"$1\""
}
# Holds press for SECONDS at a control (the map's corner).
hold() {
    local at
    at="$(centre "$1")" || fail "no drawn position for $1"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $at mousedown 1
    sleep "$2"
    xdotool mouseup 1
    sleep 1
}
# A sign of the tray, by number: two columns of 96-pixel thumbnails, 108 apart across and 130 down,
# from (552, 25).
sign() {
    local i=$(($1 - 1))
    xdotool mousemove --window "$wid" $((540 + 12 + (i % 2) * 108 + 48)) $((25 + (i / 2) * 130 + 48)) click 1
    sleep "${2:-1}"
}
step=0
# The window's screenshot, shrunk, against the step's golden picture. On a busy machine the game
# may be a little behind the clicks: the screen is looked at again for up to ten seconds until it
# shows what the golden one does.
shot() {
    step=$((step + 1))
    local name rmse=""
    name="$(printf '%02d-%s' "$step" "$1")"
    if [ "${ZQ_UPDATE_GOLDEN:-0}" != 1 ] && [ ! -f "$goldens/$name.png" ]; then
        fail "no golden picture $name.png (ZQ_UPDATE_GOLDEN=1 writes it)"
    fi
    for _ in $(seq 20); do
        import -window "$wid" "$work/$name.png"
        [ -z "${ZQ_WINDOW_SHOTS:-}" ] || { mkdir -p "$ZQ_WINDOW_SHOTS" && cp "$work/$name.png" "$ZQ_WINDOW_SHOTS/"; }
        convert "$work/$name.png" -resize 96x120\! "$work/$name-small.png"
        if [ "${ZQ_UPDATE_GOLDEN:-0}" = 1 ]; then
            cp "$work/$name-small.png" "$goldens/$name.png"
            return
        fi
        # compare ends non-zero when the pictures differ at all; the measure decides.
        rmse="$({ compare -metric RMSE "$work/$name-small.png" "$goldens/$name.png" null: 2>&1 || true; } |
            sed -n 's/.*(\(.*\)).*/\1/p')"
        awk -v e="$rmse" 'BEGIN { exit !(e < 0.06) }' && return
        sleep 0.5
    done
    fail "step $name looks different from its golden picture (RMSE $rmse)"
}

sleep 3
shot intro
click "/MainCanvas/InfoScreens/panel_Start Quest Screen/NextButton" 1.5
# Every introduction screen has its buttons where the first one has them.
next="/MainCanvas/InfoScreens/panel_Start Quest Screen/NextButton"
click "$next" 1.5
click "$next" 2.5
shot start-panel

# The map screen and back: the corner held for a second, then its back button.
hold /MapCanvas/MapSwitch 1.5
shot map
click /MapCanvas/GoogleMap/BackButton 1
shot map-back

close=/MainCanvas/StartQuestPanel/CloseButton
paging=/MainCanvas/AnswerQuestPanel/Paging
# Stop 1, the fountain: the sign held up, the question read, the cards paged, the right one chosen.
click "$close" 2.5
sign 1 5
shot question
click "$close" 2.5
click "$paging/NextButton" 0.6
click "$paging/NextButton" 0.6
click "$paging/NextButton" 1
shot card
click "$paging/SelectButton" 2.5
shot right-answer
# Stop 2, the fire tower: the first part of the key.
click "$close" 2.5
sign 3 2
shot artefact
click /MainCanvas/ContinueButton 2.5
shot goal
click "$close" 2.5
# A sign of another step held up: the tray says so.
sign 1 1.5
shot not-this-sign
# Stop 3, the tram loop: against the clock.
click "$close" 2.5
sign 4 5
click "$close" 2.5
click "$paging/NextButton" 0.6
click "$paging/NextButton" 1
click "$paging/SelectButton" 2.5
# Stop 4, the bridge.
click "$close" 2.5
sign 6 2
click /MainCanvas/ContinueButton 2.5
click "$close" 2.5
# Stop 5, the clock over the arch.
click "$close" 2.5
sign 7 5
click "$close" 2.5
click "$paging/PrevButton" 0.6
click "$paging/PrevButton" 0.6
click "$paging/PrevButton" 1
click "$paging/SelectButton" 2.5
# Stop 6, the museum: the key is whole.
click "$close" 2.5
sign 9 2
click /MainCanvas/ContinueButton 2.5
click "$close" 2.5
shot three-goals
# The field and the pictures lie on the sign's card.
{
    # Stop 7, the bell tower: the answer typed into the field over the sign.
    click "$close" 2.5
    sign 11 5
    click "$close" 2.5
    click "/sign_11/Q4_Bell(Clone)/Answer/AnswerField" 0.5
    # Typed as a keyboard does (XTEST, into the focused window) on a Russian layout, so that
    # every letter has a key of its own (xdotool's remapping of spare keys loses letters).
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    setxkbmap ru
    sleep 0.5
    xdotool type --delay 100 "Благовест"
    setxkbmap us
    sleep 0.5
    shot typed
    click "/sign_11/Q4_Bell(Clone)/Answer/SendButton" 2.5
    grep -q "Typed answer: Благовест" "$work/out" || fail "the typed answer was not sent"
    # Stop 8, the watchmaker's door: the bridge's picture tapped.
    click "$close" 2.5
    sign 12 5
    click "$close" 2.5
    shot pictures
    click "/sign_12/Q5_Keyhole(Clone)/Choice/Bridge" 2.5
    grep -q "Start quest timer\|Q6_Dial" "$work/out" || fail "the picture choice did not lead on"
    shot puzzle-start
}

# Stop 9, the dial: the sliding puzzle. A player waits for the board to stop shuffling, reads
# it, touches a tile, waits until it has moved, reads the board again, and so on until the step is
# done; window_board reads the board off the window's screenshot (each tile's look cut from the
# headless picture of the same screen) and says which tile to touch next.
click "$close" 2.5
sign 13 5
click "$close" 1
board="/sign_13/Q6_Dial(Clone)/Puzzle/PuzzleBoard(Clone)"
board_screen="$(awk -F'\t' -v p="$board tile " 'index($2, p) == 1 { print $1; exit }' "$work/pos1")"
[ -n "$board_screen" ] || fail "the layout check saw no tiles of $board"
board_picture="$work/shots/screen-$(printf '%04d' "$board_screen").png"
[ -f "$board_picture" ] || fail "no headless picture of screen $board_screen"
# Reads the board into $work/read; status 3 while it cannot be read (tiles on the move).
read_board() {
    import -window "$wid" "$work/board.png"
    local status=0
    "$reader" "$work/positions" "$board" "$board_screen" "$board_picture" "$work/board.png" 2 \
        >"$work/read" 2>&1 || status=$?
    [ "$status" -le 0 ] || [ "$status" -eq 3 ] || fail "window_board: $(cat "$work/read")"
    return "$status"
}
seen=""
taps=0
half=""
deadline=$((SECONDS + 240))
while ! grep -q "Puzzle Complete!" "$work/out"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the puzzle was not solved by $taps taps (last read: $(cat "$work/read"))"
    if ! read_board; then
        seen=""
        sleep 0.1
        continue
    fi
    # At rest when read the same twice, a moment apart.
    now="$(head -n1 "$work/read")"
    if [ "$now" != "$seen" ]; then
        seen="$now"
        sleep 0.3
        continue
    fi
    if grep -q '^solved' "$work/read"; then
        sleep 0.3
        continue
    fi
    [ -n "$half" ] || half=$(($(awk '$1 == "moves" { print $2 }' "$work/read") / 2))
    [ "$taps" -eq "$half" ] && shot puzzle-half
    # shellcheck disable=SC2046
    xdotool mousemove --window "$wid" $(awk '$1 == "next" { print $4, $5 }' "$work/read") click 1
    taps=$((taps + 1))
    # Until the touched tile has left its cell.
    for _ in $(seq 30); do
        if ! read_board || [ "$(head -n1 "$work/read")" != "$seen" ]; then
            break
        fi
        sleep 0.1
    done
    seen=""
done
echo "the puzzle solved by $taps taps"
# The next step's start panel.
sleep 2
shot puzzle-solved

# Stop 10, the town hall: the whole key, then the closing screens.
click "$close" 2.5
sign 10 1
await "Artefact find F_TownHall(Clone)"
sleep 2
shot final-artefact
click /MainCanvas/ContinueButton 2
shot end-quest
click "/MainCanvas/InfoScreens/panel_End Quest/NextButton" 2
shot credits
click /MainCanvas/InfoScreens/panel_Credits/NextButton 2
shot last-panel
# The last panel's button ends the game.
click /MainCanvas/LastPanel/CloseButton 0
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the last panel's close button did not end the game"

status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "ok: $step steps played by mouse, each as its golden picture shows"
