#!/usr/bin/env python3
"""Writes assets/art/stamps/*.svg: plain white shapes in a 0 0 256 256 frame
(the game tints them). Needs python3-shapely."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from geom import (circle, ellipse, rect, rounded, poly, star, path, stroke,  # noqa: E402
                  mirror, union, region_d)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stamps")
M = 128  # mirror axis


def flower():
    petals = union(*[circle(128 + 62 * math.cos(math.radians(a)), 128 + 62 * math.sin(math.radians(a)), 50)
                     for a in range(-90, 270, 72)])
    return petals.difference(circle(128, 128, 40)).union(circle(128, 128, 31))


def sun():
    rays = rounded(star(128, 128, 122, 84, 12), 4)
    return rays.difference(circle(128, 128, 74)).union(circle(128, 128, 64))


def smiley():
    face = circle(128, 128, 116)
    holes = union(ellipse(90, 100, 15, 22), ellipse(166, 100, 15, 22),
                  stroke("M 72 146 Q 128 206 184 146", 18))
    return face.difference(holes)


def paw():
    return union(path("M 128 122 C 178 122 210 170 200 200 C 190 230 160 214 128 214 "
                      "C 96 214 66 230 56 200 C 46 170 78 122 128 122 Z"),
                 ellipse(46, 112, 26, 34, -25), ellipse(96, 66, 27, 37, -8),
                 ellipse(160, 66, 27, 37, 8), ellipse(210, 112, 26, 34, 25))


def butterfly():
    top = path("M 124 112 C 100 50 40 20 22 60 C 8 100 50 134 124 134 Z")
    bot = path("M 124 140 C 80 134 36 160 46 200 C 58 236 110 222 124 162 Z")
    wings = union(top, bot, mirror(top, M), mirror(bot, M))
    body = ellipse(128, 142, 14, 72)
    ant = union(stroke("M 122 76 Q 110 40 88 30", 8), stroke("M 134 76 Q 146 40 168 30", 8),
                circle(88, 30, 10), circle(168, 30, 10))
    return wings.difference(body.buffer(7)).union(body).union(ant)


def moon():
    return circle(120, 132, 112).difference(circle(172, 104, 96))


def balloon():
    b = ellipse(128, 100, 82, 94)
    knot = poly((116, 202), (140, 202), (128, 186))
    string = stroke("M 128 200 Q 108 222 128 236 Q 144 244 134 250", 7)
    return union(b, rounded(knot, 2), string).difference(stroke("M 86 70 Q 94 48 114 40", 10))


def note():
    h1 = ellipse(72, 196, 38, 28, -20)
    h2 = ellipse(190, 172, 38, 28, -20)
    s1 = rect(96, 52, 16, 146)
    s2 = rect(214, 30, 16, 144)
    beam = poly((96, 52), (230, 22), (230, 62), (96, 92))
    return union(h1, h2, s1, s2, beam)


def fish():
    body = ellipse(110, 128, 92, 66)
    tail = rounded(poly((176, 128), (246, 68), (232, 128), (246, 188)), 8)
    return union(body, tail).difference(circle(70, 112, 13)).difference(
        stroke("M 150 80 Q 172 128 150 176", 9))


def cloud():
    return union(circle(80, 146, 50), circle(132, 112, 66), circle(188, 144, 48),
                 rect(46, 132, 176, 64, 32))


def heart():
    return path("M 128 232 C 40 168 6 118 24 72 C 42 26 106 22 128 74 "
                "C 150 22 214 26 232 72 C 250 118 216 168 128 232 Z")


STAMPS = {
    "star": lambda: rounded(star(128, 138, 122, 54), 8),
    "heart": heart,
    "flower": flower,
    "sun": sun,
    "smiley": smiley,
    "paw": paw,
    "butterfly": butterfly,
    "moon": moon,
    "balloon": balloon,
    "note": note,
    "fish": fish,
    "cloud": cloud,
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, fn in STAMPS.items():
        g = fn()
        b = g.bounds
        assert b[0] >= 0 and b[1] >= 0 and b[2] <= 256 and b[3] <= 256, (name, b)
        with open(os.path.join(OUT, name + ".svg"), "w") as fh:
            fh.write('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="256" height="256" '
                     'viewBox="0 0 256 256">\n<path fill="#ffffff" fill-rule="evenodd" d="%s"/>\n</svg>\n'
                     % region_d(g, 0.15))
        print(name, [round(x) for x in b])
