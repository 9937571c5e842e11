#!/usr/bin/env bash
# Checks the formatting, builds from nothing and runs every test: the release build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build; with clang, each fuzz
# target for about 20 s (a crash fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "== format check"
find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
python3 tools/datafmt_test.py -q && python3 tools/datafmt.py --check data
echo "== include layers" && python3 scripts/check_layers.py

for preset in release asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
done

echo "== web build and browser tests"
bash scripts/web.sh
(cd tests/web && npm test)

fuzz_targets=(scene_loader engine_frames prefs_roundtrip driver_script build_order wav_read sfx_recipe text_tables)
if command -v clang++ >/dev/null 2>&1 && compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  echo "== fuzz build"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  mkdir -p build/fuzz/logs
  failed=()
  for t in "${fuzz_targets[@]}"; do
    log=build/fuzz/logs/$t.log
    if SOOTHE_FUZZ_NO_BUILD=1 bash scripts/fuzz.sh "$t" "${SOOTHE_FUZZ_SECONDS:-20}" >"$log" 2>&1; then
      echo "== fuzz $t: $(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -1)"
    else
      echo "== fuzz $t FOUND A CRASH (inputs in build/fuzz/crashes/$t/):"
      tail -40 "$log"
      failed+=("$t")
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "== fuzzing found crashes in: ${failed[*]}"
    exit 1
  fi
else
  echo "== fuzz step skipped: clang with libFuzzer (clang, libclang-rt-14-dev) is not installed"
fi
echo "== all tests passed"
