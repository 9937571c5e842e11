#!/usr/bin/env python3
"""The web build's two packages of pictures, and the check that holds them apart.

    python3 scripts/web_split.py first DATA SPRITES OUT.txt
        writes which files of SPRITES go in the first package, one a line:
        every picture the way-in scenes and the shared templates name, the
        ones the code picks by name, and every file that is not a picture
    python3 scripts/web_split.py check DATA FIRST_SPRITES LATER_SPRITES
        fails (exit 1, one line per fault) when a way-in scene, or a template
        it places, names a picture that is only in the second package

The second package comes after the first frame, so a picture a way-in scene
shows from there would be a blank until it arrives (and would never be drawn
again if the scene does not redraw it). The check follows the templates a
scene places, which the split's name rule does not, so the two cannot agree
by construction.
"""
import json
import pathlib
import sys

# The scenes of the way in: advice, menu, level selection, consent, splash, the press.
FIRST_SCENES = ("health", "ZUPScene1", "ZUPScene2", "ZUPScene5", "Consent", "Splash")
# Templates of these toys go with their toys, in the second package.
LATER_TEMPLATES = ("Dessert", "Slime")
# Pictures the code picks by name: the age badge (age_<age>, from the host's age) is on the menu.
FIRST_BY_CODE = ("age_",)


def strings(o, out):
    if isinstance(o, str):
        out.add(o)
    elif isinstance(o, dict):
        for v in o.values():
            strings(v, out)
    elif isinstance(o, list):
        for v in o:
            strings(v, out)
    return out


def load(path):
    return json.loads(path.read_text(encoding="utf-8"))


def first_names(data):
    files = [data / "scenes" / (s + ".json") for s in FIRST_SCENES]
    files += [t for t in sorted((data / "templates").glob("*.json")) if not t.stem.startswith(LATER_TEMPLATES)]
    names = set()
    for f in files:
        if f.exists():
            strings(load(f), names)
    return names


def goes_first(name, first):
    """Where the split puts a picture file of this name."""
    stem, _, kind = name.rpartition(".")
    return kind != "png" or stem in first or stem.startswith(FIRST_BY_CODE)


def check(data, first_dir, later_dir):
    first = {p.stem for p in first_dir.glob("*.png")}
    later = {p.stem for p in later_dir.glob("*.png")} - first
    templates = {t.stem: t for t in (data / "templates").glob("*.json")}
    faults = []
    for scene in FIRST_SCENES:
        path = data / "scenes" / (scene + ".json")
        if not path.exists():
            faults.append(f"{scene}: a way-in scene with no data file ({path})")
            continue
        # The scene and every template it places, however deep.
        seen, todo = {}, [(scene, path)]
        while todo:
            where, file = todo.pop()
            for name in sorted(strings(load(file), set())):
                if name in later:
                    faults.append(f"{where} names the picture {name}, which is in the second package")
                if name in templates and name not in seen:
                    seen[name] = True
                    todo.append((f"{scene} (through the template {name})", templates[name]))
    return faults


def main(argv):
    if len(argv) == 4 and argv[0] == "first":
        names = first_names(pathlib.Path(argv[1]))
        files = sorted(p.name for p in pathlib.Path(argv[2]).iterdir() if p.is_file() and goes_first(p.name, names))
        pathlib.Path(argv[3]).write_text("".join(f + "\n" for f in files), encoding="utf-8")
        return 0
    if len(argv) == 4 and argv[0] == "check":
        faults = check(*map(pathlib.Path, argv[1:]))
        for f in faults:
            print("web_split.py: " + f, file=sys.stderr)
        return 1 if faults else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
