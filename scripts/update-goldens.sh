#!/usr/bin/env bash
# Renews the golden pictures of the demo's screens (tests/data/golden/*.png) from the current
# build, after a deliberate change of how the screens look. Look at the new pictures before
# committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-preset.sh dev
ZQ_UPDATE_GOLDEN=1 build/dev/tests/zandor_tests --gtest_filter='GoldenScreensTest.*'
git status --short tests/data/golden
