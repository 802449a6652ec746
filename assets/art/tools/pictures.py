"""The colouring pictures. Each function returns (name, parts, details).

parts: list of (label, region) in drawing order (first = furthest back).
details: extra line art (SVG elements) drawn in outline.svg only.
All coordinates are in the shared 0 0 1024 1024 frame.
"""
import math

from geom import (taper, circle, ellipse, rect, rounded, poly, star, path, stroke,
                  mirror, rotate, union)

SW = 12  # outline width
DW = 10  # detail line width


def line(d, w=DW):
    return ('<path d="%s" fill="none" stroke="#222222" stroke-width="%d" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % (d, w))


def ring(cx, cy, r, w=DW):
    return ('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="#222222" '
            'stroke-width="%d"/>' % (cx, cy, r, w))


def dot(cx, cy, r):
    return '<circle cx="%g" cy="%g" r="%g" fill="#222222"/>' % (cx, cy, r)


def eye(cx, cy, r=22):
    """Dark pupil with a light gap suggested by a tiny ring cut-out."""
    return dot(cx, cy, r)


def cat():
    head = ellipse(512, 370, 215, 185)
    ear_l = rounded(poly((305, 330), (330, 90), (485, 215)), 18)
    inner_l = rounded(poly((345, 290), (355, 150), (450, 225)), 10)
    parts = [
        ("tail", stroke("M 640 840 Q 880 850 860 680 Q 850 575 770 560", 76)),
        ("body", ellipse(512, 710, 215, 225)),
        ("belly", ellipse(512, 745, 120, 150)),
        ("paw-left", ellipse(436, 918, 78, 46)),
        ("paw-right", ellipse(588, 918, 78, 46)),
        ("ear-left", ear_l),
        ("ear-right", mirror(ear_l)),
        ("inner-ear-left", inner_l),
        ("inner-ear-right", mirror(inner_l)),
        ("head", head),
        ("muzzle", union(ellipse(465, 468, 62, 46), ellipse(559, 468, 62, 46))),
    ]
    det = [
        eye(430, 360, 26), eye(594, 360, 26),
        '<path d="M 490 418 L 534 418 L 512 442 Z" fill="#222222" stroke="#222222" stroke-width="8" stroke-linejoin="round"/>',
        line("M 512 442 L 512 462"),
        line("M 512 462 Q 490 492 468 470"), line("M 512 462 Q 534 492 556 470"),
        line("M 400 450 L 300 430"), line("M 400 470 L 296 480"),
        line("M 624 450 L 724 430"), line("M 624 470 L 728 480"),
        line("M 420 900 L 420 935"), line("M 452 900 L 452 935"),
        line("M 572 900 L 572 935"), line("M 604 900 L 604 935"),
    ]
    return "Cat", parts, det


def house():
    door = union(rect(450, 710, 124, 160), circle(512, 712, 62))
    parts = [
        ("ground", ellipse(512, 885, 440, 75)),
        ("chimney", rect(640, 190, 92, 220, 6)),
        ("wall", rect(222, 468, 580, 404)),
        ("roof", rounded(poly((150, 505), (512, 165), (874, 505)), 16)),
        ("attic-window", circle(512, 385, 52)),
        ("door", door),
        ("window-left", rect(280, 565, 130, 130, 12)),
        ("window-right", rect(614, 565, 130, 130, 12)),
    ]
    det = [
        line("M 345 565 L 345 695"), line("M 280 630 L 410 630"),
        line("M 679 565 L 679 695"), line("M 614 630 L 744 630"),
        line("M 460 385 L 564 385"), line("M 512 333 L 512 437"),
        dot(550, 790, 11),
        line("M 686 150 Q 660 120 690 95 Q 720 70 695 40"),
        line("M 130 890 L 140 862 L 152 890"), line("M 870 880 L 882 852 L 892 880"),
        line("M 250 930 L 262 902 L 272 930"), line("M 760 935 L 772 907 L 782 935"),
    ]
    return "House", parts, det


def car():
    body = path("M 110 700 Q 110 598 210 590 L 760 582 Q 905 590 915 680 "
                "L 915 742 Q 915 772 885 772 L 140 772 Q 110 772 110 742 Z")
    cabin = rounded(poly((290, 600), (375, 412), (690, 412), (800, 600)), 24)
    parts = [
        ("road", rect(60, 838, 904, 78, 39)),
        ("cabin", cabin),
        ("window-back", rounded(poly((350, 585), (410, 452), (490, 452), (490, 585)), 14)),
        ("window-front", rounded(poly((532, 452), (640, 452), (735, 585), (532, 585)), 14)),
        ("body", body),
        ("headlight", circle(880, 640, 38).intersection(body)),
        ("wheel-back", circle(295, 775, 108)),
        ("wheel-front", circle(735, 775, 108)),
        ("hub-back", circle(295, 775, 46)),
        ("hub-front", circle(735, 775, 46)),
    ]
    det = [
        line("M 511 600 L 511 740"), line("M 430 640 L 470 640"), line("M 560 640 L 600 640"),
        line("M 110 660 L 150 660"),
        dot(295, 775, 9), dot(735, 775, 9),
        line("M 120 880 L 200 880"), line("M 420 880 L 600 880"), line("M 860 880 L 920 880"),
    ]
    return "Car", parts, det


def lens(x0, y0, x1, y1, h):
    """Leaf shape: the overlap of two circles, pointed at both ends."""
    L = math.hypot(x1 - x0, y1 - y0)
    R = (L * L / 4 + h * h) / (2 * h)
    nx, ny = -(y1 - y0) / L, (x1 - x0) / L
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    return circle(mx + nx * (R - h), my + ny * (R - h), R).intersection(
        circle(mx - nx * (R - h), my - ny * (R - h), R))


def flower():
    cx, cy = 512, 330
    names = ["petal-top", "petal-top-right", "petal-bottom-right",
             "petal-bottom", "petal-bottom-left", "petal-top-left"]
    petals = []
    for i, n in enumerate(names):
        a = -90 + 60 * i
        p = ellipse(cx + 140 * math.cos(math.radians(a)), cy + 140 * math.sin(math.radians(a)),
                    70, 112, a + 90)
        petals.append((n, p))
    parts = [
        ("stem", stroke("M 512 740 Q 492 600 512 420", 44)),
        ("leaf-left", lens(505, 650, 320, 560, 62)),
        ("leaf-right", lens(519, 610, 704, 520, 62)),
        ("pot", rounded(poly((378, 760), (646, 760), (612, 955), (412, 955)), 14)),
        ("pot-rim", rect(348, 715, 328, 76, 22)),
    ] + petals + [("centre", circle(cx, cy, 86))]
    det = [
        eye(482, 315, 13), eye(542, 315, 13),
        line("M 476 352 Q 512 382 548 352"),
        line("M 500 634 Q 420 600 360 582"), line("M 524 600 Q 610 560 670 540"),
    ]
    return "Flower", parts, det


def fish():
    body = ellipse(470, 500, 305, 205)
    parts = [
        ("bubble-small", circle(95, 175, 28)),
        ("bubble-middle", circle(150, 275, 36)),
        ("bubble-big", circle(90, 400, 44).difference(body)),
        ("tail", rounded(poly((700, 500), (925, 300), (885, 500), (925, 700)), 22)),
        ("fin-top", path("M 340 340 Q 430 150 650 330 Z")),
        ("fin-bottom", path("M 390 650 Q 460 850 630 650 Z")),
        ("body", body),
        ("stripe", body.intersection(circle(150, 500, 400)).difference(circle(150, 500, 315))),
        ("head", body.intersection(circle(150, 500, 315))),
        ("side-fin", lens(560, 540, 680, 600, 32).union(lens(560, 540, 690, 540, 30))),
    ]
    det = [
        ring(300, 440, 40), eye(308, 440, 20),
        line("M 190 540 Q 225 565 255 540"),
        line("M 640 440 Q 660 410 680 440"), line("M 700 500 Q 720 470 740 500"),
        line("M 640 480 Q 660 450 680 480"),
        line("M 760 500 L 860 430"), line("M 760 500 L 860 500"), line("M 760 500 L 860 570"),
        line("M 430 300 L 470 230"), line("M 520 300 L 550 240"),
    ]
    return "Fish", parts, det


def tree():
    crown = union(circle(512, 330, 200), circle(330, 430, 150), circle(694, 430, 150),
                  circle(400, 565, 130), circle(624, 565, 130), circle(512, 530, 160),
                  circle(355, 285, 130), circle(669, 285, 130))
    parts = [
        ("ground", ellipse(512, 900, 420, 72)),
        ("trunk", path("M 395 910 Q 455 870 452 760 L 452 560 L 572 560 L 572 760 "
                       "Q 569 870 629 910 Z")),
        ("crown", crown),
        ("apple-1", circle(355, 400, 44)),
        ("apple-2", circle(640, 300, 44)),
        ("apple-3", circle(580, 560, 44)),
        ("apple-4", circle(440, 220, 44)),
        ("hole", ellipse(512, 770, 32, 42)),
    ]
    det = []
    for x, y in ((355, 400), (640, 300), (580, 560), (440, 220)):
        det.append(line("M %d %d Q %d %d %d %d" % (x, y - 42, x + 4, y - 60, x + 14, y - 68)))
    det += [line("M 470 640 Q 490 660 480 690"), line("M 550 840 Q 540 810 556 790"),
            line("M 170 880 L 182 850 L 194 880"), line("M 820 890 L 832 860 L 844 890")]
    return "Tree", parts, det


def rocket():
    body = path("M 512 60 C 665 165 680 420 640 800 L 384 800 C 344 420 359 165 512 60 Z")
    fin = rounded(poly((392, 540), (258, 760), (262, 850), (402, 770)), 16)
    parts = [
        ("star-1", rounded(star(195, 230, 80, 36), 6)),
        ("star-2", rounded(star(835, 330, 66, 30), 6)),
        ("star-3", rounded(star(170, 620, 56, 26), 5)),
        ("flame-outer", path("M 412 780 Q 398 905 512 995 Q 626 905 612 780 Z")),
        ("flame-inner", path("M 458 790 Q 452 880 512 935 Q 572 880 566 790 Z")),
        ("fin-left", fin),
        ("fin-right", mirror(fin)),
        ("body", body),
        ("nose", body.intersection(circle(512, -150, 420))),
        ("base", body.intersection(circle(512, 1200, 510))),
        ("window", circle(512, 430, 78)),
    ]
    det = [
        ring(512, 430, 100),
        dot(430, 755, 9), dot(512, 760, 9), dot(594, 755, 9),
        line("M 130 760 L 190 760"), line("M 835 760 L 895 760"), line("M 850 820 L 880 820"),
        line("M 470 400 Q 480 375 505 368"),
    ]
    return "Rocket", parts, det


def butterfly():
    wt = path("M 500 430 C 400 210 170 110 140 280 C 118 420 280 525 500 525 Z")
    wb = path("M 500 540 C 330 515 190 620 235 760 C 285 890 445 830 500 640 Z")
    parts = [
        ("wing-bottom-left", wb),
        ("wing-bottom-right", mirror(wb)),
        ("wing-top-left", wt),
        ("wing-top-right", mirror(wt)),
        ("spot-top-left", circle(300, 330, 72)),
        ("spot-top-right", circle(724, 330, 72)),
        ("spot-bottom-left", circle(345, 700, 52)),
        ("spot-bottom-right", circle(679, 700, 52)),
        ("body", ellipse(512, 575, 44, 235)),
        ("head", circle(512, 305, 64)),
    ]
    det = [
        line("M 490 250 Q 450 150 390 120"), line("M 534 250 Q 574 150 634 120"),
        dot(390, 120, 18), dot(634, 120, 18),
        eye(490, 300, 10), eye(534, 300, 10),
        line("M 490 330 Q 512 348 534 330"),
        line("M 478 520 Q 512 535 546 520"), line("M 474 600 Q 512 615 550 600"),
        line("M 478 680 Q 512 695 546 680"),
    ]
    return "Butterfly", parts, det


def dog():
    ear = ellipse(318, 400, 66, 150, 18)
    parts = [
        ("tail", stroke("M 660 850 Q 820 850 840 700", 64)),
        ("body", ellipse(512, 710, 200, 222)),
        ("chest", ellipse(512, 730, 105, 140)),
        ("paw-left", ellipse(432, 918, 78, 46)),
        ("paw-right", ellipse(592, 918, 78, 46)),
        ("collar", ellipse(512, 565, 168, 48)),
        ("head", ellipse(512, 380, 190, 175)),
        ("patch", ellipse(592, 330, 62, 58)),
        ("muzzle", ellipse(512, 458, 100, 72)),
        ("nose", ellipse(512, 418, 44, 32)),
        ("ear-left", ear),
        ("ear-right", mirror(ear)),
    ]
    det = [
        eye(440, 335, 22), eye(592, 335, 22),
        line("M 512 450 L 512 478"),
        line("M 512 478 Q 486 505 460 485"), line("M 512 478 Q 538 505 564 485"),
        line("M 416 900 L 416 935"), line("M 448 900 L 448 935"),
        line("M 576 900 L 576 935"), line("M 608 900 L 608 935"),
        ring(512, 620, 22),
    ]
    return "Dog", parts, det


def sun_and_cloud():
    cloud_big = union(circle(540, 610, 120), circle(690, 600, 140), circle(810, 670, 100),
                      rect(470, 650, 420, 120, 60))
    cloud_small = union(circle(720, 240, 72), circle(800, 215, 90), circle(870, 260, 60),
                        rect(660, 240, 260, 80, 40))
    drop = path("M 0 -50 Q 36 0 32 22 Q 28 50 0 50 Q -28 50 -32 22 Q -36 0 0 -50 Z")
    from shapely import affinity
    parts = [
        ("sky", rect(72, 72, 880, 880, 80)),
        ("rays", rounded(star(370, 400, 280, 190, 12), 10)),
        ("sun", circle(370, 400, 160)),
        ("cloud-small", cloud_small),
        ("cloud-big", cloud_big),
        ("drop-1", affinity.translate(drop, 580, 850)),
        ("drop-2", affinity.translate(drop, 700, 870)),
        ("drop-3", affinity.translate(drop, 820, 850)),
    ]
    det = [
        eye(320, 370, 18), eye(420, 370, 18),
        line("M 300 440 Q 370 500 440 440"),
        line("M 270 420 Q 282 430 294 420"), line("M 446 420 Q 458 430 470 420"),
        line("M 560 700 Q 600 730 640 700"),
    ]
    return "Sun and cloud", parts, det


def boat():
    hull = path("M 170 650 L 870 650 Q 830 825 720 848 L 320 848 Q 210 825 170 650 Z")
    import math as m
    pts = [(70, 960)]
    for i in range(0, 89):
        x = 70 + i * 10
        pts.append((x, 805 + 22 * m.sin((x - 70) / 140.0 * 2 * m.pi)))
    pts.append((950, 960))
    sea = rounded(poly(*pts), 20)
    parts = [
        ("flag", rounded(poly((530, 96), (660, 130), (530, 166)), 8)),
        ("mast", rect(488, 90, 44, 580, 10)),
        ("sail-front", rounded(path("M 476 190 L 476 620 L 220 620 Q 370 420 476 190 Z"), 10)),
        ("sail-main", rounded(path("M 544 150 Q 720 380 850 620 L 544 620 Z"), 10)),
        ("hull", hull),
        ("hull-stripe", hull.intersection(rect(0, 600, 1024, 118))),
        ("porthole-1", circle(390, 775, 34)),
        ("porthole-2", circle(512, 775, 34)),
        ("porthole-3", circle(634, 775, 34)),
        ("sea", sea),
    ]
    det = [
        line("M 160 880 Q 200 860 240 880"), line("M 500 900 Q 540 880 580 900"),
        line("M 780 880 Q 820 860 860 880"), line("M 300 930 Q 340 910 380 930"),
        line("M 140 300 Q 160 280 180 300 Q 200 280 220 300"),
        line("M 240 200 Q 256 184 272 200 Q 288 184 304 200"),
    ]
    return "Boat", parts, det


def dinosaur():
    body = ellipse(440, 620, 255, 170)
    import math as m
    spikes = []
    for t in (200, 218, 236, 254, 272, 290, 308):
        a = m.radians(t)
        ex, ey = 440 + 255 * m.cos(a), 620 + 170 * m.sin(a)
        nx, ny = m.cos(a) / 255, m.sin(a) / 170
        nl = m.hypot(nx, ny)
        nx, ny = nx / nl, ny / nl
        tx, ty = -ny, nx
        spikes.append(rounded(poly((ex - tx * 34 - nx * 30, ey - ty * 34 - ny * 30),
                                   (ex + nx * 62, ey + ny * 62),
                                   (ex + tx * 34 - nx * 30, ey + ty * 34 - ny * 30)), 8))
    band = body.difference(ellipse(440, 630, 225, 145)).intersection(
        union(*[s.buffer(40) for s in spikes]).convex_hull)
    leg = lambda x: rect(x, 700, 96, 200, 30)
    parts = [
        ("tail", taper("M 300 650 Q 170 720 50 640", 150, 18)),
        ("leg-back-far", leg(215)),
        ("leg-front-far", leg(485)),
        ("body", body),
        ("belly", body.intersection(ellipse(450, 760, 230, 120))),
        ("spikes", union(band, *spikes)),
        ("spot-1", circle(360, 600, 46)),
        ("spot-2", circle(480, 560, 36)),
        ("neck", stroke("M 650 650 Q 700 520 740 300", 130)),
        ("head", ellipse(790, 240, 135, 92, -8)),
        ("leg-back-near", leg(300)),
        ("leg-front-near", leg(570)),
    ]
    det = [
        eye(810, 210, 20),
        line("M 830 275 Q 870 290 905 260"),
        dot(895, 215, 7),
        line("M 320 880 L 320 900"), line("M 348 880 L 348 900"), line("M 376 880 L 376 900"),
        line("M 590 880 L 590 900"), line("M 618 880 L 618 900"), line("M 646 880 L 646 900"),
        line("M 720 200 Q 740 190 760 200"),
    ]
    return "Dinosaur", parts, det


ALL = [cat, house, car, flower, fish, tree, rocket, butterfly, dog, sun_and_cloud, boat, dinosaur]
