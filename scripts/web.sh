#!/usr/bin/env bash
# Builds the game for browsers into build/web/: index.html, the page host
# (host.js), the wasm and its data (scene data, display-size pictures, a font
# subset holding only the glyphs the game's texts use, Ogg Opus sounds).
# build/web-test/ is the same page on a second link of the wasm that adds the
# browser tests' ways in (window.soothe, window.Module); the shipped page has none.
#
#   bash scripts/web.sh            build, then print (and check) the compressed sizes
#   bash scripts/web.sh --timing   ... and time the first frame in headless chromium
#   bash scripts/web.sh --serve    build, then serve it on http://localhost:8080/
#   SOOTHE_WEB_PORT=9000 bash scripts/web.sh --serve
#
# The art and sounds are the checkout's (build/assets, made by the host build's
# tools, 1x tier); the wasm is built with Debian's Emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${SOOTHE_JOBS:-4}
out=$root/build/web
test_out=$root/build/web-test
stage=$root/build/web-stage
serve=false timing=false
for a in "$@"; do
  case $a in
    --serve) serve=true ;;
    --timing) timing=true ;;
    *) echo "usage: bash scripts/web.sh [--timing] [--serve]" >&2; exit 2 ;;
  esac
done

command -v em++ >/dev/null || { echo "web.sh: em++ not found (Debian: apt-get install emscripten)" >&2; exit 1; }
# Debian's Emscripten runs its JavaScript tools with Node and Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
PY=/usr/bin/python3  # Debian's, which has fonttools (python3-fonttools)

echo "== host build: art and sounds"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target assets
assets=$root/build/assets

echo "== wasm"
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web-cmake -j "$jobs" --target soothe_web soothe_web_test

echo "== data"
rm -rf "$stage" "$out" "$test_out"
mkdir -p "$stage/game/assets" "$out/sounds"
cp -r data "$stage/game/data"
# The page shows pictures at display size, the 1x tier only, in 256-colour
# palettes (pngquant; kept in build/web-cache between runs). The first package
# holds the pictures of the way in (advice, menu, consent, splash, level
# selection, the press) and of the shared templates; every other toy's
# pictures come in a second package right after the first frame (the page
# holds touches until it is in).
command -v pngquant >/dev/null || { echo "web.sh: pngquant not found (Debian: apt-get install pngquant)" >&2; exit 1; }
cache=$root/build/web-cache
mkdir -p "$cache" "$stage/game/assets/sprites" "$stage/later/game/assets/sprites"
quantize() {  # SOURCE CACHED
  [ "$2" -nt "$1" ] && return 0
  pngquant --quality=50-92 --speed 3 --strip --skip-if-larger --force --output "$2.tmp" -- "$1" || cp "$1" "$2.tmp"
  mv "$2.tmp" "$2"
}
export -f quantize
find "$assets/sprites" -maxdepth 1 -name '*.png' -printf '%f\n' |
  xargs -P "$jobs" -I{} bash -c 'quantize "$0/{}" "$1/{}"' "$assets/sprites" "$cache"
