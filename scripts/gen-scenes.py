#!/usr/bin/env python3
"""Writes the game's scenes and templates (assets/scenes, assets/templates) and the palette
pictures (assets/art/palette) from the pictures in assets/art.

The scene files are data an editor would normally write; here this script is the editor. Run it
after adding a picture or changing the layout, and commit what it writes:

    python3 scripts/gen-scenes.py
"""
import json
import math
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ASSETS, "art")

# World units: the picture is PICTURE wide; the main camera shows 2 * CAMERA_SIZE vertically.
CAMERA_SIZE = 5.0
CANVAS_SCALE = 0.01            # world-space canvases: 100 canvas units per world unit
PICTURE = 540                  # canvas units (5.4 world units: fits a phone held upright)
PART_RASTER = 512              # pixels of a part's sprite
OUTLINE_RASTER = 768
OUTLINE_ORDER = 32000          # the shapes canvas draws the outline above every part and stroke
CURSOR_ORDER = 32700
HUD_ORDER = CURSOR_ORDER - 100  # the game's screen canvas: above the picture, under the cursor
REFERENCE = [1920, 1080]
# Layout. A button's press area is BUTTON reference units square: at the smallest screens (800 x 450,
# 450 x 800) the canvas scaler shows 1 unit as 0.42 px, so that is 50 px. Panels keep MARGIN from the
# screen edges.
BUTTON = 120
MARGIN = 20
# Screen shapes (width / height), each below its bound: a canvas takes the placement of the lowest
# bound above its shape, and a wide one the rect's own values. The game's picture is always 0.54 of
# the screen's height, so the nearer a screen is to square, the less room it leaves at the sides:
#  - VERY_TALL: phones of 9:19.5 and narrower (the upright layout, its palette a little smaller);
#  - TALL: upright screens from 9:16 to 3:4 (panels above and below the picture); from
#    SHORT_TALL_BELOW on the palette is smaller (0.9, then 0.8 from SHORTER_TALL_BELOW), as the
#    picture leaves less room under it;
#  - UPRIGHTISH: 3:4 up to nearly square (tools on the left, thickness and zoom on the right, the
#    palette under the picture);
#  - SQUARE: about square up to 5:4 (the wide layout, the palette in two columns).
VERY_TALL_BELOW = 0.5
SHORT_TALL_BELOW = 0.57
SHORTER_TALL_BELOW = 0.62
TALL_BELOW = 0.74
UPRIGHTISH_BELOW = 0.95
SQUARE_BELOW = 1.25
# Album: an entry is ENTRY units square (ENTRY_TALL times that on an upright screen). The game code
# scales a thumbnail by THUMB_RATIO times the screen's width / height, so an upright screen also
# scales the thumbnail's holder (THUMB_TALL) to keep the picture as large in its entry.
# Square screens (below SQUARE_BELOW, not upright) keep the page between the arrows, ENTRY_SQUARE
# times as large, with the thumbnail's holder scaled by THUMB_SQUARE (THUMB_UPRIGHTISH).
ENTRY = 460
ENTRY_TALL = 2.0
ENTRY_SQUARE = 1.8
THUMB_RATIO = 0.56
THUMB_TALL = 2.8
THUMB_SQUARE = 1.8
THUMB_UPRIGHTISH = 2.2  # below UPRIGHTISH_BELOW, where the game code's scale is smaller still

SHAPES = ["cat", "house", "car", "flower", "fish", "tree", "rocket", "butterfly", "dog",
          "sun-and-cloud", "boat", "dinosaur"]

# Palette: name, colour. Twelve bright colours a child knows, plus black and white.
COLOURS = [
    ("red", "#e53935"), ("orange", "#fb8c00"), ("yellow", "#fdd835"), ("lime", "#9ccc65"),
    ("green", "#43a047"), ("sky", "#4fc3f7"), ("blue", "#1e88e5"), ("purple", "#8e24aa"),
    ("pink", "#f06292"), ("brown", "#8d6e63"), ("grey", "#9e9e9e"), ("black", "#212121"),
    ("white", "#ffffff"),
]
# Rainbow-like gradients for the paint brush.
GRADIENTS = [
    ("rainbow", ["#e53935", "#fdd835", "#43a047", "#1e88e5", "#8e24aa"]),
    ("sunset", ["#fb8c00", "#f06292", "#8e24aa"]),
    ("ocean", ["#4fc3f7", "#1e88e5", "#43a047"]),
]
STAMPS = [("star", "#fdd835"), ("heart", "#e53935"), ("flower", "#f06292"), ("sun", "#fb8c00"),
          ("smiley", "#fdd835"), ("paw", "#8d6e63"), ("butterfly", "#8e24aa"), ("moon", "#4fc3f7"),
          ("balloon", "#1e88e5"), ("note", "#212121"), ("fish", "#fb8c00"), ("cloud", "#90caf9")]


def hex_rgba(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [a]


def write_json(rel, doc):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def svg_body(path):
    text = open(path, encoding="utf-8").read()
    inner = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S)
    return re.sub(r"</svg>\s*$", "", inner.strip(), flags=re.S)


def write_svg(rel, body, size=128):
    path = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n%s\n</svg>\n' % (size, size, size, size, body))


# ---- palette pictures -----------------------------------------------------------------------

# The point of each tool's icon that draws, as drawn in art/ui/TOOL.svg: a point of the unrotated
# shape and the rotation the icon's group applies about (64, 64).
TOOL_TIPS = {"pencil": ((64, 121), 45), "brush": ((64, 124), 40), "crayon": ((64, 122), 45),
             "fill": ((106, 109), 0)}
ICON_IN_PALETTE = (22, 0.66)  # the icon's offset and scale in a palette picture


def tool_tip_pivot(tool):
    """The tip of the tool's icon in its palette picture, as a sprite pivot (0..1, y up)."""
    (x, y), degrees = TOOL_TIPS[tool]
    a = math.radians(degrees)
    # SVG rotation: clockwise on screen, y down.
    rx = 64 + (x - 64) * math.cos(a) - (y - 64) * math.sin(a)
    ry = 64 + (x - 64) * math.sin(a) + (y - 64) * math.cos(a)
    offset, scale = ICON_IN_PALETTE
    return ((offset + rx * scale) / 128, 1 - (offset + ry * scale) / 128)


