#!/usr/bin/env python3
"""Writes the game's JSON data files in one canonical form.

The form: 2-space indentation; a value stays on one line when that line fits
in WIDTH columns, and arrays of numbers always do; object keys sorted, except
that "name", "template" and "type" come first and "overrides", "components"
and "children" last (the loader reads objects unordered, so the order is only
for readers);
numbers as the shortest decimal that reads back as the same 32-bit float the
game keeps, integral values as integers; text as UTF-8, unescaped; one
trailing newline.

  datafmt.py --check [PATH...]   list files not in the form, exit 1 if any
  datafmt.py --write [PATH...]   rewrite them in the form
PATH is a file or folder (default: data/ beside this script's folder).
"""

import json
import math
import os
import struct
import sys

WIDTH = 100
INDENT = "  "
HEAD_KEYS = ("name", "template", "type")
TAIL_KEYS = ("overrides", "components", "children")
INT32 = (-(2**31), 2**31 - 1)


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def format_number(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if not math.isfinite(value):
        raise ValueError(f"number outside JSON: {value}")
    try:
        target = float32(value)
    except OverflowError:
        return repr(value)  # beyond float range: the loader refuses it, keep it as written
    if target == 0:
        return "-0.0" if math.copysign(1, target) < 0 else "0"
    if target == int(target) and INT32[0] <= target <= INT32[1]:
        return str(int(target))
    for digits in range(1, 10):
        text = f"{target:.{digits}g}"
        if float32(float(text)) == target:
            break
    if "e" in text:
        mantissa, exponent = text.split("e")
        text = f"{mantissa}e{int(exponent)}"
    return text


def key_order(key):
    if key in HEAD_KEYS:
        return (0, HEAD_KEYS.index(key), "")
    if key in TAIL_KEYS:
        return (2, TAIL_KEYS.index(key), "")
    return (1, 0, key)


def inline(value):
    if isinstance(value, dict):
        items = sorted(value.items(), key=lambda kv: key_order(kv[0]))
        return "{" + ", ".join(f"{inline(k)}: {inline(v)}" for k, v in items) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(inline(v) for v in value) + "]"
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if value is None:
        return "null"
    return format_number(value)


def is_vector(value):
    return isinstance(value, list) and all(
        isinstance(v, (int, float)) and not isinstance(v, bool) for v in value
    )


def write_value(value, depth, prefix, out):
    """Appends lines for `value`; `prefix` is what precedes it on its first line."""
    pad = INDENT * depth
    one_line = inline(value)
    if (
        not isinstance(value, (dict, list))
        or not value
        or is_vector(value)
        or len(pad) + len(prefix) + len(one_line) + 1 <= WIDTH
    ):
        out.append(f"{pad}{prefix}{one_line}")
        return
    if isinstance(value, dict):
        out.append(f"{pad}{prefix}{{")
        items = sorted(value.items(), key=lambda kv: key_order(kv[0]))
        for index, (key, item) in enumerate(items):
            write_value(item, depth + 1, f"{inline(key)}: ", out)
            if index + 1 < len(items):
                out[-1] += ","
        out.append(f"{pad}}}")
    else:
        out.append(f"{pad}{prefix}[")
        for index, item in enumerate(value):
            write_value(item, depth + 1, "", out)
            if index + 1 < len(value):
                out[-1] += ","
        out.append(f"{pad}]")


def canonical(text):
    lines = []
    write_value(json.loads(text), 0, "", lines)
    return "\n".join(lines) + "\n"


def json_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, dirs, files in os.walk(path):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(".json"):
                        yield os.path.join(folder, name)
        else:
            yield path


def main(argv):
    if len(argv) < 2 or argv[1] not in ("--check", "--write"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    mode, paths = argv[1], argv[2:]
    if not paths:
        paths = [os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")]
    off = []
    for path in json_files(paths):
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            wanted = canonical(text)
        except (OSError, ValueError) as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 2
        if wanted == text:
            continue
        off.append(path)
        if mode == "--write":
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(wanted)
    for path in off:
        print(("rewrote " if mode == "--write" else "not canonical: ") + path)
    if mode == "--check" and off:
        print(f"{len(off)} data file(s) not in the canonical form; run tools/datafmt.py --write", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
