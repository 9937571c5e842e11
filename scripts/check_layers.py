#!/usr/bin/env python3
"""Fails when a file under src/ includes one of our headers from a folder its
own folder may not use. Arrows point down only: the game folders meet in
core/ (core/GameServices.h for the services one of them owns), never in each
other's headers, so each builds and tests alone and no loop can form.

tests/, bench/ and tools/ are not checked: they may include anything of src/.
"""
import re
import sys
from pathlib import Path

GAME = ["economy", "host", "shell", "flow", "minigames", "touch"]

# Folder -> the folders it may include besides itself. "*" is anything.
MAY_INCLUDE = {
    "core": [],
    "render": ["core"],
    # The host applications a run attaches in place of a phone's.
    "standins": ["core"],
    "platform/posix": ["core"],
    "platform/sdl": ["core", "render"],
    # A backend without a phone host answers through the stand-ins (the page
    # records host calls as the desktop does); they include core only.
    "platform/web": ["core", "render", "standins"],
    "platform/android": ["core", "render", "standins"],
    **{game: ["core"] for game in GAME},
    # The entry points wire one platform, the renderer, the stand-ins and the game.
    "app": "*",
}

# A backend's entry point is the top of its folder: like app/main.cpp it runs
# app/Runtime on the platform's parts (the web page and the Android library
# keep the POSIX prefs file and game files). Only these files may reach up.
ENTRY_POINTS = {
    "platform/web/WebMain.cpp": ["app", "platform/posix"],
    # The test build of the page runs driver scripts as `--headless --script` does.
    "platform/web/WebTestHooks.cpp": ["app"],
    "platform/android/AndroidSession.h": ["app", "platform/posix"],
    "platform/android/RuntimeLoop.h": ["app"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path: str) -> str:
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def main() -> int:
    src = Path(__file__).resolve().parent.parent / "src"
    problems = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        rel = file.relative_to(src).as_posix()
        own = folder_of(rel)
        allowed = MAY_INCLUDE.get(own)
        if allowed is None:
            problems.append(f"src/{rel}: folder {own}/ is not in the include table of {Path(__file__).name}")
            continue
        if allowed == "*":
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or "/" not in m.group(1):
                continue  # a header beside the file
            target = folder_of(m.group(1))
            if target != own and target not in allowed and target not in ENTRY_POINTS.get(rel, []):
                problems.append(f"src/{rel}:{number}: {own}/ may not include \"{m.group(1)}\" "
                                f"(it may include {', '.join(allowed) or 'nothing else of ours'})")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
