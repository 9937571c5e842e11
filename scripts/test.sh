#!/usr/bin/env bash
# Checks the formatting, builds and runs every test: the release build and the
# AddressSanitizer + UndefinedBehaviorSanitizer build (over one shared art build), the web
# build and its browser tests, then with clang every fuzz target for a fixed number of
# executions from a fixed seed (the same inputs every run; a crash fails the run).
# No benchmarks, no timings: the same result every run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS
step() { echo "== $1 ($((SECONDS - start)) s)"; }

step "format check"
find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
python3 tools/datafmt_test.py -q && python3 tools/datafmt.py --check data
python3 scripts/web_split_test.py -q  # the web build's package check, on its fixtures
echo "== include layers" && python3 scripts/check_layers.py

presets=(release asan)
for preset in "${presets[@]}"; do cmake --preset "$preset" >/dev/null; done
# The art and sounds first, once for both builds (one process per core).
step "art and sounds"
cmake --build --preset release --target assets
# One build after the other: side by side they took no less time on four cores.
for preset in "${presets[@]}"; do
  step "$preset build"
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in "${presets[@]}"; do
  step "$preset tests"
  # The software GL draws on the calling thread (LP_NUM_THREADS=0) and keeps no
  # shader cache (whose writer thread ends at exit): the same pictures, and no
  # driver thread ending while the leak checker stops the world, which its
  # tracer does not survive on a loaded machine ("Tracer caught signal 11").
  testenv=(MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  log=$(mktemp)
  set +e
  env "${testenv[@]}" ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    # A test whose every failure is the leak checker's own crash (it passed,
    # and no leak was reported) runs once more; anything else fails the run.
    failed=$(sed -n 's/.* \([0-9][0-9]*\) tests failed out of .*/\1/p' "$log" | tail -1)
    crashed=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
    if [ -n "$failed" ] && [ "$crashed" -ge "$failed" ] && ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log"; then
      echo "== $crashed test(s) ended in the leak checker's own crash: running them again"
      env "${testenv[@]}" ctest --preset "$preset" --rerun-failed
    else
      rm -f "$log"
      exit "$status"
    fi
  fi
  rm -f "$log"
done

step "web build and browser tests"
bash scripts/web.sh
(cd tests/web && npm test)

if command -v clang++ >/dev/null 2>&1 && compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  step "fuzz build"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  step "fuzz: regressions, then fixed executions from a fixed seed"
  SOOTHE_FUZZ_NO_BUILD=1 bash scripts/fuzz.sh --check
else
  echo "== fuzz step skipped: clang with libFuzzer (clang, libclang-rt-14-dev) is not installed"
fi
step "all tests passed"
