#!/usr/bin/env bash
# Sets up, builds and runs every test.   scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$@"
builddir=build
[ "${1:-}" = "--sanitize" ] && builddir=build-asan
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$builddir" --output-on-failure -j "$(nproc)"
