#!/usr/bin/env python3
"""Compressed size of the web build's first load, by file.

    python3 scripts/web_size.py build/web [--limit-mb 3]

Every file the page fetches before its first frame counts, gzip -9 and brotli
(where the brotli module is installed) as a server would send them; the run
fails when the smaller total is over the limit. Files whose names start with
--later (fetched after the first frame) are listed apart and do not count.
"""
import argparse
import gzip
import pathlib
import sys

try:
    import brotli  # Debian: python3-brotli
except ImportError:
    brotli = None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--limit-mb", type=float, default=3.0)
    ap.add_argument("--later", help="name prefix of the files loaded after the first frame")
    a = ap.parse_args()
    root = pathlib.Path(a.folder)
    files = sorted(p for p in root.rglob("*") if p.is_file())
    if not files:
        print(f"web_size: no files under {root}", file=sys.stderr)
        return 2
    later = [p for p in files if a.later and p.name.startswith(a.later)]
    files = [p for p in files if p not in later]
    totals = [0, 0, 0]
    print(f"{'file':32} {'raw':>10} {'gzip':>10} {'brotli':>10}")
    for p in later:
        raw = p.read_bytes()
        print(f"{str(p.relative_to(root)):32} {len(raw):10,} {len(gzip.compress(raw, 9)):10,}  (after the first frame)")
    for p in files:
        raw = p.read_bytes()
        gz = len(gzip.compress(raw, 9))
        br = len(brotli.compress(raw, quality=11)) if brotli else gz
        totals[0] += len(raw)
        totals[1] += gz
        totals[2] += br
        print(f"{str(p.relative_to(root)):32} {len(raw):10,} {gz:10,} {br if brotli else '-':>10}")
    print(f"{'total':32} {totals[0]:10,} {totals[1]:10,} {totals[2] if brotli else '-':>10}")
    best = min(totals[1], totals[2])
    limit = int(a.limit_mb * 1024 * 1024)
    verdict = "within" if best <= limit else "OVER"
    print(f"first load {best / 1048576:.2f} MB compressed: {verdict} the {a.limit_mb:g} MB limit")
    return 0 if best <= limit else 1


if __name__ == "__main__":
    sys.exit(main())
