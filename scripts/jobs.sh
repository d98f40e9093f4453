#!/usr/bin/env bash
# Usage: jobs.sh [PRESET]
# How many jobs to run at once: ZQ_JOBS when set, otherwise one per core, and at most 4 for the
# sanitizer presets (asan, fuzz), whose jobs take a lot of memory each, and for running tests
# ("tests"), some of which play in real time.
if [ -n "${ZQ_JOBS:-}" ]; then
    echo "$ZQ_JOBS"
    exit 0
fi
n="$(nproc 2>/dev/null || echo 2)"
case "${1:-}" in
    asan | fuzz | tests) [ "$n" -gt 4 ] && n=4 ;;
esac
echo "$n"
