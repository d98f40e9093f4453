#!/usr/bin/env bash
# Builds and runs every test, as a sequence of named stages:
#   ci    warnings as errors: the tests, the playthroughs, the benchmarks built
#   asan  the same tests under the address and undefined-behaviour sanitizers
#   fuzz  the fuzz targets (clang, sanitizers), each for ZQ_FUZZ_SECONDS seconds (default 5)
#   web   the browser build (it installs emscripten and builds its C libraries once, cached
#         outside the clone): the unit tests under Node, the site in headless Chromium
# ZQ_STAGES="ci fuzz" runs only those. A new stage is a function stage_NAME and its name in
# the list below. Ends non-zero when anything fails, naming what.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh packages.txt packages-test.txt || exit 1
jobs="$(bash scripts/jobs.sh tests)"

failed=()

# The route editor's browser test drives chromium with puppeteer-core, from its own lockfile.
if command -v npm >/dev/null; then
    (cd authoring/web/test && npm ci --no-audit --no-fund --loglevel=error) || failed+=("npm ci (authoring/web/test)")
fi

# build_and_test PRESET [TARGET...]: builds the preset (those targets only, when named), then
# runs its tests.
build_and_test() {
    local preset="$1"
    shift
    echo "=== $preset: build"
    if ! bash scripts/build-preset.sh "$preset" "$@"; then
        failed+=("$preset build")
        return
    fi
    echo "=== $preset: tests"
    if ! ctest --preset "$preset" -j "$jobs"; then
        failed+=("$preset tests")
    fi
}

stage_ci() { build_and_test ci; }
stage_asan() { build_and_test asan; }
# Only the fuzz targets and what they link: the game and its tools are built by the stages above.
stage_fuzz() { build_and_test fuzz fuzzers; }
stage_web() {
    echo "=== web: build"
    if ! bash scripts/web-build.sh; then
        failed+=("web build")
        return
    fi
    echo "=== web: tests"
    if ! NODE_PATH=/usr/share/nodejs ctest --preset web -j "$jobs"; then
        failed+=("web tests")
    fi
    # The site in headless Chromium, served by the ci build's zandor (which stage ci built;
    # puppeteer-core from the lockfile, which downloads no browser). Three files at a time: each
    # mostly waits on the page's own time (walks, pauses), so on two cores this halves the stage.
    echo "=== web: browser tests"
    if ! bash scripts/build-preset.sh ci zandor ||
        ! (cd tests/browser && { [ -d node_modules/puppeteer-core ] || npm ci --ignore-scripts --no-audit --no-fund; } &&
            ZQ_ZANDOR_EXE="$root/build/ci/zandor" node --test --test-concurrency=3); then
        failed+=("web browser tests")
    fi
}

for stage in ${ZQ_STAGES:-ci asan fuzz web}; do
    start=$SECONDS
    "stage_$stage"
    echo "=== $stage: $((SECONDS - start)) s"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "All builds and tests passed."
