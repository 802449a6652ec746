#!/usr/bin/env python3
"""Writes assets/art/shapes/<shape>/ from pictures.py.

Run from anywhere: python3 assets/art/tools/build.py  (needs python3-shapely)
Each part file holds the part's visible region (what is not covered by later
parts), grown by a few units so neighbours overlap under the outline.
"""
import json
import os
import sys

from shapely import affinity
from shapely.ops import unary_union

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from geom import pieces, region_d, ring_ds  # noqa: E402
import pictures  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shapes")
HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="1024" height="1024" '
        'viewBox="0 0 1024 1024">\n')
GROW = 3.0
MIN_PIECE = 400.0


def title(label):
    return label.replace("-", " ").capitalize()


def build(fn):
    name, parts, details = fn()
    # centre the picture in the frame
    x0, y0, x1, y1 = unary_union([g for _, g in parts]).bounds
    dx, dy = round(512 - (x0 + x1) / 2), round(512 - (y0 + y1) / 2)
    dx, dy = (dx if abs(dx) > 16 else 0), (dy if abs(dy) > 16 else 0)
    if dx or dy:
        parts = [(label, affinity.translate(g, dx, dy)) for label, g in parts]
        details = ['<g transform="translate(%d %d)">' % (dx, dy)] + details + ["</g>"]
    slug = fn.__name__.replace("_", "-")
    out = os.path.join(ROOT, slug)
    os.makedirs(out, exist_ok=True)
    for f in os.listdir(out):
        if f.endswith(".svg"):
            os.remove(f"{out}/{f}")
    problems = []
    visible = []
    for i, (label, g) in enumerate(parts):
        above = unary_union([p for _, p in parts[i + 1:]]) if i + 1 < len(parts) else None
        v = g.difference(above) if above is not None else g
        ps = [p for p in pieces(v) if p.area >= MIN_PIECE]
        if len(ps) != 1:
            problems.append(f"{slug}/{label}: {len(ps)} pieces")
        v = max(ps, key=lambda p: p.area) if ps else v
        if v.buffer(-20).is_empty:
            problems.append(f"{slug}/{label}: thinner than 40")
        b = v.bounds
        if b[0] < 0 or b[1] < 0 or b[2] > 1024 or b[3] > 1024:
            problems.append(f"{slug}/{label}: outside frame {b}")
        visible.append((label, v))
    entries = []
    for i, (label, v) in enumerate(visible, 1):
        fname = "part-%02d-%s.svg" % (i, label)
        grown = v.buffer(GROW, resolution=16, join_style=1)
        with open(f"{out}/{fname}", "w") as fh:
            fh.write(HEAD)
            fh.write('<path fill="#ffffff" fill-rule="evenodd" d="%s"/>\n</svg>\n' % region_d(grown))
        entries.append({"file": fname, "name": title(label), "order": i})
    with open(f"{out}/outline.svg", "w") as fh:
        fh.write(HEAD)
        for _, v in visible:
            for d in ring_ds(v):
                fh.write('<path d="%s" fill="none" stroke="#222222" stroke-width="%d" '
                         'stroke-linecap="round" stroke-linejoin="round"/>\n' % (d, pictures.SW))
        for d in details:
            fh.write(d + "\n")
        fh.write("</svg>\n")
    names = [e["name"] for e in entries]
    assert len(set(names)) == len(names), names
    assert 5 <= len(entries) <= 12, (slug, len(entries))
    with open(f"{out}/shape.json", "w") as fh:
        json.dump({"name": name, "parts": entries, "outline": "outline.svg"}, fh, indent=2)
        fh.write("\n")
    allb = unary_union([v for _, v in visible]).bounds
    print(f"{slug}: {len(entries)} parts, bounds {tuple(round(x) for x in allb)}")
    return problems


if __name__ == "__main__":
    probs = []
    for fn in pictures.ALL:
        probs += build(fn)
    for p in probs:
        print("WARN", p)
