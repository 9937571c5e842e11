#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing
# (clang and its runtime only for the fuzz build; g++ builds the game).
# Usage: bash scripts/deps.sh [play]
set -euo pipefail

# The game itself: compiler, build tools, libraries, the font, the art tool.
GAME=(
  build-essential cmake ninja-build pkg-config python3
  nlohmann-json3-dev libstb-dev libsdl2-dev libfontconfig-dev fonts-wqy-microhei librsvg2-bin libspng-dev
  libegl-dev libgles-dev libegl1-mesa-dev libgl1-mesa-dri
)
# Tests, benchmarks (tweeny is a benchmark peer only) and the fuzz build.
TESTS=(clang-format libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libtweeny-dev clang libclang-rt-14-dev)
TESTS+=(openjdk-17-jdk-headless)  # the Android bridge's JVM tests (tests/android)
# The web build and its browser tests.
TESTS+=(emscripten pngquant opus-tools python3-fonttools python3-brotli chromium)

# "deps.sh play" installs only what the game needs; no argument, everything.
PACKAGES=("${GAME[@]}")
[ "${1:-}" = play ] || PACKAGES+=("${TESTS[@]}")

[ "${1:-}" = play ] || command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser tests' one npm package (playwright-core; it drives Debian's chromium).
web_tests() {
  local dir
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  [ "${1:-}" = play ] || [ -d "$dir/node_modules/playwright-core" ] || (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
}
if [ ${#missing[@]} -eq 0 ]; then
  web_tests "${1:-}"
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Please install these Debian packages (as root): apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq || true
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
web_tests "${1:-}"
