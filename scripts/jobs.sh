#!/usr/bin/env bash
# How many jobs to run at once: ZQ_JOBS when set, otherwise one per core and at most 4 (sanitizer
# builds take a lot of memory per job).
if [ -n "${ZQ_JOBS:-}" ]; then
    echo "$ZQ_JOBS"
    exit 0
fi
n="$(nproc 2>/dev/null || echo 2)"
[ "$n" -gt 4 ] && n=4
echo "$n"
