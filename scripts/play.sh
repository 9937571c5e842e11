#!/usr/bin/env bash
# Builds the game and plays it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/soothe "$@"
