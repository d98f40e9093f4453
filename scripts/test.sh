#!/usr/bin/env bash
# Builds and runs every test twice over: warnings as errors (ci), then under the address and
# undefined-behaviour sanitizers (asan); then the fuzz targets, built with clang (fuzz), each for
# ZQ_FUZZ_SECONDS seconds (default 5). Ends non-zero when anything fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh || exit 1
jobs="$(bash scripts/jobs.sh)"

failed=()
# The route editor's browser test drives chromium with puppeteer-core, from its own lockfile.
if command -v npm >/dev/null; then
    (cd authoring/web/test && npm ci --no-audit --no-fund --loglevel=error) || failed+=("npm ci (authoring/web/test)")
fi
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

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "All builds and tests passed."
