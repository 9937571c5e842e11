#!/usr/bin/env python3
"""Sprite source tool: expands colour variants from templates and checks sprite SVGs.

Sprites live in art/: plain sprites are art/<name>.svg; variants are lines of
art/variants.txt, "name template key=value ...", expanded from
art/templates/<template>.svg.in. Every sprite is expanded (a plain one with no
keys, so it may include shared parts) and checked: well-formed, whole-pixel
size, no bitmaps or font text, palette colours only.

Placeholders in sprites, templates and the files they include:
  @KEY@            value of key=... from the variant line (keys are upper-cased)
  @KEY=default@    the same, with a default when the line does not set it
                   (written once, it serves every @KEY@ of the sprite)
  @=expression@    arithmetic (+ - * / // % parentheses) over numeric keys
  @file:path@      the text of art/<path>, expanded in turn
A colour value (#RRGGBB or a palette name) for key K also defines K_DARK and
K_LIGHT, 35% darker and 35% lighter; for the key "fill" these are DARK and LIGHT,
unless the line sets dark=... or light=... itself.

Commands:
  expand   --art DIR --name N --out F expand one sprite, at display size
                                      (half the art grid: see display_size)
  expand-all --art DIR --out DIR      expand every sprite (for previews)
  build    --art DIR --out DIR --pngpack EXE [--tiers 1,2] [--jobs N] [--stamp F]
                                      rasterise every sprite, one process per core:
                                      <out>/<name>.png, <out>/2x/<name>.png, pivots.txt,
                                      sizes.txt ("name x y" of sprites with a pivot
                                      comment, "name width height" of every 1x
                                      picture); only sprites whose expanded source
                                      changed are redone (hashes in <out>/.built.json)
  sounds   --recipes DIR --out DIR --sfxgen EXE [--key FILE...] [--jobs N] [--stamp F]
                                      render every recipe to <out>/<name>.wav the same way
Standard library only.
"""

import argparse
import ast
import concurrent.futures
import fcntl
import hashlib
import json
import operator
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

# The palette of the art guide; every colour in a sprite is one of these, or a
# 35% darker or lighter shade of one, or white.
PALETTE = {
    "mint": "#8FE3CF", "sky": "#8EC9FF", "lilac": "#C7A8FF", "peach": "#FFC2A1",
    "butter": "#FFE38A", "rose": "#FF9EC4", "cream": "#FFF6E8",
    "red": "#FF5A5F", "orange": "#FF9F1C", "yellow": "#FFD60A", "green": "#3DDC84",
    "blue": "#3A86FF", "purple": "#8338EC", "pink": "#FF4D9D", "teal": "#06D6A0",
    "ink": "#3D3354", "steel": "#9AA5B8", "steel_dark": "#5B6478", "glass": "#CDEFFF",
    "gold": "#FFC93C", "gold_rim": "#E89B1A", "white": "#FFFFFF",
}

SHADE = 0.35
# Keys that always hold a colour, so a misspelt palette name is caught.
COLOUR_KEYS = {"fill", "dark", "light", "lip", "ribbon"}
NAME_RE = re.compile(r"^[a-z][a-z0-9]*(_[a-z0-9]+)*$")
INCLUDE_RE = re.compile(r"@file:([^@\s]+)@")
EXPR_RE = re.compile(r"@=([^@]+)@")
KEY_RE = re.compile(r"@([A-Z][A-Z0-9_]*)(?:=([^@]*))?@")
LEFTOVER_RE = re.compile(r"@[A-Za-z=][^@\s]*@")
HEX_RE = re.compile(r"#[0-9A-Fa-f]{6}\b|#[0-9A-Fa-f]{3}\b")
PIVOT_RE = re.compile(r"\bpivot:\s*([0-9.]+)\s+([0-9.]+)")
EXEMPT_MARK = "palette: exempt"
PAINT_ATTRS = {"fill", "stroke", "stop-color", "flood-color", "lighting-color", "color"}


class ArtError(Exception):
    pass