def palette_pictures():
    """A palette entry's picture is the tool's icon over a blob of the entry's colour, so that a
    tool button showing the variant still shows which tool it is."""
    blob = svg_body(os.path.join(ART, "ui", "swatch.svg"))
    for tool in ("pencil", "brush", "crayon", "fill"):
        icon = svg_body(os.path.join(ART, "ui", tool + ".svg"))
        entries = [(n, c) for n, c in COLOURS]
        if tool == "brush":
            entries = entries + [(n, cs[0]) for n, cs in GRADIENTS]
        for name, colour in entries:
            coloured_blob = blob.replace('fill="#ffffff"', 'fill="%s" stroke="#2b2b3a" stroke-width="5"' % colour)
            if tool == "brush" and name in dict(GRADIENTS):
                stops = dict(GRADIENTS)[name]
                stop_tags = "".join('<stop offset="%.3f" stop-color="%s"/>' % (i / (len(stops) - 1), c)
                                    for i, c in enumerate(stops))
                coloured_blob = ('<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">%s</linearGradient>'
                                 '</defs>' % stop_tags) + blob.replace(
                    'fill="#ffffff"', 'fill="url(#g)" stroke="#2b2b3a" stroke-width="5"')
            body = coloured_blob + '\n<g transform="translate(%g %g) scale(%g)">' % (
                ICON_IN_PALETTE[0], ICON_IN_PALETTE[0], ICON_IN_PALETTE[1]) + icon + "</g>"
            write_svg("palette/%s-%s.svg" % (tool, name), body)
    for name, colour in STAMPS:
        body = svg_body(os.path.join(ART, "stamps", name + ".svg"))
        body = body.replace('fill="#ffffff"', 'fill="%s" stroke="#2b2b3a" stroke-width="6" stroke-linejoin="round"'
                            % colour)
        write_svg("palette/stamp-%s.svg" % name, body, 256)


# ---- small builders -------------------------------------------------------------------------

class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def obj(ids, name, components=(), children=(), rect=None, transform=None, **extra):
    o = {"id": ids(), "name": name}
    o.update(extra)
    if rect is not None:
        o["rect"] = rect
    if transform is not None:
        o["transform"] = transform
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(size=None, pos=None, amin=None, amax=None, pivot=None, z=None, scale=None, rotation=None):
    r = {}
    if amin is not None:
        r["anchorMin"] = amin
    if amax is not None:
        r["anchorMax"] = amax
    if pivot is not None:
        r["pivot"] = pivot
    if size is not None:
        r["sizeDelta"] = size
    if pos is not None:
        r["anchoredPosition"] = pos
    if z is not None:
        r["z"] = z
    if scale is not None:
        r["scale"] = scale
    if rotation is not None:
        r["rotation"] = rotation
    return r


def stretch(margin=0):
    return rect(size=[-2 * margin, -2 * margin], amin=[0, 0], amax=[1, 1])


def placed(o, below, pos, amin, amax=None, pivot=(0.5, 0.5), size=None, grid=None, scale=None):
    """Gives a UI object its placement on screens narrower than `below`; its rect is the one for a
    wide screen. The first placement given is the component's own (its tall one), others follow."""
    r = o["rect"]
    c = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
         "sizeDelta": size or r.get("sizeDelta", [100, 100]), "anchoredPosition": list(pos)}
    if grid:
        c["gridConstraint"], c["gridConstraintCount"] = grid
    if scale:
        c["scale"] = list(scale)
    layout = next((x for x in o.get("components", []) if x["type"] == "AspectLayout"), None)
    if layout is None:
        o.setdefault("components", []).append(dict({"type": "AspectLayout", "tallBelowAspect": below}, **c))
    else:
        layout.setdefault("placements", []).append(dict({"belowAspect": below}, **c))
    return o


def as_wide(o, below):
    """Keeps the wide placement (the rect's own values) on screens narrower than `below`."""
    r = o["rect"]
    return placed(o, below, r.get("anchoredPosition", [0, 0]), r.get("anchorMin", [0.5, 0.5]),
                  r.get("anchorMax"), r.get("pivot", [0.5, 0.5]), r.get("sizeDelta"))


def tall(o, pos, amin, amax=None, pivot=(0.5, 0.5), size=None, grid=None, scale=None):
    """The placement on an upright screen."""
    return placed(o, TALL_BELOW, pos, amin, amax, pivot, size, grid, scale)


def sprite(path, size=None, ppu=None, pivot=None):
    s = {"path": path}
    if size:
        s["size"] = [size, size]
    if ppu:
        s["pixelsPerUnit"] = ppu
    if pivot:
        s["pivot"] = [round(pivot[0], 4), round(pivot[1], 4)]
    return s


def ui_icon(name):
    return sprite("art/ui/%s.svg" % name, 128)


def image(spr=None, color=None, raycast=True):
    c = {"type": "Image"}
    if spr is not None:
        c["sprite"] = spr
    if color is not None:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(t, size=40, color=None, align=4, bold=True):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "bold": bold}
    if color is not None:
        c["color"] = color
    return c


# Interface sounds (scripts/gen-sounds.py), by player name: clip and volume. Soft under the
# drawing sounds, so a child hears what a press did without being startled.
UI_SOUNDS = {"Click": ("click.wav", 0.5), "Tool": ("tool.wav", 0.6), "Colour": ("colour.wav", 0.5),
             "Thickness": ("thickness.wav", 0.55), "Page": ("page.wav", 0.6), "Yes": ("yes.wav", 0.6),
             "No": ("no.wav", 0.6)}
UI_SOUND_IDS = {}  # player name -> id inside templates/AudioSources.json, set when it is written


def sound(name):
    """A call that plays one of the kept interface sounds."""
    return {"target": {"template": "templates/AudioSources.json", "ref": UI_SOUND_IDS[name]}, "method": "Play"}


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(calls, interactable=True, click="Click"):
    """A button that plays its sound (a plain click unless named) before its own calls."""
    b = {"type": "Button", "onClick": ([sound(click)] if click else []) + list(calls)}
    if not interactable:
        b["interactable"] = False
    return b


