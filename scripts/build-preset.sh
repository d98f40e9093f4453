#!/usr/bin/env bash
# Usage: build-preset.sh PRESET [TARGET...]
# Configures the preset's build folder when it has none yet or the presets changed since (changes
# to the CMake files re-configure by themselves during the build), then builds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="$1"
shift
cd "$root"
if [ ! -f "build/$preset/build.ninja" ] || [ CMakePresets.json -nt "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset"
fi
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build --preset "$preset" -j "$(bash scripts/jobs.sh "$preset")" "${targets[@]}"
