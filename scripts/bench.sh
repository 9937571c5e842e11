#!/usr/bin/env bash
# Builds the bench preset (release with the benchmarks, build/bench), runs every
# benchmark and prints each figure beside its peer:
#   - the worst frame of every scene entry in the driver scripts against a
#     120 Hz phone's 8.3 ms, without drawing and, in the busiest scripts,
#     drawn with pictures decoded in the frame or ahead (scene_bench),
#   - a tour of every toy: memory back in the menu after each against the
#     menu's own, twice, and the worst frame entering each toy and coming
#     back to it, pictures decoded in the frame and ahead (tour_bench),
#   - every ease against tweeny's, and engine costs (soothe_bench),
#   - sprites, in one tint or each tinted and turned, against SDL's renderer,
#     the renderer's frames and what the first shot's shrinking of a
#     backdrop costs (render_bench),
#   - start-up: the game's first 1280x720 shot against a bare GL context that
#     draws one triangle, alternating run by run (wall time, CPU time and peak
#     memory; CPU time holds better on a busy machine).
# Arguments go to soothe_bench and render_bench (say, --benchmark_filter=Ease).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${SOOTHE_JOBS:-4}"
B=build/bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$B/bench/soothe_bench" --benchmark_min_time=0.5 --benchmark_format=json "$@" >"$out/core.json"
"$B/bench/render_bench" --benchmark_format=json "$@" >"$out/render.json"
"$B/bench/scene_bench" --benchmark_format=json >"$out/scene.json"
"$B/bench/tour_bench" --benchmark_format=json >"$out/tour.json"

# Start-up, RUNS pairs after a warm-up pair: the game and the bare context
# take turns. Each run's wall time, CPU time and peak memory come from the
# kernel's account of the finished process, in microseconds (/usr/bin/time
# rounds to 10 ms, a quarter of the bare context's whole run).
RUNS=${RUNS:-9}
printf 'shot %s\n' "$out/first.png" >"$out/shot.txt"
python3 - "$out" "$RUNS" "$B/soothe" "$B/bench/bare_gl" <<'PY'
import os, subprocess, sys, time
out, runs, game, bare = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
cmds = {"game": [game, "--headless", "--script", os.path.join(out, "shot.txt"), "--size", "1280x720"],
        "bare": [bare]}
with open(os.path.join(out, "startup.txt"), "w") as log:
    for i in range(runs + 1):
        for who, cmd in cmds.items():
            start = time.perf_counter()
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(proc.pid, 0)
            wall = time.perf_counter() - start
            if os.waitstatus_to_exitcode(status) != 0:
                sys.exit("bench: %s failed" % who)
            if i > 0:  # the first pair warms the caches
                log.write("%s %.6f %d %.6f %.6f\n" % (who, wall, usage.ru_maxrss, usage.ru_utime, usage.ru_stime))
PY

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'PY'
import json, os, statistics, sys
out = sys.argv[1]

def load(name):
    with open(os.path.join(out, name)) as f:
        return [b for b in json.load(f)["benchmarks"]
                if b.get("run_type") != "aggregate" or b.get("aggregate_name") == "median"]

def table(title, head, rows):
    print("\n== " + title)
    widths = [max(len(str(r[i])) for r in [head] + rows) for i in range(len(head))]
    for r in [head] + rows:
        print("  ".join(str(c).rjust(w) if i else str(c).ljust(w) for i, (c, w) in enumerate(zip(r, widths))))

core, render = load("core.json"), load("render.json")
scene, tour = load("scene.json"), load("tour.json")

# Scene entries: the worst frame of each against the budget.
drawn = {b["name"].split("ahead:")[1].split("/")[0]: b for b in scene if "Drawn" in b["name"]}
for b in scene:
    if "Drawn" in b["name"]:
        continue
    budget = b["budget_ms"]
    names = sorted({k.rsplit("_cpu_ms", 1)[0] for k in b if k.endswith("_cpu_ms") and not k.startswith("any")})
    table("worst frame of a scene entry (driver scripts, frame + half a second) vs %.1f ms budget" % budget,
          ["scene", "cpu ms", "wall ms", "cpu / budget"],
          [[n, "%.2f" % b[n + "_cpu_ms"], "%.2f" % b[n + "_wall_ms"], "%.2f" % (b[n + "_cpu_ms"] / budget)]
           for n in names])

# Entering scenes drawn (offscreen, 1280x720): pictures decoded in the frame that draws them
# against decoded ahead while the scene is held; the start-up's first scene apart.
if "0" in drawn and "1" in drawn:
    old, new = drawn["0"], drawn["1"]
    budget = new["budget_ms"]
    names = sorted({k.rsplit("_cpu_ms", 1)[0] for b in (old, new) for k in b
                    if k.endswith("_cpu_ms") and not k.startswith("any")})
    cell = lambda b, k: "%.2f" % b[k] if k in b else "-"
    table("worst frame of a scene entry drawn, busiest play scripts (held frames + entry frame + half a second) vs "
          "%.1f ms; median frame %.2f / %.2f ms; held at most %d frames; same scenes as undrawn: %s"
          % (budget, old["median_frame_ms"], new["median_frame_ms"], new["most_held_frames"],
             "yes" if old["scenes_as_undrawn"] and new["scenes_as_undrawn"] else "NO"),
          ["scene", "in frame cpu", "wall", "ahead cpu", "wall", "ahead cpu / budget"],
          [[n, cell(old, n + "_cpu_ms"), cell(old, n + "_wall_ms"), cell(new, n + "_cpu_ms"), cell(new, n + "_wall_ms"),
            "%.2f" % (new[n + "_cpu_ms"] / budget) if n + "_cpu_ms" in new else "-"] for n in names]
          + [["any but the start", cell(old, "any_cpu_ms"), cell(old, "any_wall_ms"), cell(new, "any_cpu_ms"),
              cell(new, "any_wall_ms"), "%.2f" % (new["any_cpu_ms"] / budget)]])