def round_button(ids, name, icon, calls, pos, size=120, amin=(0.5, 0.5), amax=None, colour="#ffffff", extra=()):
    """A round, finger-sized button with an icon."""
    amax = amax or amin
    return obj(ids, name, rect=rect(size=[size, size], pos=pos, amin=list(amin), amax=list(amax)),
               components=[image(ui_icon("button"), hex_rgba(colour)), button(calls)] + list(extra),
               children=[obj(ids, "Icon", rect=stretch(size * 0.14), components=[image(ui_icon(icon), raycast=False)])])


def hud_canvas(ids, name, children, order=0, camera=None):
    """A screen canvas; with a camera it is drawn by that camera among its sprites, by sorting order."""
    canvas = {"type": "Canvas", "renderMode": 0, "sortingOrder": order}
    if camera is not None:
        canvas.update(renderMode=1, worldCamera={"ref": camera})
    return obj(ids, name, rect=rect(size=REFERENCE, pivot=[0.5, 0.5]), layer="UI",
               components=[canvas,
                           {"type": "CanvasScaler", "referenceResolution": REFERENCE, "matchWidthOrHeight": 0.5}],
               children=children)


def main_camera(ids, colour, culling=None, name="MainCamera"):
    cam = {"type": "Camera", "orthographic": True, "orthographicSize": CAMERA_SIZE,
           "backgroundColor": hex_rgba(colour), "depth": 0}
    if culling is not None:
        cam["cullingMask"] = culling
    return obj(ids, name, tag="MainCamera", transform={"position": [0, 0, -10]}, components=[cam])


LAYER = {"Default": 0, "TransparentFX": 1, "Ignore Raycast": 2, "Water": 3, "UI": 4, "MiddleCamera": 5, "Shapes": 6}
ALL_BUT_SHAPES = ~(1 << LAYER["Shapes"]) & 0x7FFFFFFF
PAGE_DOT_ON = sprite("art/ui/generated/page-dot-on.svg", 128)
PAGE_DOT_OFF = sprite("art/ui/generated/page-dot-off.svg", 128)
ARROW = {"path": "art/ui/arrow.svg", "size": [128, 128], "pixelsPerUnit": 160, "pivot": [0.125, 0.922]}


# ---- templates ------------------------------------------------------------------------------

def shape_template(name):
    info = json.load(open(os.path.join(ART, "shapes", name, "shape.json"), encoding="utf-8"))
    ids = Ids()
    part_ppu = PART_RASTER / PICTURE
    parts = []
    for p in info["parts"]:
        parts.append(obj(ids, p["name"], layer="Shapes", transform={"position": [0, 0, 0]}, components=[
            {"type": "SpriteRenderer", "sprite": sprite("art/shapes/%s/%s" % (name, p["file"]), PART_RASTER, part_ppu),
             "color": [1, 1, 1, 1], "sortingOrder": -200 + p["order"]},
            {"type": "VimbaQorviShapePart"},
            {"type": "SpriteCollider2D", "alphaThreshold": 0.5}]))
    root = obj(ids, info["name"], layer="Shapes", rect=rect(size=[PICTURE, PICTURE]), components=[
        image(sprite("art/shapes/%s/%s" % (name, info["outline"]), OUTLINE_RASTER), raycast=False),
        {"type": "EventTrigger", "triggers": []},
        {"type": "VimbaQorviUIEvents"},
        {"type": "VimbaQorviShape"}],
        children=[obj(ids, "Parts", layer="Shapes", rect=rect(size=[PICTURE, PICTURE]), children=parts)])
    write_json("templates/shapes/%s.json" % name, {"objects": [root]})
    return info["name"]