def _rgb(hexcol):
    h = hexcol.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(rgb):
    return "#" + "".join("%02X" % max(0, min(255, round(c))) for c in rgb)


def darker(hexcol):
    return _hex(c * (1 - SHADE) for c in _rgb(hexcol))


def lighter(hexcol):
    return _hex(c + (255 - c) * SHADE for c in _rgb(hexcol))


def allowed_colours():
    out = set()
    for c in PALETTE.values():
        out |= {c.upper(), darker(c), lighter(c)}
    return out


def parse_colour(value):
    if value in PALETTE:
        return PALETTE[value]
    if re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
        return value.upper()
    return None


def parse_number(value):
    try:
        return float(value)
    except ValueError:
        return None


# ---- sprites and the variants file -------------------------------------------

class Sprite:
    """One sprite: its source file (a plain SVG or a template) and the
    key=value pairs it is expanded with (none for a plain SVG)."""

    def __init__(self, name, source, params, where):
        self.name, self.source, self.params, self.where = name, source, params, where


def plain_sprites(art):
    out = []
    for f in sorted(os.listdir(art)):
        if f.endswith(".svg"):
            name = f[:-4]
            if not NAME_RE.match(name):
                raise ArtError("art/%s: sprite name '%s' is not lower_snake_case" % (f, name))
            path = os.path.join(art, f)
            out.append(Sprite(name, path, {}, path))
    return out


def all_sprites(art):
    return plain_sprites(art) + read_variants(art)


def read_variants(art):
    path = os.path.join(art, "variants.txt")
    variants, seen = [], {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            where = "%s:%d" % (path, n)
            fields = line.split()
            if len(fields) < 2:
                raise ArtError("%s: expected 'name template key=value ...'" % where)
            name, template = fields[0], fields[1]
            if not NAME_RE.match(name):
                raise ArtError("%s: sprite name '%s' is not lower_snake_case" % (where, name))
            if name in seen:
                raise ArtError("%s: '%s' already defined at %s" % (where, name, seen[name]))
            if os.path.exists(os.path.join(art, name + ".svg")):
                raise ArtError("%s: '%s' is also a plain sprite art/%s.svg" % (where, name, name))
            seen[name] = where
            params = {}
            for kv in fields[2:]:
                if "=" not in kv:
                    raise ArtError("%s: '%s' is not key=value" % (where, kv))
                k, v = kv.split("=", 1)
                if not re.fullmatch(r"[a-z][a-z0-9_]*", k):
                    raise ArtError("%s: bad key '%s'" % (where, k))
                params[k] = v
            source = os.path.join(art, "templates", template + ".svg.in")
            if not os.path.isfile(source):
                raise ArtError("%s: no template %s" % (where, source))
            variants.append(Sprite(name, source, params, where))
    return variants


# ---- expansion --------------------------------------------------------------

def include_files(art, text, seen=()):
    """Returns the text with @file:...@ replaced, and the list of files read."""
    files = []

    def repl(m):
        rel = m.group(1)
        path = os.path.join(art, rel)
        if rel in seen:
            raise ArtError("include loop through %s" % rel)
        if not os.path.isfile(path):
            raise ArtError("included file %s does not exist" % path)
        with open(path, encoding="utf-8") as f:
            body, sub = include_files(art, f.read(), seen + (rel,))
        files.append(path)
        files.extend(sub)
        return body

    return INCLUDE_RE.sub(repl, text), files


def bindings(art, params):
    """Placeholder values from the variant's key=value pairs, and for each
    placeholder the key of the line it comes from."""
    values, origin, files = {}, {}, []
    for k, v in params.items():
        key = k.upper()
        if v.startswith("file:"):
            v, sub = include_files(art, "@%s@" % v)
            files.extend(sub)
        colour = parse_colour(v)
        if not colour and (v.startswith("#") or k in COLOUR_KEYS):
            raise ArtError("%s=%s is not a colour (#RRGGBB or one of: %s)"
                           % (k, v, ", ".join(sorted(PALETTE))))
        values[key], origin[key] = colour or v, k
        if colour:
            shades = {key + "_DARK": darker(colour), key + "_LIGHT": lighter(colour)}
            if key == "FILL":
                shades.update(DARK=shades["FILL_DARK"], LIGHT=shades["FILL_LIGHT"])
            for s, c in shades.items():
                if s.lower() not in params:  # dark=/light= on the line win
                    values[s], origin[s] = c, k
    return values, origin, files


_OPS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
        ast.Div: operator.truediv, ast.FloorDiv: operator.floordiv, ast.Mod: operator.mod}