"$PY" scripts/web_split.py first data "$assets/sprites" "$stage/first.txt"
for f in "$assets"/sprites/*; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  to=$stage/later/game/assets/sprites
  if grep -qxF "$name" "$stage/first.txt"; then to=$stage/game/assets/sprites; fi
  if [ "${name##*.}" = png ]; then cp "$cache/$name" "$to/"; else cp "$f" "$to/"; fi
done
# A way-in scene must not show a picture that comes only after the first frame.
"$PY" scripts/web_split.py check data "$stage/game/assets/sprites" "$stage/later/game/assets/sprites"

# Only the glyphs the game can show: every character of its data and texts.
font=${SOOTHE_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}
"$PY" - "$stage/glyphs.txt" data src <<'PY'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7f)} | set("…·—“”‘’，。！？：；、（）《》【】")
for top in sys.argv[2:]:
    for p in pathlib.Path(top).rglob("*"):
        if p.suffix in {".json", ".txt", ".cpp", ".h", ".csv"} and p.is_file():
            chars |= {c for c in p.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0x20}
pathlib.Path(sys.argv[1]).write_text("".join(sorted(chars)), encoding="utf-8")
PY
"$PY" -m fontTools.subset "$font" --font-number=0 --text-file="$stage/glyphs.txt" \
  --output-file="$stage/game/font.ttf" --layout-features='*' --no-hinting --desubroutinize

# Sounds ship as Ogg Opus; the page decodes them into the WAVs the game reads.
command -v opusenc >/dev/null || { echo "web.sh: opusenc not found (Debian: apt-get install opus-tools)" >&2; exit 1; }
# The music (a clip the game streams: over 1 MiB of samples) comes after the first frame.
first=() later=()
for wav in "$assets"/sounds/*.wav; do
  name=$(basename "$wav" .wav)
  opusenc --quiet --bitrate 48 --comp 10 "$wav" "$out/sounds/$name.opus"
  if [ "$(stat -c %s "$wav")" -gt $((1 << 20)) ]; then later+=("\"$name\""); else first+=("\"$name\""); fi
done
(IFS=,; echo "{\"first\": [${first[*]}], \"later\": [${later[*]}]}") >"$out/sounds/index.json"

"$PY" /usr/share/emscripten/tools/file_packager.py "$out/soothe.data" --preload "$stage/game@/game" \
  --js-output="$out/soothe-data.js" >/dev/null
"$PY" /usr/share/emscripten/tools/file_packager.py "$out/soothe-later.data" --preload "$stage/later/game@/game" \
  --js-output="$out/soothe-later.js" >/dev/null
(cd "$stage/later" && find game -type f -printf '"/%p"\n' | paste -sd, | sed 's/^/[/; s/$/]/') >"$out/soothe-later.json"
# The game's scripts take the page's module once as they start (loader.js),
# so no global holds it: each runs inside a function given the module.
wrap() {  # FROM TO [INSIDE...]
  local from=$1 to=$2
  shift 2
  { printf '(function (Module) {\n'; cat "$from" "$@"; printf '\n})(window.sootheTake());\n'; } >"$to.tmp"
  mv "$to.tmp" "$to"
}
web_cmake=build/web-cmake/src/platform/web
wrap "$out/soothe-data.js" "$out/soothe-data.js"
wrap "$out/soothe-later.js" "$out/soothe-later.js"
wrap "$web_cmake/soothe.js" "$out/soothe.js"
cp "$web_cmake/soothe.wasm" "$out/"
cp src/platform/web/page/* "$out/"
"$PY" scripts/web_links.py "$out/links.js"
# The app's icons and the favicon: the donut of the game's art on its backdrop.
for size in 32 192 512; do
  rsvg-convert -w $((size * 3 / 4)) -h $((size * 3 / 4)) -a --page-width $size --page-height $size \
    --left $((size / 8)) --top $((size / 8)) --background-color '#2b2340' art/item_donut.svg -o "$out/icon-$size.png"
done
# The test build: the same page and data, the wasm with the tests' ways in.
cp -r "$out" "$test_out"
wrap "$web_cmake/soothe-test.js" "$test_out/soothe.js" src/platform/web/page-test/hooks.js
cp "$web_cmake/soothe-test.wasm" "$test_out/soothe.wasm"
if grep -qE 'soothe_headless|window\.soothe\b|window\.Module' "$out"/*.js; then
  echo "web.sh: the shipped page holds a test hook" >&2
  exit 1
fi
# The service worker caches a build's files under a version of their contents.
for dir in "$out" "$test_out"; do
  "$PY" - "$dir" <<'PY'
import hashlib, json, pathlib, sys
out = pathlib.Path(sys.argv[1])
files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file() and p.name != "sw.js")
digest = hashlib.sha256()
for f in files:
    digest.update(f.encode() + b"\0" + (out / f).read_bytes())
sw = out / "sw.js"
text = sw.read_text(encoding="utf-8").replace("@VERSION@", digest.hexdigest()[:16])
sw.write_text(text.replace("@FILES@", json.dumps(["./"] + files)), encoding="utf-8")
PY
done

# A check, not a timing: the run fails when the first load is over its limit.
echo "== first load, compressed"
"$PY" scripts/web_size.py "$out" --later soothe-later

if $timing && [ -d tests/web/node_modules/playwright-core ] && command -v chromium >/dev/null; then
  echo "== first frame (headless chromium, landscape phone)"
  node tests/web/bench.mjs --first-frame --rounds 5 || echo "web.sh: first-frame measurement failed" >&2
fi

if $serve; then
  port=${SOOTHE_WEB_PORT:-8080}
  echo "== serving $out on http://localhost:$port/ (Ctrl-C stops)"
  exec "$PY" -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
