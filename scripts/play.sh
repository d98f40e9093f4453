#!/usr/bin/env bash
# Builds the game and plays the bundled demo quest. With a display (DISPLAY or WAYLAND_DISPLAY
# set) it opens the game's window; without one it plays in the terminal: at a prompt the player
# types the commands (look, help, click ..., show ..., wait ...); otherwise the demo's whole
# playthrough script runs and its transcript is printed.
# Extra arguments go to `zandor play` or `zandor run` (for example --seed 7).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh
# The game, and the modules this play needs: the window's and the network's with a display, the
# camera's for --camera, the network's for --online.
targets=(zandor)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    targets+=(zandor_module_window zandor_module_curl)
fi
for arg in "$@"; do
    case "$arg" in
        --camera | --camera=*) targets+=(zandor_module_vision) ;;
        --online) targets+=(zandor_module_curl) ;;
    esac
done
bash scripts/build-preset.sh release "${targets[@]}" >&2
quest=samples/hello
if [ -f demo/quest.json ]; then
    quest=demo
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    status=0
    build/release/zandor play "$quest" "$@" || status=$?
    # 3: no window could be opened after all; play in the terminal instead.
    if [ "$status" -ne 3 ]; then
        exit "$status"
    fi
    echo "No window could be opened; playing in the terminal." >&2
fi
if [ -t 0 ] && [ -t 1 ]; then
    exec build/release/zandor run "$quest" "$@"
fi
# The playthrough belongs to its quest: the sample's when the demo has none yet.
if [ ! -f "$quest/play.zqs" ]; then
    quest=samples/hello
fi
exec build/release/zandor run "$quest" --script "$quest/play.zqs" "$@"
