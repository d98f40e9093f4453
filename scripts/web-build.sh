#!/usr/bin/env bash
# Usage: web-build.sh [TARGET...]
# The browser build: installs what it needs (scripts/web-packages.txt), builds the C libraries from
# Debian's source packages once (scripts/web-libs.sh, cached outside the clone), then configures
# build/web with the web preset when it has none (or the libraries moved) and builds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh web-packages.txt
export NODE_PATH=/usr/share/nodejs
ZQ_WEB_PREFIX="$(ZQ_LIB_JOBS="${ZQ_LIB_JOBS:-$(bash scripts/jobs.sh)}" bash scripts/web-libs.sh --print-prefix)"
export ZQ_WEB_PREFIX
if [ ! -f build/web/build.ninja ] || [ CMakePresets.json -nt build/web/CMakeCache.txt ] ||
    ! grep -qxF "ZQ_WEB_PREFIX:UNINITIALIZED=$ZQ_WEB_PREFIX" build/web/CMakeCache.txt; then
    cmake --preset web
fi
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build --preset web -j "$(bash scripts/jobs.sh)" "${targets[@]}"
