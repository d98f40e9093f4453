#!/usr/bin/env bash
# The window's cost on a screen that stands still: plays the demo in a window on a virtual X
# display and measures the CPU time the game uses over a stretch of real time, as a share of one
# core, on two screens:
#   still     the resume offer (a quest saved at its first step, started again): nothing moves;
#             the goal is under 5 %
#   animated  the first introduction screen, whose "Нажмите «Далее»" line fades in and out: every
#             frame differs, so every frame is drawn
#
# Usage: bench/window_idle_cpu.sh ZANDOR [QUEST_DIR] [SECONDS]
#   (ZANDOR is build/release/zandor or build/ci/zandor; QUEST_DIR defaults to the demo.)
# Prints a line a screen: "still: N.N % of a core over S s; window: F frames drawn, U unchanged
# ones not drawn". Exits 1 when a window did not appear.
set -euo pipefail
zandor="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quest="${2:-$root/demo}"
seconds="${3:-10}"

source "$root/scripts/virtual-display.sh"
virtual_display 1280x1200

hz="$(getconf CLK_TCK)"
# measure NAME DATA_DIR: plays in a window on that data folder and measures from 4 s on (the
# loading screen hands over and the first panel has slid in and settled by then).
measure() {
    SDL_AUDIODRIVER=dummy "$zandor" play "$quest" --seconds $((seconds + 8)) --data-dir "$2" \
        >"$work/out" 2>&1 &
    game=$!
    xdotool search --sync --onlyvisible --pid "$game" >/dev/null 2>&1 ||
        { echo "no window appeared"; cat "$work/out"; exit 1; }
    sleep 4
    local before after start end
    before="$(awk '{ print $14 + $15 }' "/proc/$game/stat")"
    start="$(date +%s.%N)"
    sleep "$seconds"
    after="$(awk '{ print $14 + $15 }' "/proc/$game/stat")"
    end="$(date +%s.%N)"
    kill -TERM "$game" 2>/dev/null || true
    wait "$game" || true
    game=""
    awk -v n="$1" -v a="$after" -v b="$before" -v hz="$hz" -v s="$start" -v e="$end" \
        'BEGIN { printf "%s: %.1f %% of a core over %.1f s; ", n, 100 * (a - b) / hz / (e - s), e - s }'
    grep '^window:' "$work/out" || echo
}

# A save at the first step: the headless runner plays the introduction on the same data folder.
printf '%s\n' 'wait 3 frames' 'wait 1' 'click "/MainCanvas/InfoScreens/panel_Start Quest Screen/NextButton"' \
    'wait 1' 'click "/MainCanvas/InfoScreens/panel_How To Play/NextButton"' 'wait 1' \
    'click "/MainCanvas/InfoScreens/panel_Time And Goals/NextButton"' 'wait 1' 'expect pref Savedquest "Q1_Fountain"' \
    >"$work/save.zqs"
"$(dirname "$zandor")/zandor" run "$quest" --script "$work/save.zqs" --data-dir "$work/saved" >/dev/null
measure still "$work/saved"
measure animated "$work/fresh"