# Where the worst ahead frame of each entry spent its CPU time.
if "1" in drawn:
    new = drawn["1"]
    parts = ["step", "list", "draw", "upload", "load", "glyphs", "flush", "finish"]
    names = sorted({k.rsplit("_ph_step", 1)[0] for k in new if k.endswith("_ph_step")})
    table("the worst ahead frame of each entry, its CPU ms by phase (draw holds upload, load, glyphs and flush), "
          "and the frames the scene was held at most",
          ["scene", "total"] + parts + ["held"],
          [[n, "%.2f" % new[n + "_cpu_ms"]] + ["%.2f" % new[n + "_ph_" + p] for p in parts]
           + ["%d" % new.get(n + "_held", 0)] for n in names])

# The tour: memory back in the menu after each toy against the menu's.
for b in tour:
    toys = [k[:-len("_back_MiB")] for k in b if k.endswith("_back_MiB")]
    ahead = "ahead:1" in b["name"]
    rows = [[t, "%.1f" % b[t + "_in_MiB"], "%.1f" % b[t + "_back_MiB"], "%.2f" % b[t + "_back_vs_menu"],
             "%.1f" % b[t + "_back_MiB_again"], "%.2f" % b[t + "_back_vs_menu_again"], "%.1f" % b[t + "_tex_MiB"],
             "%.1f / %.0f" % (b[t + "_entry_cpu_ms"], b[t + "_entry_ms"]),
             "%.1f / %.0f" % (b[t + "_entry_cpu_ms_again"], b[t + "_entry_ms_again"]),
             "%d/%d" % (b.get(t + "_held", 0), b.get(t + "_held_again", 0))] for t in toys]
    table("tour of every toy, %s, resident MiB (menu %.1f MiB, its textures %.1f MiB; budget %.0f MiB; second tour grew %.2f MiB)"
          % ("pictures decoded ahead (held)" if ahead else "pictures decoded in the frame", b["menu_MiB"],
             b["menu_tex_MiB"], b["budget_MiB"], b["second_tour_growth_MiB"]),
          ["toy", "in toy", "back", "vs menu", "back again", "vs menu", "toy tex MiB", "entry cpu / wall ms", "again",
           "held frames"], rows)

# Every ease against tweeny.
eases = [b for b in core if b["name"].startswith("BM_Ease_OursVsTweeny")]
table("eases: ns per tween-frame, 10,000 tweens", ["ease", "ours", "tweeny", "ours / tweeny"],
      [[b["name"].split("/")[1], "%.2f" % b["ours_ns_per_tween"], "%.2f" % b["tweeny_ns_per_tween"],
        "%.2f" % b["ours_vs_tweeny"]] for b in eases])

# Sprites against SDL's renderer.
sprites = [b for b in render if b["name"].startswith("BM_Sprites_OursVsSdl")]
table("sprites against SDL_Renderer (one picture, 1280x720)",
      ["sprites", "cpu ns/sprite", "SDL cpu ns", "cpu vs SDL", "frame ms", "SDL frame ms", "frame vs SDL"],
      [[b["name"].split("/", 1)[1].split("/min_time")[0].replace("varied:1", "tinted+turned").replace("varied:0", "one tint"),
        "%.1f" % b["ours_cpu_ns_per_sprite"], "%.1f" % b["sdl_cpu_ns_per_sprite"], "%.2f" % b["cpu_vs_sdl"],
        "%.2f" % b["ours_frame_ms"], "%.2f" % b["sdl_frame_ms"], "%.2f" % b["frame_vs_sdl"]] for b in sprites])

# Start-up against a bare context.
runs = {"game": [], "bare": []}
with open(os.path.join(out, "startup.txt")) as f:
    for line in f:
        who, wall, kb, user, system = line.split()
        runs[who].append((float(wall) * 1000, (float(user) + float(system)) * 1000, int(kb) / 1024))
med = {k: [statistics.median(r[i] for r in v) for i in range(3)] for k, v in runs.items()}
table("start to the first 1280x720 shot against a bare GL context (medians of %d)" % len(runs["game"]),
      ["", "game", "bare GL", "game / bare"],
      [[name, fmt % med["game"][i], fmt % med["bare"][i], "%.2f" % (med["game"][i] / med["bare"][i])]
       for i, (name, fmt) in enumerate([("wall ms", "%.1f"), ("cpu ms", "%.1f"), ("peak MiB", "%.1f")])])

# Everything else, as measured.
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
        "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name", "aggregate_unit",
        "label", "error_occurred", "error_message"}
rest = [b for b in core + render if b not in eases and b not in sprites]
table("other benchmarks", ["benchmark", "time", "figures"],
      [[b["name"], "%.4g %s" % (b["real_time"], b["time_unit"]),
        " ".join("%s=%.4g" % (k, v) for k, v in b.items() if k not in skip and isinstance(v, (int, float)))]
       for b in rest])
PY
