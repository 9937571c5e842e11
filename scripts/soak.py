#!/usr/bin/env python3
"""Random touches over every scene for a while, one headless run per scene.

  python3 scripts/soak.py BINARY MINUTES [SEED]

Each scene gets an equal share of the time; its run reads random pointer
commands from a pipe, so one process lives through the whole share. Prints
per scene the commands sent and the run's resident memory after the first
commands and at the end, and exits non-zero when a run failed or crashed.
"""
import os
import random
import subprocess
import sys
import tempfile
import time

W, H = 1920, 1080


def scenes(root):
    folder = os.path.join(root, "data", "scenes")
    return sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".json") and f != "health.json")


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def point(rng):
    return f"px:{rng.randint(-20, W + 20)},{rng.randint(-20, H + 20)}"


def command(rng):
    r = rng.random()
    if r < 0.35:
        return f"tap {point(rng)}"
    if r < 0.5:
        return f"down {point(rng)}\nmove {point(rng)}\nmove {point(rng)}\nup {point(rng)}"
    if r < 0.6:
        return f"swipe {point(rng)} {point(rng)} {rng.choice(['0.05', '0.2', '0.6'])}"
    if r < 0.7:
        a, b = point(rng), point(rng)
        return (f"touch 1 began {a}\ntouch 2 began {b}\ntouch 1 moved {point(rng)}\n"
                f"touch 2 stationary {b}\ntouch 1 ended {point(rng)}\ntouch 2 ended {b}")
    if r < 0.9:
        return f"frames {rng.randint(1, 30)}"
    return f"wait {rng.choice(['0.5', '1', '2.5'])}"


def soak(binary, root, scene, seconds, rng, prefs):
    args = [binary, "--headless", "--script", "/dev/stdin", "--scene", scene, "--prefs", prefs,
            "--host", rng.choice(["test", "none"]), "--data", os.path.join(root, "data")]
    log = tempfile.TemporaryFile("w+")
    p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT, text=True, bufsize=1)
    sent, first, restarts = 0, -1, 0
    end = time.monotonic() + seconds
    try:
        while time.monotonic() < end:
            cmd = command(rng)
            try:
                p.stdin.write(cmd + "\n")
            except BrokenPipeError:
                break
            sent += cmd.count("\n") + 1
            # Taken once the scene has been playing a while, not at load.
            if first < 0 and time.monotonic() > end - seconds * 0.9:
                first = rss_kb(p.pid)
    finally:
        last = rss_kb(p.pid)
        try:
            p.stdin.close()
        except BrokenPipeError:
            pass
    code = p.wait()
    log.seek(0)
    errors = [line for line in log if line.startswith("error\t") or "Sanitizer" in line or "runtime error" in line]
    return sent, first, last, code, errors


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, minutes = os.path.abspath(sys.argv[1]), float(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    names = scenes(root)
    share = minutes * 60 / len(names)
    total, bad = 0, 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            sent, first, last, code, errors = soak(binary, root, name, share, rng, os.path.join(tmp, "prefs.json"))
            total += sent
            # 0 at the end of the input; a quit through the game's Exit is also fine.
            ok = code in (0, 1) and not any("Sanitizer" in e or "runtime error" in e for e in errors)
            bad += not ok
            print(f"{name:18} commands {sent:8}  rss {first / 1024:7.1f} MB -> {last / 1024:7.1f} MB  exit {code}  error lines {len(errors)}"
                  + ("" if ok else "  FAILED\n" + "".join(errors[:20])), flush=True)
    print(f"total commands {total}, failed runs {bad}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