def common_templates():
    names = [shape_template(s) for s in SHAPES]
    ids = Ids()
    write_json("templates/ShapesManager.json", {"objects": [obj(ids, "ShapesManager", components=[
        {"type": "VimbaQorviShapesManager", "shapes": [
            {"showContents": True, "gamePrefab": {"template": "templates/shapes/%s.json" % s}} for s in SHAPES]}])]})

    # The kept shapes canvas: a world-space canvas on its own layer, so that only the game's
    # cameras see it; it holds the live shape copies. The shape counter is not on it (it would zoom
    # with the picture): the game scene puts one on its screen canvas.
    ids = Ids()
    container = obj(ids, "ShapesContainer", layer="Shapes", rect=rect(size=[PICTURE, PICTURE]))
    write_json("templates/ShapesCanvas.json", {"objects": [obj(
        ids, "ShapesCanvas", layer="Shapes",
        rect=rect(size=[PICTURE, PICTURE], scale=[CANVAS_SCALE, CANVAS_SCALE, 1]),
        components=[{"type": "Canvas", "renderMode": 2, "sortingOrder": OUTLINE_ORDER},
                    {"type": "VimbaQorviShapesCanvas", "shapesContainer": {"ref": container["id"]}}],
        children=[container])]})

    # The kept sound players, one child each; buttons in every scene play them by reference.
    ids = Ids()
    players = []
    for name, (clip, volume) in UI_SOUNDS.items():
        players.append(obj(ids, name, components=[
            {"type": "AudioSource", "clip": "sound/%s" % clip, "playOnAwake": False, "volume": volume}]))
        UI_SOUND_IDS[name] = players[-1]["id"]
    write_json("templates/AudioSources.json", {"objects": [obj(ids, "AudioSources", components=[
        {"type": "VimbaQorviAudioSources"}], children=players)]})

    # A stroke and its paint drip.
    ids = Ids()
    write_json("templates/PaintLine.json", {"objects": [obj(ids, "PaintLine", layer="MiddleCamera",
        rect=rect(size=[1, 1]), components=[
            {"type": "LineRenderer", "startWidth": 0.05, "endWidth": 0.05, "numCapVertices": 6,
             "numCornerVertices": 4, "useWorldSpace": True},
            {"type": "VimbaQorviPaintLine"}])]})
    ids = Ids()
    write_json("templates/Line.json", {"objects": [obj(ids, "QorviLine", layer="MiddleCamera",
        rect=rect(size=[1, 1]), components=[
            {"type": "LineRenderer", "startWidth": 0.1, "endWidth": 0.1, "numCapVertices": 8,
             "numCornerVertices": 6, "useWorldSpace": True},
            {"type": "VimbaQorviLine", "paintLinePrefab": {"template": "templates/PaintLine.json"},
             "offsetBetweenPoints": 0.04, "useBezier": True}])]})
    ids = Ids()
    write_json("templates/Stamp.json", {"objects": [obj(ids, "Stamp", layer="MiddleCamera",
        transform={"scale": [0.9, 0.9, 1]}, components=[{"type": "SpriteRenderer", "color": [1, 1, 1, 1]}])]})

    # Album: a page, an entry and a page pointer.
    ids = Ids()
    write_json("templates/AlbumPage.json", {"objects": [obj(ids, "Group", tag="Group", layer="UI",
        rect=rect(size=[900, 700]), components=[
            {"type": "VimbaGroup"}, {"type": "GridLayout", "cellSize": [ENTRY, ENTRY], "spacing": [40, 40],
                                     "constraint": 1, "constraintCount": 1}])]})
    ids = Ids()
    entry = obj(ids, "QorviShape", layer="UI", rect=rect(size=[ENTRY, ENTRY]), components=[
        image(ui_icon("panel"), [1, 1, 1, 1]), button([]), {"type": "VimbaQorviTableShape"},
        {"type": "Animator", "parameters": [], "effects": []}],
        children=[tall(obj(ids, "Content", layer="UI", rect=stretch(40)), [0, 0], (0, 0), (1, 1),
                       size=[-80, -80], scale=(THUMB_TALL, THUMB_TALL))])
    for below, thumb in ((UPRIGHTISH_BELOW, THUMB_UPRIGHTISH), (SQUARE_BELOW, THUMB_SQUARE)):
        placed(entry["children"][0], below, [0, 0], (0, 0), (1, 1), size=[-80, -80], scale=(thumb, thumb))
    tall(entry, [0, 0], (0.5, 0.5), scale=(ENTRY_TALL, ENTRY_TALL))
    placed(entry, SQUARE_BELOW, [0, 0], (0.5, 0.5), scale=(ENTRY_SQUARE, ENTRY_SQUARE))
    write_json("templates/AlbumEntry.json", {"objects": [entry]})
    # Page dots: the press area is a whole button; the dot drawn in it is small.
    write_svg("ui/generated/page-dot-on.svg", '<circle cx="64" cy="64" r="26" fill="#ffffff"/>')
    write_svg("ui/generated/page-dot-off.svg", '<path fill="#ffffff" fill-rule="evenodd" d="M 38 64 A 26 26 0 1 0 '
              '90 64 A 26 26 0 1 0 38 64 Z M 46 64 A 18 18 0 1 0 82 64 A 18 18 0 1 0 46 64 Z"/>')
    ids = Ids()
    write_json("templates/AlbumPointer.json", {"objects": [obj(ids, "Pointer", tag="Pointer", layer="UI",
        rect=rect(size=[40, 40]), components=[
            image(PAGE_DOT_OFF, hex_rgba("#5c6bc0")), button([], click=None), {"type": "VimbaPointer"}])]})
    return names


SINGLETONS = [{"template": "templates/ShapesManager.json"}, {"template": "templates/ShapesCanvas.json"},
              {"template": "templates/AudioSources.json"}]


def singleton_manager(ids):
    return obj(ids, "SingletonManager", components=[{"type": "VimbaQorviSingletonManager", "values": SINGLETONS}])


# ---- scenes ---------------------------------------------------------------------------------

def logo_scene():
    ids = Ids()
    objects = [
        main_camera(ids, "#fff8e1", ALL_BUT_SHAPES),
        singleton_manager(ids),
        obj(ids, "Logo", components=[{"type": "VimbaQorviLogo", "nextSceneName": "Album", "sleepTime": 2.5},
                                     {"type": "inters"}]),
        hud_canvas(ids, "LogoCanvas", [
            obj(ids, "Picture", rect=rect(size=[420, 420], pos=[0, 60]), components=[image(sprite("art/ui/logo.svg", 512))]),
            obj(ids, "Title", rect=rect(size=[900, 140], pos=[0, -240]),
                components=[text("Brushwix", 110, hex_rgba("#5c6bc0"))]),
        ]),
    ]
    write_json("scenes/Logo.json", {"objects": objects})


