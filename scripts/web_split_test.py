#!/usr/bin/env python3
"""The web build's package check on small fixtures: it passes the game's own
data as split, and fails a way-in scene that shows a second-package picture
(directly or through a template it places)."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))
import web_split  # noqa: E402


def write(path, obj):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(obj), encoding="utf-8")


class Fixture:
    """A data folder with every way-in scene, and the two sprite folders as split."""

    def __init__(self, root, scenes=None, templates=None):
        self.data = root / "data"
        for s in web_split.FIRST_SCENES:
            write(self.data / "scenes" / f"{s}.json", (scenes or {}).get(s, {"name": s}))
        for t, body in (templates or {}).items():
            write(self.data / "templates" / f"{t}.json", body)
        (self.data / "templates").mkdir(parents=True, exist_ok=True)
        self.sprites = root / "sprites"
        self.sprites.mkdir()
        for name in ("bg_menu.png", "slime_blob.png", "age_12.png", "jelly.png", "sizes.txt"):
            (self.sprites / name).write_bytes(b"")
        self.first_dir, self.later_dir = root / "first", root / "later"
        self.first_dir.mkdir()
        self.later_dir.mkdir()
        listed = root / "first.txt"
        assert web_split.main(["first", str(self.data), str(self.sprites), str(listed)]) == 0
        self.first = listed.read_text(encoding="utf-8").split()
        for p in self.sprites.iterdir():
            ((self.first_dir if p.name in self.first else self.later_dir) / p.name).write_bytes(b"")

    def check(self):
        run = subprocess.run([sys.executable, str(here / "web_split.py"), "check", str(self.data),
                              str(self.first_dir), str(self.later_dir)], capture_output=True, text=True)
        return run.returncode, run.stderr


class SplitCheck(unittest.TestCase):
    def test_cases(self):
        menu = {"name": "Canvas", "children": [{"sprite": "bg_menu"}]}
        cases = [
            # (what, scenes, templates, first-package files, exit code, fault line)
            ("pictures named by the way in go first, the code's and non-pictures too",
             {"ZUPScene1": menu}, {}, ["age_12.png", "bg_menu.png", "sizes.txt"], 0, ""),
            ("a shared template's pictures go first",
             {"ZUPScene1": menu}, {"BarSlot": {"sprite": "jelly"}}, ["age_12.png", "bg_menu.png", "jelly.png",
                                                                    "sizes.txt"], 0, ""),
            ("a way-in scene placing a toy's template that shows a second-package picture",
             {"ZUPScene2": {"children": [{"template": "SlimeBlob"}]}}, {"SlimeBlob": {"sprite": "slime_blob"}},
             ["age_12.png", "sizes.txt"], 1,
             "ZUPScene2 (through the template SlimeBlob) names the picture slime_blob, which is in the second package"),
            ("a toy template placed two deep",
             {"Consent": {"children": [{"template": "SlimeFrame"}]}},
             {"SlimeFrame": {"children": [{"template": "SlimeBlob"}]}, "SlimeBlob": {"sprite": "slime_blob"}},
             ["age_12.png", "sizes.txt"], 1,
             "Consent (through the template SlimeBlob) names the picture slime_blob, which is in the second package"),
        ]
        for what, scenes, templates, first, code, line in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                f = Fixture(pathlib.Path(tmp), scenes, templates)
                self.assertEqual(f.first, first)
                got, err = f.check()
                self.assertEqual(got, code, err)
                self.assertIn(line, err)

    def test_a_picture_moved_to_the_second_package_by_hand_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            f = Fixture(pathlib.Path(tmp), {"ZUPScene1": {"sprite": "bg_menu"}})
            (f.first_dir / "bg_menu.png").rename(f.later_dir / "bg_menu.png")
            code, err = f.check()
            self.assertEqual(code, 1)
            self.assertIn("ZUPScene1 names the picture bg_menu, which is in the second package", err)

    def test_a_missing_way_in_scene_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            f = Fixture(pathlib.Path(tmp))
            (f.data / "scenes" / "Splash.json").unlink()
            code, err = f.check()
            self.assertEqual(code, 1)
            self.assertIn("Splash: a way-in scene with no data file", err)


if __name__ == "__main__":
    unittest.main()
