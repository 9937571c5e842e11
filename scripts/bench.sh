#!/usr/bin/env bash
# Builds the bench preset (release with the benchmarks, build/bench), runs every benchmark
# and prints one table:
#   - engine costs and float tweens against tweeny (soothe_bench),
#   - the sprite batch against SDL's renderer and the renderer's frames (render_bench),
#   - start-up: the game's first 1280x720 shot against a bare GL context that
#     draws one triangle, alternating run by run (wall time and peak memory, /usr/bin/time).
# Arguments go to both benchmark programs (say, --benchmark_filter=Tween).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
command -v /usr/bin/time >/dev/null || { echo "bench: /usr/bin/time is missing (Debian: time)" >&2; exit 1; }
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${SOOTHE_JOBS:-4}"
B=build/bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$B/bench/soothe_bench" --benchmark_min_time=0.5 --benchmark_format=json "$@" >"$out/core.json"
"$B/bench/render_bench" --benchmark_format=json "$@" >"$out/render.json"

# Start-up, RUNS pairs after a warm-up pair: the game and the bare context take turns.
RUNS=${RUNS:-7}
printf 'shot %s\n' "$out/first.png" >"$out/shot.txt"
for i in $(seq 0 "$RUNS"); do
  for who in game bare; do
    if [ "$who" = game ]; then cmd=("$B/soothe" --headless --script "$out/shot.txt" --size 1280x720)
    else cmd=("$B/bench/bare_gl"); fi
    /usr/bin/time -f "%e %M" -o "$out/t" "${cmd[@]}" >/dev/null 2>&1 || { echo "bench: $who failed" >&2; exit 1; }
    [ "$i" -gt 0 ] && echo "$who $(cat "$out/t")" >>"$out/startup.txt"
  done
done

python3 - "$out" <<'PY'
import json, os, statistics, sys
out = sys.argv[1]
rows = []
for name in ("core.json", "render.json"):
    with open(os.path.join(out, name)) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                    "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
                    "aggregate_name", "aggregate_unit", "label", "error_occurred", "error_message"}
            counters = " ".join("%s=%.4g" % (k, v) for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
            rows.append((b["name"], "%.4g %s" % (b["real_time"], b["time_unit"]), counters + (" " + b["label"] if b.get("label") else "")))
runs = {"game": [], "bare": []}
with open(os.path.join(out, "startup.txt")) as f:
    for line in f:
        who, wall, kb = line.split()
        runs[who].append((float(wall) * 1000, int(kb) / 1024))
med = {k: (statistics.median(w for w, _ in v), statistics.median(m for _, m in v)) for k, v in runs.items()}
rows.append(("Startup_FirstShot_1280x720", "%.0f ms" % med["game"][0],
             "peak_MiB=%.1f bare_gl_ms=%.0f bare_gl_peak_MiB=%.1f over_bare_ms=%.0f over_bare_MiB=%.1f (medians of %d)"
             % (med["game"][1], med["bare"][0], med["bare"][1], med["game"][0] - med["bare"][0],
                med["game"][1] - med["bare"][1], len(runs["game"]))))
w = max(len(r[0]) for r in rows)
print("%-*s  %12s  %s" % (w, "benchmark", "time", "figures"))
print("-" * (w + 2 + 12 + 2 + 60))
for r in rows:
    print("%-*s  %12s  %s" % (w, r[0], r[1], r[2]))
PY