def evaluate(expr, values, used):
    def ev(node):
        if isinstance(node, ast.Expression):
            return ev(node.body)
        if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
            return node.value
        if isinstance(node, ast.BinOp) and type(node.op) in _OPS:
            return _OPS[type(node.op)](ev(node.left), ev(node.right))
        if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
            return -ev(node.operand)
        if isinstance(node, ast.Name):
            if node.id not in values:
                raise ArtError("expression '%s': unknown key %s" % (expr, node.id))
            num = parse_number(values[node.id])
            if num is None:
                raise ArtError("expression '%s': %s is not a number" % (expr, node.id))
            used.add(node.id)
            return num
        raise ArtError("expression '%s': only + - * / // %% and numbers" % expr)

    try:
        result = ev(ast.parse(expr.strip(), mode="eval"))
    except (SyntaxError, ZeroDivisionError) as e:
        raise ArtError("expression '%s': %s" % (expr, e))
    return ("%.3f" % result).rstrip("0").rstrip(".") or "0"


def expand_text(art, text, params):
    values, origin, files = bindings(art, params)
    used, defaults = set(), {}

    def repl(m):
        key = m.group(1)
        if key in values:
            used.add(key)
            return values[key]
        if key in defaults:
            return defaults[key]
        raise ArtError("placeholder @%s@ has no value" % key)

    # Values may hold placeholders of their own (an included fragment), so
    # expand until nothing changes.
    for _ in range(8):
        before = text
        text, sub = include_files(art, text)
        files += sub
        # A default written once serves every use of its key.
        for m in KEY_RE.finditer(text):
            if m.group(2) is not None:
                defaults.setdefault(m.group(1), m.group(2))
        scope = dict(defaults, **values)
        text = EXPR_RE.sub(lambda m: evaluate(m.group(1), scope, used), text)
        text = KEY_RE.sub(repl, text)
        if text == before:
            break
    left = LEFTOVER_RE.search(text)
    if left:
        raise ArtError("unexpanded placeholder %s" % left.group(0))
    unused = set(params) - {origin[k] for k in used if k in origin}
    if unused:
        raise ArtError("keys not used by the template: %s" % ", ".join(sorted(unused)))
    return text, files


def expand(art, sprite):
    """Returns the sprite's SVG text and every file it was made from."""
    with open(sprite.source, encoding="utf-8") as f:
        text = f.read()
    try:
        text, files = expand_text(art, text, sprite.params)
        check_svg(text, sprite.name)
    except ArtError as e:
        raise ArtError("%s: %s" % (sprite.where, e))
    return text, [sprite.source] + files


# ---- checks -----------------------------------------------------------------

def _px(value, what):
    if value is None or not re.fullmatch(r"\d+(px)?", value.strip()):
        raise ArtError("%s must be a whole number of pixels, got %r" % (what, value))
    return int(value.strip().rstrip("px"))


def check_svg(text, label, exempt=None):
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        raise ArtError("%s: not well-formed XML: %s" % (label, e))
    if not root.tag.endswith("svg"):
        raise ArtError("%s: root element is not <svg>" % label)
    _px(root.get("width"), "%s: width" % label)
    _px(root.get("height"), "%s: height" % label)
    for el in root.iter():
        if el.tag.endswith("image"):
            raise ArtError("%s: embedded images are not allowed" % label)
        if el.tag.endswith("text"):
            raise ArtError("%s: <text> depends on system fonts; draw letters as paths" % label)
    if exempt is None:
        exempt = EXEMPT_MARK in text
    if not exempt:
        check_colours(root, label)


