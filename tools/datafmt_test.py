#!/usr/bin/env python3
"""Cases for datafmt.py: numbers, layout, key order, and the --check/--write modes."""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datafmt  # noqa: E402

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "datafmt.py")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


class Numbers(unittest.TestCase):
    def test_shortest_text_of_the_same_float(self):
        cases = [
            (3.3000000000000007, "3.3"),
            (-0.49999999999999994, "-0.5"),
            (1.98889, "1.98889"),
            (0.1, "0.1"),
            (16 / 9, "1.7777778"),
            (2.0, "2"),
            (-8.0, "-8"),
            (7, "7"),
            (-2147483648, "-2147483648"),
            (1e-7, "1e-7"),
            (3e20, "3e20"),
            (-0.0, "-0.0"),
            (True, "true"),
        ]
        for value, text in cases:
            with self.subTest(value=value):
                self.assertEqual(datafmt.format_number(value), text)
                if not isinstance(value, bool):
                    self.assertEqual(f32(float(text)), f32(value), "reads back as the same float")

    def test_beyond_float_range_is_kept_for_the_loader_to_refuse(self):
        self.assertEqual(float(datafmt.format_number(1e300)), 1e300)


class Layout(unittest.TestCase):
    def test_form(self):
        doc = {
            "nodes": [
                {
                    "position": [1.00000001, -7.6, 0],
                    "children": [],
                    "name": "Back",
                    "components": [{"type": "Text", "text": "金币", "fontSize": 0.5}],
                    "active": False,
                }
            ],
            "long": ["a-rather-long-scene-name-%d" % i for i in range(6)],
            "vector": list(range(40)),
        }
        self.assertEqual(
            datafmt.canonical(json.dumps(doc)),
            """{
  "long": [
    "a-rather-long-scene-name-0",
    "a-rather-long-scene-name-1",
    "a-rather-long-scene-name-2",
    "a-rather-long-scene-name-3",
    "a-rather-long-scene-name-4",
    "a-rather-long-scene-name-5"
  ],
  "nodes": [
    {
      "name": "Back",
      "active": false,
      "position": [1, -7.6, 0],
      "components": [{"type": "Text", "fontSize": 0.5, "text": "金币"}],
      "children": []
    }
  ],
  "vector": [%s]
}
"""
            % ", ".join(str(i) for i in range(40)),
        )

    def test_the_form_is_a_fixed_point_and_keeps_the_data(self):
        folder = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")
        for path in datafmt.json_files([folder]):
            with self.subTest(path=os.path.basename(path)):
                text = read(path)
                once = datafmt.canonical(text)
                self.assertEqual(datafmt.canonical(once), once)
                self.assertEqual(json.loads(once).keys(), json.loads(text).keys())


class Modes(unittest.TestCase):
    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)

    def test_check_lists_and_write_mends(self):
        with tempfile.TemporaryDirectory() as folder:
            good = os.path.join(folder, "good.json")
            bad = os.path.join(folder, "bad.json")
            broken = os.path.join(folder, "broken.json")
            with open(good, "w") as f:
                f.write('{"scenes": ["health"]}\n')
            with open(bad, "w") as f:
                f.write('{"scale": [\n 0.30000001,\n 1\n]}')
            r = self.run_tool("--check", folder)
            self.assertEqual(r.returncode, 1)
            self.assertIn("bad.json", r.stdout)
            self.assertNotIn("good.json", r.stdout)
            self.assertEqual(self.run_tool("--write", folder).returncode, 0)
            self.assertEqual(read(bad), '{"scale": [0.3, 1]}\n')
            self.assertEqual(self.run_tool("--check", folder).returncode, 0)
            with open(broken, "w") as f:
                f.write('{"scale": [1,')
            r = self.run_tool("--check", folder)
            self.assertEqual(r.returncode, 2)
            self.assertIn("broken.json", r.stderr)
            self.assertEqual(self.run_tool("--check", os.path.join(folder, "missing.json")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
