#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target soothe_bench
./build/release/bench/soothe_bench --benchmark_min_time=0.5 "$@"