def check_colours(root, label):
    ok = allowed_colours()

    def walk(el, in_mask):
        in_mask = in_mask or el.tag.endswith("}mask")
        for attr, value in el.attrib.items():
            if attr in PAINT_ATTRS and not HEX_RE.fullmatch(value) \
                    and value not in ("none", "transparent") and not value.startswith("url("):
                raise ArtError("%s: write colours as #RRGGBB, not %s=%r" % (label, attr, value))
            for m in HEX_RE.finditer(value):
                col = _hex(_rgb(m.group(0)))
                # Black inside a mask only means "cut away here".
                if col in ok or (in_mask and col == "#000000"):
                    continue
                ident = el.get("id") or el.tag.split("}")[-1]
                raise ArtError("%s: colour %s on <%s> %s is not in the palette "
                               "(nor a 35%% shade of it)" % (label, m.group(0), ident, attr))
        for child in el:
            walk(child, in_mask)

    walk(root, False)


# ---- display size -------------------------------------------------------------

ROOT_SVG_RE = re.compile(r"<svg\b[^>]*>", re.S)


def _attr(tag, name):
    m = re.search(r'\s%s="([^"]*)"' % name, tag)
    return m.group(1) if m else None


def _set_attr(tag, name, value):
    if _attr(tag, name) is None:
        return tag[:-1].rstrip("/") + ' %s="%s"' % (name, value) + ("/>" if tag.endswith("/>") else ">")
    return re.sub(r'(\s%s=")[^"]*(")' % name, lambda m: m.group(1) + value + m.group(2), tag, count=1)


def _num(v):
    return ("%.6f" % v).rstrip("0").rstrip(".")


def display_size(text):
    """The sprite at the size a 1080p screen shows it: half the art grid
    (108 px per unit instead of 216). An odd side would leave half a pixel:
    the canvas grows by half an art pixel on both ends instead, so the drawing
    keeps its scale and place, and a pivot comment is moved to the same point
    of the drawing. Rasterised at zoom 2 this is also the 4K tier."""
    m = ROOT_SVG_RE.search(text)
    tag = m.group(0)
    w, h = _px(_attr(tag, "width"), "width"), _px(_attr(tag, "height"), "height")
    box = _attr(tag, "viewBox")
    vx, vy, vw, vh = [float(v) for v in box.replace(",", " ").split()] if box else (0.0, 0.0, float(w), float(h))
    dw, dh = (w + 1) // 2, (h + 1) // 2
    padx, pady = (2 * dw - w) / 2.0, (2 * dh - h) / 2.0  # art pixels on each side
    sx, sy = vw / w, vh / h
    vx, vw = vx - padx * sx, vw + 2 * padx * sx
    vy, vh = vy - pady * sy, vh + 2 * pady * sy
    tag2 = _set_attr(_set_attr(tag, "width", str(dw)), "height", str(dh))
    tag2 = _set_attr(tag2, "viewBox", " ".join(_num(v) for v in (vx, vy, vw, vh)))
    text = text[:m.start()] + tag2 + text[m.end():]

    def moved(pm):
        px, py = float(pm.group(1)), float(pm.group(2))
        return "pivot: %s %s" % (_num((px * w + padx) / (2 * dw)), _num((py * h + pady) / (2 * dh)))
    return PIVOT_RE.sub(moved, text, count=1)


def sizes(paths):
    lines = []
    for path in sorted(paths, key=lambda p: os.path.basename(p)):
        with open(path, "rb") as f:
            head = f.read(24)
        if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
            raise ArtError("%s is not a PNG" % path)
        width, height = struct.unpack(">II", head[16:24])
        name = os.path.basename(path)
        lines.append("%s %d %d\n" % (name[:name.rindex(".")], width, height))
    return "".join(lines)


