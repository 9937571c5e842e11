#!/usr/bin/env bash
# Runs one fuzz target: bash scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
# Builds the fuzz preset (clang, libFuzzer, ASan, UBSan) first. New inputs go
# to build/fuzz/corpus/NAME (seeded from tests/fuzz/corpus/NAME); a crash is
# written to build/fuzz/crashes/NAME/ and the run exits non-zero: copy it to
# tests/fuzz/regressions/NAME/ as a test case.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(scene_loader engine_frames prefs_roundtrip driver_script build_order wav_read sfx_recipe text_tables)
if [ $# -lt 2 ] || ! [[ " ${targets[*]} " == *" $1 "* ]] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: bash scripts/fuzz.sh NAME SECONDS [libFuzzer options]" >&2
  echo "targets: ${targets[*]}" >&2
  exit 2
fi
name=$1 seconds=$2
shift 2
declare -A dicts=([scene_loader]=scene [engine_frames]=scene [driver_script]=driver [sfx_recipe]=sfx [wav_read]=wav)

if [ -z "${SOOTHE_FUZZ_NO_BUILD:-}" ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "${SOOTHE_JOBS:-4}" --target "fuzz_$name"
fi
corpus=build/fuzz/corpus/$name crashes=build/fuzz/crashes/$name
mkdir -p "$corpus" "$crashes"
opts=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
      -artifact_prefix="$crashes/")
[ -n "${dicts[$name]:-}" ] && opts+=(-dict="tests/fuzz/${dicts[$name]}.dict")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec build/fuzz/fuzz/"fuzz_$name" "${opts[@]}" "$@" "$corpus" "tests/fuzz/corpus/$name"
