#!/usr/bin/env bash
# Sets up, builds and starts the workbench from the program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --programs
if [ -x build/bin/Twinlex ]; then
  exec build/bin/Twinlex "$@"
fi
echo "The workbench is not built yet: every other deliverable is in build/bin/ (plainoru, tandal, libCullaro.so)."