def write_file(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# ---- building: one process per core, only what changed ------------------------

# Bumped when the rasterising steps change in a way the sources do not show.
RASTER_STEPS = "rsvg-convert --format=png [--zoom=2] | pngpack, v1"


def cores():
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except AttributeError:
        return os.cpu_count() or 1


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


def file_digest(paths):
    """One digest over the files (folders: every file under them), in name order."""
    files = []
    for p in paths:
        if os.path.isdir(p):
            files += [os.path.join(d, f) for d, _, fs in os.walk(p) for f in fs]
        else:
            files.append(p)
    parts = []
    for f in sorted(files):
        with open(f, "rb") as fh:
            parts += [os.path.basename(f), fh.read()]
    return digest(*parts)


class Built:
    """The outputs of an asset folder and the hash of what each was made from.
    Held under a lock: every build of the checkout (release, asan, play, web)
    shares the folder, and two may reach it at once."""

    def __init__(self, out):
        self.out = out
        os.makedirs(out, exist_ok=True)
        self.lock = open(os.path.join(out, ".lock"), "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        self.path = os.path.join(out, ".built.json")
        try:
            with open(self.path, encoding="utf-8") as f:
                self.hashes = json.load(f)
        except (OSError, ValueError):
            self.hashes = {}

    def fresh(self, rel, key):
        return self.hashes.get(rel) == key and os.path.isfile(os.path.join(self.out, rel))

    def save(self):
        write_file(self.path, json.dumps(self.hashes, indent=0, sort_keys=True) + "\n")

    def drop(self, rel):
        self.hashes.pop(rel, None)
        try:
            os.remove(os.path.join(self.out, rel))
        except FileNotFoundError:
            pass

    def prune(self, keep, subdirs, suffix):
        """Removes outputs of sources that are gone (renamed or deleted art, recipes)."""
        for sub in subdirs:
            folder = os.path.join(self.out, sub)
            if not os.path.isdir(folder):
                continue
            for f in os.listdir(folder):
                rel = os.path.join(sub, f) if sub else f
                if f.endswith(suffix) and rel not in keep:
                    self.drop(rel)
        for rel in [r for r in self.hashes if r not in keep]:
            self.hashes.pop(rel)

    def run(self, jobs, work):
        """work: (rel, key, [argv, ...]); runs each job's commands in turn, `jobs` at a time."""
        def one(item):
            rel, key, commands = item
            self.hashes.pop(rel, None)
            for argv in commands:
                r = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                if r.returncode != 0:
                    raise ArtError("%s failed:\n%s" % (" ".join(argv), r.stdout))
            return rel, key

        try:
            with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
                for rel, key in pool.map(one, work):
                    self.hashes[rel] = key
        finally:
            self.save()


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    write_file(path, text)


def touch(path):
    if path:
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path, "a"):
            os.utime(path)


def build_sprites(art, out, tiers, rsvg, pngpack, keys, jobs):
    sprites = [(sp.name, display_size(expand(art, sp)[0])) for sp in all_sprites(art)]
    version = subprocess.run([rsvg, "--version"], stdout=subprocess.PIPE, text=True, check=True).stdout
    tool = digest(RASTER_STEPS, version, file_digest(keys))
    built = Built(out)
    svgs = os.path.join(out, ".svg")
    os.makedirs(svgs, exist_ok=True)
    os.makedirs(os.path.join(out, "2x"), exist_ok=True)
    work, keep = [], set()
    for name, text in sprites:
        svg = os.path.join(svgs, name + ".svg")
        write_if_changed(svg, text)
        for tier in (1, 2):
            rel = name + ".png" if tier == 1 else os.path.join("2x", name + ".png")
            key = digest(tool, tier, text)
            keep.add(rel)
            if built.fresh(rel, key):
                continue
            if tier not in tiers:
                built.drop(rel)  # an older picture of this sprite must not stand in for the new one
                continue
            png = os.path.join(out, rel)
            zoom = ["--zoom=2"] if tier == 2 else []
            work.append((rel, key, [[rsvg, "--format=png"] + zoom + ["--output", png, svg], [pngpack, png]]))
    built.prune(keep, ["", "2x"], ".png")
    for f in os.listdir(svgs):
        if f[:-4] not in {n for n, _ in sprites}:
            os.remove(os.path.join(svgs, f))
    print("artgen: %d of %d pictures to make (%s), %d at a time"
          % (len(work), len(sprites) * len(tiers), "+".join("%dx" % t for t in tiers), jobs), flush=True)
    built.run(jobs, work)
    write_if_changed(os.path.join(out, "pivots.txt"), pivots_of(sprites))
    write_if_changed(os.path.join(out, "sizes.txt"),
                     sizes([os.path.join(out, n + ".png") for n, _ in sprites]))


def build_sounds(recipes, out, sfxgen, keys, jobs):
    names = sorted(f[:-4] for f in os.listdir(recipes) if f.endswith(".sfx"))
    tool = file_digest(keys)
    built = Built(out)
    work, keep = [], set()
    for name in names:
        src = os.path.join(recipes, name + ".sfx")
        with open(src, "rb") as f:
            key = digest(tool, f.read())
        rel = name + ".wav"
        keep.add(rel)
        if not built.fresh(rel, key):
            work.append((rel, key, [[sfxgen, src, os.path.join(out, rel)]]))
    built.prune(keep, [""], ".wav")
    print("artgen: %d of %d sounds to make, %d at a time" % (len(work), len(names), jobs), flush=True)
    built.run(jobs, work)


def pivots_of(sprites):
    lines = []
    for name, text in sorted(sprites):
        m = PIVOT_RE.search(text)
        if m:
            lines.append("%s %s %s\n" % (name, m.group(1), m.group(2)))
    return "".join(lines)


# ---- command line -----------------------------------------------------------

def main(argv):
    ap = argparse.ArgumentParser(description="Expand and check sprite SVGs.")
    sub = ap.add_subparsers(dest="cmd", required=True)
    p = sub.add_parser("expand")
    p.add_argument("--art", required=True)
    p.add_argument("--name", required=True)
    p.add_argument("--out", required=True)
    p = sub.add_parser("expand-all")
    p.add_argument("--art", required=True)
    p.add_argument("--out", required=True)
    for cmd in ("build", "sounds"):
        p = sub.add_parser(cmd)
        p.add_argument("--out", required=True)
        p.add_argument("--jobs", type=int, default=cores())
        p.add_argument("--stamp", help="touched when every output is up to date")
        p.add_argument("--key", action="append", default=[],
                       help="a tool's source file or folder: a change remakes every output")
    build = sub.choices["build"]
    build.add_argument("--art", required=True)
    build.add_argument("--pngpack", required=True)
    build.add_argument("--rsvg", default="rsvg-convert")
    build.add_argument("--tiers", default="1,2", help="1, 2 or 1,2: the art tiers to make")
    sub.choices["sounds"].add_argument("--recipes", required=True)
    sub.choices["sounds"].add_argument("--sfxgen", required=True)
    args = ap.parse_args(argv)

    try:
        if args.cmd == "expand":
            found = [sp for sp in all_sprites(args.art) if sp.name == args.name]
            if not found:
                raise ArtError("no sprite named %s" % args.name)
            text, _ = expand(args.art, found[0])
            write_file(args.out, display_size(text))
        elif args.cmd == "expand-all":
            for sp in all_sprites(args.art):
                text, _ = expand(args.art, sp)
                write_file(os.path.join(args.out, sp.name + ".svg"), display_size(text))
        elif args.cmd == "build":
            tiers = sorted({int(t) for t in args.tiers.split(",")})
            if not tiers or not set(tiers) <= {1, 2}:
                raise ArtError("--tiers takes 1, 2 or 1,2")
            build_sprites(args.art, args.out, tiers, args.rsvg, args.pngpack, args.key, max(1, args.jobs))
            touch(args.stamp)
        elif args.cmd == "sounds":
            build_sounds(args.recipes, args.out, args.sfxgen, args.key, max(1, args.jobs))
            touch(args.stamp)
    except (ArtError, OSError, subprocess.CalledProcessError) as e:
        print("artgen: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
