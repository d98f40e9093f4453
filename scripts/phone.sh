#!/usr/bin/env bash
# Builds the game for the browser and serves the bundled demo to a phone on the same network:
# prints the https addresses to open on the phone (a self-signed certificate, which the phone asks
# once to trust; camera and location need a secure page). Ctrl-C stops it.
# Extra arguments go to `zandor serve` (--port N; --local to serve on this machine only, over http).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh
bash scripts/build-preset.sh release zandor >&2
bash scripts/web-build.sh zandor_web >&2
lan=(--lan)
args=()
for a in "$@"; do
    if [ "$a" = "--local" ]; then
        lan=()
    else
        args+=("$a")
    fi
done
exec build/release/zandor serve demo "${lan[@]}" "${args[@]}"
