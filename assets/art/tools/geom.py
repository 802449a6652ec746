"""Small geometry helpers used to author the colouring pictures and stamps.

Needs python3-shapely (Debian). Only used when re-drawing the art; the game
reads the generated SVG files.
"""
import math
import re

from shapely import affinity
from shapely.geometry import LineString, MultiPolygon, Point, Polygon, box
from shapely.ops import unary_union

RES = 48  # quarter-circle segments


def circle(cx, cy, r):
    return Point(cx, cy).buffer(r, resolution=RES)


def ellipse(cx, cy, rx, ry, rot=0):
    g = affinity.scale(Point(0, 0).buffer(1, resolution=RES), rx, ry, origin=(0, 0))
    g = affinity.rotate(g, rot, origin=(0, 0))
    return affinity.translate(g, cx, cy)


def rect(x, y, w, h, r=0):
    if r <= 0:
        return box(x, y, x + w, y + h)
    return box(x + r, y + r, x + w - r, y + h - r).buffer(r, resolution=RES)


def rounded(g, r):
    """Round convex corners of a shape by r."""
    return g.buffer(-r, resolution=RES).buffer(r, resolution=RES)


def poly(*pts):
    return Polygon(pts)


def star(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Polygon(pts)


def _sample_path(d, steps=24):
    toks = re.findall(r"[MLQCZmlqcz]|-?\d+(?:\.\d+)?", d)
    pts, cur, i, cmd = [], (0.0, 0.0), 0, None
    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t.upper()
            i += 1
            if cmd == "Z":
                continue
        def num(k):
            return float(toks[i + k])
        if cmd in ("M", "L"):
            cur = (num(0), num(1))
            pts.append(cur)
            i += 2
        elif cmd == "Q":
            c1, p = (num(0), num(1)), (num(2), num(3))
            for s in range(1, steps + 1):
                u = s / steps
                x = (1 - u) ** 2 * cur[0] + 2 * (1 - u) * u * c1[0] + u * u * p[0]
                y = (1 - u) ** 2 * cur[1] + 2 * (1 - u) * u * c1[1] + u * u * p[1]
                pts.append((x, y))
            cur = p
            i += 4
        elif cmd == "C":
            c1, c2, p = (num(0), num(1)), (num(2), num(3)), (num(4), num(5))
            for s in range(1, steps + 1):
                u = s / steps
                a, b, c, e = (1 - u) ** 3, 3 * (1 - u) ** 2 * u, 3 * (1 - u) * u * u, u ** 3
                pts.append((a * cur[0] + b * c1[0] + c * c2[0] + e * p[0],
                            a * cur[1] + b * c1[1] + c * c2[1] + e * p[1]))
            cur = p
            i += 6
        else:
            i += 1
    return pts


def path(d):
    """Closed region from a path made of absolute M/L/Q/C/Z commands."""
    return Polygon(_sample_path(d)).buffer(0)


def stroke(d, width):
    """Region swept by a round pen of the given width along an open path."""
    return LineString(_sample_path(d)).buffer(width / 2.0, resolution=RES)


def mirror(g, cx=512):
    return affinity.scale(g, -1, 1, origin=(cx, 0))


def rotate(g, a, origin):
    return affinity.rotate(g, a, origin=origin)


def union(*gs):
    return unary_union(gs)


def pieces(g):
    if g.is_empty:
        return []
    if isinstance(g, Polygon):
        return [g]
    return [p for p in getattr(g, "geoms", []) if isinstance(p, Polygon)]


def _ring_d(coords, prec=1):
    c = list(coords)
    if len(c) > 1 and c[0] == c[-1]:
        c = c[:-1]
    fmt = "%%.%df" % prec
    parts = ["M" + fmt % c[0][0] + " " + fmt % c[0][1]]
    for x, y in c[1:]:
        parts.append(fmt % x + " " + fmt % y)
    return " L".join(parts) + " Z"


def region_d(g, tol=0.25):
    g = g.simplify(tol, preserve_topology=True)
    out = []
    for p in pieces(g):
        out.append(_ring_d(p.exterior.coords))
        for r in p.interiors:
            out.append(_ring_d(r.coords))
    return " ".join(out)


def ring_ds(g, tol=0.25):
    g = g.simplify(tol, preserve_topology=True)
    out = []
    for p in pieces(g):
        out.append(_ring_d(p.exterior.coords))
        for r in p.interiors:
            out.append(_ring_d(r.coords))
    return out


def taper(d, w0, w1):
    """Region swept along a path by a pen shrinking from width w0 to w1."""
    pts = _sample_path(d, 40)
    n = len(pts) - 1
    discs = [Point(p).buffer((w0 + (w1 - w0) * i / n) / 2.0, resolution=RES)
             for i, p in enumerate(pts)]
    return unary_union([unary_union([a, b]).convex_hull for a, b in zip(discs, discs[1:])])
