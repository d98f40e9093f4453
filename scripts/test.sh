#!/usr/bin/env bash
# Builds and runs every test twice over: warnings as errors (ci), then under the address and
# undefined-behaviour sanitizers (asan); then the fuzz targets, built with clang (fuzz), each for
# ZQ_FUZZ_SECONDS seconds (default 5); then the browser build (web) and its tests under Node and in
# headless Chromium. Ends non-zero when anything fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh || exit 1
jobs="$(bash scripts/jobs.sh)"

failed=()
for preset in ci asan fuzz; do
    echo "=== $preset: build"
    if ! bash scripts/build-preset.sh "$preset"; then
        failed+=("$preset build")
        continue
    fi
    echo "=== $preset: tests"
    if ! ctest --preset "$preset" -j "$jobs"; then
        failed+=("$preset tests")
    fi
done

# The browser build, a stage of its own: it installs emscripten and builds its libraries once.
# ZQ_WEB=0 leaves it out.
if [ "${ZQ_WEB:-1}" != 0 ]; then
    echo "=== web: build"
    if ! bash scripts/web-build.sh; then
        failed+=("web build")
    else
        echo "=== web: tests"
        if ! NODE_PATH=/usr/share/nodejs ctest --preset web -j "$jobs"; then
            failed+=("web tests")
        fi
        # The site in headless Chromium, served by the ci build's zandor (puppeteer-core from the
        # lockfile; it downloads no browser).
        echo "=== web: browser tests"
        if ! (cd tests/browser && { [ -d node_modules/puppeteer-core ] || npm ci --ignore-scripts --no-audit --no-fund; } &&
            ZQ_ZANDOR_EXE="$root/build/ci/zandor" node --test); then
            failed+=("web browser tests")
        fi
    fi
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "All builds and tests passed."
