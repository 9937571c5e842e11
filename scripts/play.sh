#!/usr/bin/env bash
# Builds only the game (no tests, no benchmarks) and plays it in a window.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play
exec ./build/play/soothe "$@"
