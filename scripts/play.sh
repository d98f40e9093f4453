#!/usr/bin/env bash
# Builds the game and plays the bundled demo quest headless. In a terminal the player types the
# commands at a prompt (look, help, click ..., show ..., wait ...); otherwise the demo's whole
# playthrough script runs and its transcript is printed.
# Extra arguments go to `zandor run` (for example --seed 7 or --verbose).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh
bash scripts/build-preset.sh release zandor >&2
quest=samples/hello
if [ -f demo/quest.json ]; then
    quest=demo
fi
if [ -t 0 ] && [ -t 1 ]; then
    exec build/release/zandor run "$quest" "$@"
fi
# The playthrough belongs to its quest: the sample's when the demo has none yet.
if [ ! -f "$quest/play.zqs" ]; then
    quest=samples/hello
fi
exec build/release/zandor run "$quest" --script "$quest/play.zqs" "$@"
