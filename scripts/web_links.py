#!/usr/bin/env python3
"""Writes links.js, the addresses the page host may open: every address of
data/text/links.txt (the site with the pages the game opens on it), the Rate
page of the store, and the host's own privacy and store pages. Taken from the
data and the code at build time, so a new link cannot be left off by hand.

    python3 scripts/web_links.py OUT.js
"""
import json
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent


def found(pattern, file):
    text = (root / file).read_text(encoding="utf-8")
    got = re.findall(pattern, text)
    if not got:
        sys.exit(f"web_links.py: no {pattern!r} in {file}")
    return got


links = {}
for line in (root / "data/text/links.txt").read_text(encoding="utf-8").splitlines():
    key, sep, value = line.partition("=")
    if sep and not line.lstrip().startswith("#"):
        links[key.strip()] = value.strip()

urls = [v for k, v in links.items() if k != "site"]
site = links["site"].rstrip("/")
urls += [site + path for path in found(r'openPage\("([^"]+)"\)', "src/flow/Policy.cpp")]
app_id = found(r'applicationId\(\) const override \{ return "([^"]+)"', "src/platform/web/WebHost.h")[0]
hosts = {h for f in ("Screen7.h", "ZUDScreen7.h") for h in found(r'storeHost = "([^"]+)"', "src/minigames/" + f)}
for host in hosts:
    urls.append(f"{host}/store/apps/details?{app_id}")
urls += found(r'(?:privacyUrl|storeUrl) = "([^"]+)"', "src/app/Options.h")

bad = [u for u in urls if not u.startswith("https://")]
if bad:
    sys.exit("web_links.py: only https addresses open from the page: " + ", ".join(bad))
out = sorted(set(urls))
pathlib.Path(sys.argv[1]).write_text(
    "// Written by scripts/web_links.py: the addresses the page may open.\n"
    f"window.SootheLinks = Object.freeze({json.dumps(out, indent=2)});\n", encoding="utf-8")
