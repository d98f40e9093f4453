#!/usr/bin/env bash
# Builds the game and plays the bundled quest headless, printing what the player sees.
# Extra arguments go to `zandor run` (for example --seed 7 or --verbose).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh
bash scripts/build-preset.sh release zandor >&2
quest=samples/hello
exec build/release/zandor run "$quest" --script "$quest/play.zqs" "$@"