def album_scene():
    """Wide: leave, title and page counter along the top, the page between the arrows, dots at the
    bottom. Upright: the page under the title, arrows and counter under it, dots in two rows."""
    ids = Ids()
    cam = main_camera(ids, "#e8eaf6", ALL_BUT_SHAPES)
    hub_id = ids()
    hub = {"id": hub_id, "name": "UIEvents", "components": [
        {"type": "VimbaQorviUIEvents"},
        # Escape in the album leaves the game, as the leave button does.
        {"type": "VimbaQorviEscapeEvent", "escapeEvent": [call(hub_id, "LeaveApp")]}]}
    table_id = ids()
    content = obj(ids, "Content", layer="UI", rect=rect(size=[0, 0], amin=[0, 0], amax=[0, 1], pivot=[0, 0.5]),
                  components=[{"type": "GridLayout", "constraint": 2, "constraintCount": 1, "centerChildren": False}])
    # The slider makes each dot POINTERS_W * ratio wide and POINTERS_H * ratio high: BUTTON square.
    pointers_w, pointers_h = 1500, 2 * BUTTON
    # Two rows of dots where one row is wider than the screen.
    pointers = placed(obj(ids, "Pointers", layer="UI", rect=rect(size=[pointers_w, pointers_h], pos=[0, MARGIN],
                                                                 amin=[0.5, 0], amax=[0.5, 0], pivot=[0.5, 0]),
                          components=[{"type": "GridLayout", "constraint": 2, "constraintCount": 1}]),
                      SQUARE_BELOW, [0, MARGIN], (0.5, 0), pivot=(0.5, 0), grid=(2, 2))
    top_y = -(MARGIN + BUTTON / 2)
    view_y = 35   # the page's centre above the canvas centre, wide
    tall_row_y = 2 * BUTTON + MARGIN + 100  # arrows and counter, upright
    nxt = tall(round_button(ids, "NextButton", "next", [], [-(MARGIN + 75), view_y], 150, (1, 0.5)),
               [300, tall_row_y], (0.5, 0))
    prv = tall(round_button(ids, "PreviousButton", "prev", [], [MARGIN + 75, view_y], 150, (0, 0.5)),
               [-300, tall_row_y], (0.5, 0))
    counter = tall(obj(ids, "PageCounter", layer="UI", rect=rect(size=[240, 90], pos=[-(MARGIN + 120), top_y],
                                                                 amin=[1, 1], amax=[1, 1]),
                       components=[text("1/12", 48, hex_rgba("#3949ab"))]),
                   [0, tall_row_y], (0.5, 0))
    leave = round_button(ids, "LeaveButton", "leave", [call(hub_id, "LeaveApp")], [MARGIN + BUTTON / 2, top_y],
                         BUTTON, (0, 1), colour="#ffe0b2")
    slider_id = ids()
    slider = {"id": slider_id, "name": "ScrollView", "layer": "UI",
              "rect": rect(size=[1000, 500], pos=[0, view_y]),
              "components": [
                  # The page sound answers every real page turn (arrow, key, dot or swipe) once the
                  # page has come to rest, so the arrows and dots make no sound of their own.
                  {"type": "ScrollView", "content": {"ref": content["id"]}, "horizontal": True, "vertical": False,
                   "inertia": True, "onPageChanged": [sound("Page")]},
                  {"type": "Image", "color": [1, 1, 1, 0]},
                  {"type": "VimbaQorviScrollSlider", "scrollContent": {"ref": content["id"]},
                   "groupsGridLayout": {"ref": content["id"]}, "pointersGridLayout": {"ref": pointers["id"]},
                   "nextButton": {"ref": nxt["id"]}, "previousButton": {"ref": prv["id"]},
                   "currentGroupText": {"ref": counter["id"]},
                   "pointerEnabled": PAGE_DOT_ON, "pointerDisabled": PAGE_DOT_OFF,
                   "callBackHolder": {"ref": table_id}, "changeGroupCallBack": "OnChangeGroup",
                   # A page apart: the next page's picture stays off even the widest screen.
                   "groupSpacingRatio": 1.0, "pointersWidthRatio": BUTTON / pointers_w,
                   "pointersHeightRatio": BUTTON / pointers_h, "pointersSpacingRatio": 0},
                  {"type": "EventTrigger", "triggers": [
                      {"eventID": 13, "callback": [call(slider_id, "OnDragBegin")]},
                      {"eventID": 14, "callback": [call(slider_id, "OnDragEnd")]}]}],
              "children": [content]}
    # The same size both ways: the slider sizes its pages from it when it starts, before any layout.
    tall(slider, [0, 150], (0.5, 0.5))
    nxt["components"][1] = button([call(slider_id, "NextGroup")], click=None)
    prv["components"][1] = button([call(slider_id, "PreviousGroup")], click=None)
    table = {"id": table_id, "name": "ShapesTable", "components": [{
        "type": "VimbaQorviShapesTable", "groupsParent": {"ref": content["id"]},
        "pointersParent": {"ref": pointers["id"]},
        "shapePrefab": {"template": "templates/AlbumEntry.json"},
        "shapesGroupPrefab": {"template": "templates/AlbumPage.json"},
        "pointerPrefab": {"template": "templates/AlbumPointer.json"},
        "shapesPerGroup": 1, "columnsPerGroup": 1, "contentScaleRatio": THUMB_RATIO}]}
    canvas = hud_canvas(ids, "AlbumCanvas", [
        # Narrower off the wide layout: clear of the leave button and the counter.
        placed(obj(ids, "Title", layer="UI", rect=rect(size=[860, 110], pos=[0, top_y], amin=[0.5, 1],
                                                       amax=[0.5, 1]),
                   components=[text("Pick a picture!", 72, hex_rgba("#3949ab"))]),
               SQUARE_BELOW, [0, top_y], (0.5, 1), size=[680, 110]),
        leave, slider, prv, nxt, counter, pointers,
    ])
    objects = [cam, singleton_manager(ids), obj(ids, "SceneStartup", components=[{"type": "VimbaQorviSceneStartup"}]),
               hub, table, canvas]
    write_json("scenes/Album.json", {"objects": objects})


