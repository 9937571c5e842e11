#!/usr/bin/env bash
# The fuzz targets (the fuzz preset: clang, libFuzzer, ASan, UBSan; build/fuzz).
#
#   bash scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#       open-ended: fuzzes one target. New inputs go to build/fuzz/corpus/NAME
#       (seeded from tests/fuzz/corpus/NAME); a crash is written to
#       build/fuzz/crashes/NAME/ and the run exits non-zero: copy it to
#       tests/fuzz/regressions/NAME/ as a test case.
#   bash scripts/fuzz.sh --check [NAME...]
#       the test command's step, the same inputs every run: replays each
#       target's regressions, then runs it for a fixed number of executions
#       from a fixed seed over its seed corpus alone (nothing found is kept),
#       with the address layout fixed; every target at once, one per core.
#
# Every target has a seed corpus folder tests/fuzz/corpus/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mapfile -t targets < <(find tests/fuzz/corpus -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
declare -A dicts=([scene_loader]=scene [engine_frames]=scene [driver_script]=driver [sfx_recipe]=sfx [wav_read]=wav)
# Executions of --check, chosen for about 10 s each on one core; a target not
# listed gets the default.
declare -A check_runs=([driver_script]=1000 [scene_loader]=20000 [engine_frames]=12000 [prefs_roundtrip]=20000
                       [build_order]=20000 [wav_read]=50000 [sfx_recipe]=50000)
default_runs=10000
# Targets whose code compares values of the process (the prefs store names its
# temporary files by process id): libFuzzer would learn those compares and mutate
# differently each run, so --check runs them without compare tracing.
declare -A check_no_cmp=([prefs_roundtrip]=1)
seed=1
jobs=${SOOTHE_JOBS:-$(nproc 2>/dev/null || echo 2)}

usage() {
  echo "usage: bash scripts/fuzz.sh NAME SECONDS [libFuzzer options]" >&2
  echo "       bash scripts/fuzz.sh --check [NAME...]" >&2
  echo "targets: ${targets[*]}" >&2
  exit 2
}
is_target() { [[ " ${targets[*]} " == *" $1 "* ]]; }

build() {  # TARGET...
  [ -n "${SOOTHE_FUZZ_NO_BUILD:-}" ] && return 0
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target "${@/#/fuzz_}"
}

# libFuzzer options both modes share.
options() {  # NAME
  opts=(-timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$1/")
  if [ -n "${dicts[$1]:-}" ]; then opts+=(-dict="tests/fuzz/${dicts[$1]}.dict"); fi
  mkdir -p "build/fuzz/crashes/$1"
}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target of --check; its log in build/fuzz/logs/NAME.log.
check_one() {  # NAME
  local name=$1 bin=build/fuzz/fuzz/fuzz_$1 log=build/fuzz/logs/$1.log runs=${check_runs[$1]:-$default_runs}
  options "$name"
  # The scratch folder and the empty corpus it writes to have the same paths every
  # run (on a RAM disk where there is one: the prefs store syncs every save).
  local tmp=/dev/shm
  [ -d "$tmp" ] && [ -w "$tmp" ] || tmp=${TMPDIR:-/tmp}
  local work
  work=$tmp/soothe-fuzz-$(printf '%s' "$root" | md5sum | cut -c1-12)/$name
  rm -rf "$work" && mkdir -p "$work/scratch" "$work/corpus"
  local pending=() repros=()
  mapfile -t pending < <(grep -v '^#' tests/fuzz/regressions/pending.txt 2>/dev/null || true)
  for f in tests/fuzz/regressions/"$name"/*; do
    [ -f "$f" ] || continue
    [[ " ${pending[*]} " == *" $name/$(basename "$f") "* ]] || repros+=("$f")
  done
  local start=$SECONDS status=0
  {
    if [ ${#repros[@]} -gt 0 ]; then SOOTHE_FUZZ_SCRATCH=$work/scratch $fixed "$bin" "${opts[@]}" "${repros[@]}"; fi &&
      SOOTHE_FUZZ_SCRATCH=$work/scratch $fixed "$bin" "${opts[@]}" ${check_no_cmp[$name]:+-use_cmp=0 -use_memmem=0} \
        -seed=$seed -runs="$runs" -reload=0 "$work/corpus" "tests/fuzz/corpus/$name"
  } >"$log" 2>&1 || status=$?
  rm -rf "$work"
  if [ $status -ne 0 ]; then
    echo "== fuzz $name FOUND A CRASH (inputs in build/fuzz/crashes/$name/, log $log):"
    tail -40 "$log"
    return 1
  fi
  local done_line executed
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | sed -E 's/^#[0-9]+[[:space:]]+DONE[[:space:]]+//; s/ exec\/s:.*//')
  executed=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' "$log" | tail -1)
  echo "== fuzz $name: $executed executions (seed $seed, ${#repros[@]} regressions), $done_line, $((SECONDS - start)) s"
}

if [ "${1:-}" = --check ]; then
  shift
  chosen=("$@")
  [ ${#chosen[@]} -gt 0 ] || chosen=("${targets[@]}")
  for t in "${chosen[@]}"; do is_target "$t" || usage; done
  build "${chosen[@]}"
  # The game's code may depend on where things are in memory (hash tables of
  # pointers); with the address layout fixed, a run repeats itself exactly.
  fixed="setarch -R"
  $fixed true 2>/dev/null || { fixed=""; echo "fuzz: setarch -R is refused here: coverage may differ run to run" >&2; }
  mkdir -p build/fuzz/logs
  failed=()
  declare -A pids=()
  for t in "${chosen[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    check_one "$t" >"build/fuzz/logs/$t.summary" 2>&1 &
    pids[$t]=$!
  done
  for t in "${chosen[@]}"; do
    wait "${pids[$t]}" || failed+=("$t")
    cat "build/fuzz/logs/$t.summary"
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "== fuzzing found crashes in: ${failed[*]}"
    exit 1
  fi
  exit 0
fi

if [ $# -lt 2 ] || ! is_target "$1" || ! [[ "$2" =~ ^[0-9]+$ ]]; then usage; fi
name=$1 seconds=$2
shift 2
build "$name"
corpus=build/fuzz/corpus/$name
mkdir -p "$corpus"
options "$name"
exec build/fuzz/fuzz/"fuzz_$name" "${opts[@]}" -max_total_time="$seconds" "$@" "$corpus" "tests/fuzz/corpus/$name"