def game_scene():
    ids = Ids()
    cam = main_camera(ids, "#fdf6e3", -1)
    hub_id = ids()
    hub = {"id": hub_id, "name": "UIEvents", "components": [{"type": "VimbaQorviUIEvents"}]}

    # The magnifier: "MiddleCamera" is the reference frame, its follower films the drawing close up.
    middle = obj(ids, "MiddleCamera", layer="MiddleCamera", transform={"position": [0, 0, -10]}, components=[
        {"type": "Camera", "orthographicSize": CAMERA_SIZE, "cullingMask": 0, "depth": -5, "clearFlags": 4}])
    magnifier = obj(ids, "Magnifier", transform={"position": [0, 0, -10]}, components=[
        {"type": "Camera", "orthographicSize": 1.4, "depth": -2,
         "cullingMask": ~((1 << LAYER["UI"]) | (1 << LAYER["TransparentFX"])) & 0x7FFFFFFF,
         "backgroundColor": hex_rgba("#fdf6e3"), "targetTextureSize": [256, 256]},
        {"type": "VimbaQorviCursorZoomCamera", "speed": 12}])

    drawing_area = obj(ids, "DrawingArea", layer="MiddleCamera", rect=rect(size=[PICTURE, PICTURE]))
    draw_canvas = obj(ids, "DrawCanvas", layer="MiddleCamera",
                      rect=rect(size=[PICTURE, PICTURE], scale=[CANVAS_SCALE, CANVAS_SCALE, 1]),
                      components=[{"type": "Canvas", "renderMode": 2, "worldCamera": {"ref": cam["id"]}},
                                  {"type": "VimbaQorviDrawCanvas"}],
                      children=[drawing_area])

    # The cursor lives on its own layer, so that the magnifier films the drawing without it; the
    # arrow's pivot is its tip, where the pointer is.
    cursor = obj(ids, "Cursor", layer="TransparentFX", transform={"position": [0, 0, 0], "scale": [0.7, 0.7, 1]},
                 components=[{"type": "SpriteRenderer", "sprite": ARROW, "sortingOrder": CURSOR_ORDER}],
                 children=[obj(ids, "Shadow", layer="TransparentFX", transform={"position": [0.06, -0.06, 0]},
                               components=[{"type": "SpriteRenderer", "sprite": ARROW, "color": [0, 0, 0, 0.3],
                                            "sortingOrder": CURSOR_ORDER - 1}])])

    # Palette entries: inactive sources; the game manager copies them into the palette panel.
    sources = []

    def entry(name, picture, gradient, apply_colour=True, tex=None, tip=None):
        """A palette entry; its picture is also the cursor, whose pivot (the pointer) is the tool's tip."""
        comp = {"type": "VimbaQorviToolContent", "gradientColor": gradient, "applyColor": apply_colour}
        if tex:
            comp["sprite"] = sprite(tex, 128)
        e = obj(ids, name, layer="UI", rect=rect(size=[BUTTON, BUTTON]), components=[
            image(sprite(picture, 128, pivot=tool_tip_pivot(tip) if tip else None)), button([], click="Colour"), comp,
            {"type": "Shadow", "effectColor": [0, 0, 0, 0.35], "effectDistance": [4, -4]},
            {"type": "Animator", "parameters": ["RunScale"],
             "effects": [{"parameter": "RunScale", "kind": "pulse", "amount": 0.18, "duration": 0.6}]}])
        sources.append(e)
        return {"ref": e["id"]}

    def flat(colour):
        c = hex_rgba(colour)
        return {"colorKeys": [{"color": c, "time": 0}, {"color": c, "time": 1}],
                "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}]}

    def grad(colours):
        n = len(colours) - 1
        return {"colorKeys": [{"color": hex_rgba(c), "time": round(i / n, 3)} for i, c in enumerate(colours)],
                "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}]}

    tools = {}
    tool_objects = []

    def tool(name, icon, feature, contents, **settings):
        tid = ids()
        comp = {"type": "VimbaQorviTool", "feature": feature, "contents": contents,
                "sliderContentsCellSize": [BUTTON, BUTTON], "sliderContentsSpacing": [0, 0], "contentRotation": 0,
                "cursorRotation": 0}
        comp.update(settings)
        first = contents[0]["ref"] if contents else None
        badge = image(sprite(next(s for s in sources if s["id"] == first)["components"][0]["sprite"]["path"], 128)) \
            if first else image(ui_icon(icon))
        o = {"id": tid, "name": name, "layer": "UI", "rect": rect(size=[BUTTON, BUTTON]),
             "components": [badge, button([call(hub_id, "ToolClickEvent", {"ref": tid})], click="Tool"), comp,
                            {"type": "Animator", "parameters": ["RunScale"],
                             "effects": [{"parameter": "RunScale", "kind": "pulse", "amount": 0.15,
                                          "duration": 0.8}]}]}
        tools[name] = tid
        tool_objects.append(o)
        return o

    pencil = [entry("Pencil-" + n, "art/palette/pencil-%s.svg" % n, flat(c), tip="pencil") for n, c in COLOURS]
    brush = [entry("Brush-" + n, "art/palette/brush-%s.svg" % n, flat(c), tip="brush") for n, c in COLOURS[:12]] + \
            [entry("Brush-" + n, "art/palette/brush-%s.svg" % n, grad(cs), tip="brush") for n, cs in GRADIENTS]
    crayon = [entry("Crayon-" + n, "art/palette/crayon-%s.svg" % n, flat(c), tex="art/textures/crayon.svg",
                    tip="crayon") for n, c in COLOURS]
    fill = [entry("Fill-" + n, "art/palette/fill-%s.svg" % n, flat(c), tip="fill") for n, c in COLOURS]
    # Stamps keep their own colours; the entry's colour still tints the counter and the thickness dots.
    stamps = [entry("Stamp-" + n, "art/palette/stamp-%s.svg" % n, flat(c), apply_colour=False) for n, c in STAMPS]
    tool("Pencil", "pencil", 0, pencil, roundedEdges=True, lineThicknessFactor=1.0,
         drawMaterial={"shader": "Sprites/Default"})
    tool("Brush", "brush", 0, brush, roundedEdges=True, createPaintLines=True, lineThicknessFactor=2.2,
         drawMaterial={"shader": "Sprites/Default"})
    tool("Crayon", "crayon", 0, crayon, roundedEdges=False, repeatedTexture=True, lineThicknessFactor=1.6,
         lineTextureMode=1)
    tool("Fill", "fill", 1, fill, audioClip="sound/fill.wav")
    tool("Stamp", "stamp", 2, stamps, audioClip="sound/stamp.wav")
    hand = tool("Hand", "hand", 3, [], useAsCursor=True)
    hand["components"][0] = image(ui_icon("hand"))

    thickness = []
    for i, (value, radius) in enumerate([(0.06, 16), (0.12, 26), (0.22, 38), (0.36, 52)]):
        # The dot's drawn size shows the width; every button keeps the same finger-sized hit area.
        write_svg("ui/generated/thickness-%d.svg" % (i + 1),
                  '<circle cx="64" cy="64" r="%d" fill="#ffffff" stroke="#2b2b3a" stroke-width="4"/>' % radius)
        tid = ids()
        thickness.append({"id": tid, "name": "Thickness-%d" % (i + 1), "layer": "UI", "rect": rect(size=[BUTTON, BUTTON]),
                          "components": [image(sprite("art/ui/generated/thickness-%d.svg" % (i + 1), 128)),
                                         button([call(hub_id, "ThicknessSizeEvent", {"ref": tid})], click="Thickness"),
                                         {"type": "VimbaQorviThicknessSize", "value": value}]})

    # Wide screens: tools down the left, the album button beside them, the history and picture
    # buttons with the counter along the top, thickness at the bottom, palette and zoom on the right.
    # Square screens: the same, the palette in two columns and the album button in the corner.
    # Nearly square upright screens: the tools down the left, thickness over zoom down the right,
    # the palette under the picture. Upright screens: the top row (left and right groups, so it fits
    # the narrowest phone), then the tools, above the picture; palette, thickness and zoom under it.
    # Panels are grids that fit their buttons; the palette shrinks to nothing with no entries.
    panel = image(ui_icon("panel"), hex_rgba("#ffffff", 0.85))
    pad = 12

    def grid(constraint, count):
        return {"type": "GridLayout", "cellSize": [BUTTON, BUTTON], "spacing": [8, 8], "constraint": constraint,
                "constraintCount": count, "padding": [pad, pad, pad, pad], "fitContent": True}

    top_y = -(MARGIN + BUTTON / 2)
    tools_bar = tall(obj(ids, "Tools", layer="UI", rect=rect(pos=[MARGIN, 0], amin=[0, 0.5], amax=[0, 0.5],
                                                             pivot=[0, 0.5]),
                         components=[panel, grid(1, 1)], children=tool_objects),
                     [0, -(MARGIN + BUTTON + 10)], (0.5, 1), pivot=(0.5, 1), grid=(2, 1))
    tools_width = 2 * pad + BUTTON
    thick_bar = tall(obj(ids, "Thickness", layer="UI", rect=rect(pos=[0, MARGIN], amin=[0.5, 0], amax=[0.5, 0],
                                                                 pivot=[0.5, 0]),
                         components=[panel, grid(2, 1)], children=thickness),
                     [MARGIN, MARGIN], (0, 0), pivot=(0, 0))
    zoom_column_top = MARGIN + 3 * BUTTON + 2 * 10
    placed(thick_bar, UPRIGHTISH_BELOW, [-MARGIN, zoom_column_top + 10], (1, 0), pivot=(1, 0), grid=(1, 1))
    palette_tall_y = MARGIN + BUTTON + 2 * pad + 8
    palette = placed(obj(ids, "Palette", layer="UI", rect=rect(pos=[-MARGIN, MARGIN + BUTTON + 20], amin=[1, 0],
                                                               amax=[1, 0], pivot=[1, 0]),
                         components=[panel, dict(grid(1, 3), spacing=[0, 0])]),
                     SHORT_TALL_BELOW, [0, palette_tall_y], (0.5, 0), pivot=(0.5, 0), grid=(2, 2))
    # The narrowest phones: eight entries of the brush in a row are a little wider than the screen.
    for below, scale in ((VERY_TALL_BELOW, 0.92), (SHORTER_TALL_BELOW, 0.9), (TALL_BELOW, 0.8)):
        placed(palette, below, [0, palette_tall_y], (0.5, 0), pivot=(0.5, 0), grid=(2, 2), scale=(scale, scale))
    placed(palette, UPRIGHTISH_BELOW, [MARGIN, MARGIN], (0, 0), pivot=(0, 0), grid=(2, 2))
    placed(palette, SQUARE_BELOW, [-MARGIN, MARGIN + BUTTON + 20], (1, 0), pivot=(1, 0), grid=(1, 2))

    def top_button(name, icon, calls, wide_x, colour="#ffffff"):
        return round_button(ids, name, icon, calls, [wide_x, top_y], BUTTON, (0.5, 1), colour=colour)

    # Off the wide layout the row is two groups from the screen's edges: album, undo and redo on the
    # left (already on a square screen, where the tools no longer leave room beside the album
    # button), previous, counter, next and trash on the right (upright: the middle is too narrow).
    step = BUTTON + 8
    counter_w = 150

    def left(i):
        return MARGIN + BUTTON / 2 + i * step

    def right(i):  # centre of the i-th button from the right; the counter sits between 1 and 2
        return -(MARGIN + BUTTON / 2 + i * step + (counter_w + 8 if i >= 2 else 0))

    undo = placed(top_button("UndoButton", "undo", [call(hub_id, "UndoClickEvent")], -430), SQUARE_BELOW,
                  [left(1), top_y], (0, 1))
    redo = placed(top_button("RedoButton", "redo", [call(hub_id, "RedoClickEvent")], -300), SQUARE_BELOW,
                  [left(2), top_y], (0, 1))
    prev = tall(top_button("PreviousShapeButton", "prev", [call(hub_id, "PreviousButtonClickEvent")], -150),
                [right(2), top_y], (1, 1))
    nxt = tall(top_button("NextShapeButton", "next", [call(hub_id, "NextButtonClickEvent")], 150),
               [right(1), top_y], (1, 1))
    trash = tall(top_button("TrashButton", "trash", [call(hub_id, "ShowTrashConfirmDialog")], 430,
                            colour="#ffcdd2"), [right(0), top_y], (1, 1))
    album = placed(round_button(ids, "AlbumButton", "album", [call(hub_id, "LoadAlbumScene")],
                                [MARGIN + tools_width + MARGIN + BUTTON / 2, top_y], BUTTON, (0, 1),
                                colour="#c5cae9"), SQUARE_BELOW, [left(0), top_y], (0, 1))
    # The counter between the picture buttons, on the screen canvas: zooming leaves it in place.
    order = tall(obj(ids, "ShapeOrder", layer="UI", rect=rect(size=[180, 100], pos=[0, top_y], amin=[0.5, 1],
                                                              amax=[0.5, 1]),
                     components=[dict(text("1/%d" % len(SHAPES), 56), raycastTarget=False)]),
                 [-(MARGIN + 2 * step + counter_w / 2), top_y], (1, 1), size=[counter_w, 100])
    zoom_id = ids()
    zoom_y = MARGIN + BUTTON / 2

    def zoom_x(i):
        return -(MARGIN + BUTTON / 2 + i * (BUTTON + 10))

    zin = round_button(ids, "ZoomInButton", "zoom-in", [], [zoom_x(0), zoom_y], BUTTON, (1, 0), extra=[
        {"type": "EventTrigger", "triggers": [{"eventID": 2, "callback": [call(zoom_id, "OnZoomInPress")]},
                                              {"eventID": 3, "callback": [call(zoom_id, "OnZoomInPressRelease")]}]}])
    zreset = round_button(ids, "ZoomResetButton", "zoom-reset", [call(hub_id, "ResetZoom")], [zoom_x(1), zoom_y],
                          BUTTON, (1, 0))
    zout = round_button(ids, "ZoomOutButton", "zoom-out", [], [zoom_x(2), zoom_y], BUTTON, (1, 0), extra=[
        {"type": "EventTrigger", "triggers": [{"eventID": 2, "callback": [call(zoom_id, "OnZoomOutPress")]},
                                              {"eventID": 3, "callback": [call(zoom_id, "OnZoomOutPressRelease")]}]}])
    # Nearly square upright: a column at the bottom right, under the thickness buttons.
    for i, b in enumerate((zin, zreset, zout)):
        as_wide(b, TALL_BELOW)
        placed(b, UPRIGHTISH_BELOW, [zoom_x(0), zoom_y + i * (BUTTON + 10)], (1, 0))

    # The drawing area: a full-screen target under every button; its pointer events open the input gate.
    draw_area = obj(ids, "DrawArea", layer="UI", rect=stretch(), components=[
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "EventTrigger", "triggers": [
            {"eventID": 0, "callback": [call(hub_id, "OnPointerEnterDrawArea"),
                                        call(hub_id, "ChangeCursorToCurrentSprite")]},
            {"eventID": 1, "callback": [call(hub_id, "OnPointerExitDrawArea"), call(hub_id, "DisableGameManager"),
                                        call(hub_id, "ChangeCursorToArrow")]},
            {"eventID": 2, "callback": [call(hub_id, "OnDrawAreaClickDown"), call(hub_id, "EnableGameManager")]},
            {"eventID": 3, "callback": [call(hub_id, "OnDrawAreaClickUp")]}]}])

    # The magnifier, shown only while a stroke is drawn: under the album button on a wide screen; on an
    # upright one over the picture's top-left corner, under the tools.
    zoom_output = tall(obj(ids, "CursorZoomOutput", layer="UI",
                           rect=rect(size=[230, 230], pos=[MARGIN + tools_width + MARGIN + 115, -(160 + 115)],
                                     amin=[0, 1], amax=[0, 1]),
                           components=[{"type": "RawImage", "sourceCamera": {"ref": magnifier["id"]},
                                        "raycastTarget": False}]),
                       [MARGIN + 100, -(314 + 100)], (0, 1), size=[200, 200])

    white_area = obj(ids, "whiteArea", layer="UI", rect=stretch(), components=[
        {"type": "Image", "color": [1, 1, 1, 0.75]}, {"type": "VimbaQorviWhiteArea"},
        {"type": "Animator", "parameters": ["Running"], "startVisible": False,
         "effects": [{"parameter": "Running", "kind": "visible", "duration": 0.2}]}])
    dialog_id = ids()
    yes = round_button(ids, "YesButton", "yes", [], [-130, -90], 150, colour="#c8e6c9")
    no = round_button(ids, "NoButton", "no", [], [130, -90], 150, colour="#ffcdd2")
    yes["components"][1] = button([call(hub_id, "TrashConfirmDialogEvent", {"ref": yes["id"]})], click="Yes")
    no["components"][1] = button([call(hub_id, "TrashConfirmDialogEvent", {"ref": no["id"]})], click="No")
    dialog = {"id": dialog_id, "name": "TrashConfirmDialog", "layer": "UI", "rect": rect(size=[620, 420]),
              "components": [image(ui_icon("dialog")), {"type": "VimbaQorviConfirmDialog"},
                             {"type": "Animator", "parameters": ["On", "Off"], "startVisible": False,
                              "effects": [{"parameter": "On", "kind": "show", "duration": 0.2},
                                          {"parameter": "Off", "kind": "hide", "duration": 0.15}]}],
              "children": [obj(ids, "Icon", layer="UI", rect=rect(size=[150, 150], pos=[0, 80]),
                               components=[image(ui_icon("trash"), raycast=False)]), yes, no]}

    gm = {"id": ids(), "name": "GameManager", "components": [{
        "type": "VimbaJalkGameManager", "cursor": {"ref": cursor["id"]},
        "linePrefab": {"template": "templates/Line.json"}, "stampPrefab": {"template": "templates/Stamp.json"},
        "drawingArea": {"ref": drawing_area["id"]}, "toolContentsParent": {"ref": palette["id"]},
        "arrowSprite": ARROW, "currentTool": {"ref": tools["Pencil"]},
        "currentThickness": {"ref": thickness[1]["id"]},
        "thicknessSizeImages": [{"ref": t["id"]} for t in thickness],
        "drawCamera": {"ref": cam["id"]}, "CursorZoomOutput": {"ref": zoom_output["id"]}}]}
    camera_control = {"id": zoom_id, "name": "CameraControl", "components": [
        {"type": "VimbaQorviCameraZoom", "targetCamera": {"ref": cam["id"]}, "cameraScope": [2, CAMERA_SIZE]},
        {"type": "VimbaQorviCameraDrag", "targetCamera": {"ref": cam["id"]}},
        {"type": "VimbaQorviEscapeEvent", "escapeEvent": [call(hub_id, "LoadAlbumScene")]}]}

    # The screen canvas is drawn by the main camera, by sorting order above the picture and under the
    # cursor, so the cursor shows over the buttons too.
    hud = hud_canvas(ids, "GameCanvas", [draw_area, tools_bar, thick_bar, palette, undo, redo, prev, order, nxt,
                                          trash, album, zin, zout, zreset, zoom_output, white_area, dialog],
                     order=HUD_ORDER, camera=cam["id"])
    holder = obj(ids, "PaletteSources", active=False, layer="UI", rect=rect(size=[100, 100]), children=sources)
    # A second shapes canvas: it hands the kept one this scene's counter text and removes itself.
    counter_lookup = obj(ids, "ShapeOrderLookup", components=[{"type": "VimbaQorviShapesCanvas"}])
    objects = [cam, middle, magnifier, singleton_manager(ids),
               obj(ids, "SceneStartup", components=[{"type": "VimbaQorviSceneStartup"}]),
               hub, draw_canvas, cursor, holder, gm, camera_control, hud, counter_lookup]
    write_json("scenes/Game.json", {"objects": objects})


def main():
    palette_pictures()
    common_templates()
    logo_scene()
    album_scene()
    game_scene()


if __name__ == "__main__":
    main()
