"""The town map: background, the nine region pictures, pins, labels, stamps, decorations,
the paw and hoof, both HUDs, the stars, the pointer and the click icons."""

import math

from . import chars as CH
from . import places as PL
from . import props as P
from . import ui
from .common import canvas, drawing, region
from .recipes import recipe
from .sketch import (C, INK, circle, darker, ellipse_pts, flat, grain, hatch, lettering, lighter, line_d, mix,
                     oval, rect_pts, round_rect_pts, shape, stroke, transform_pts, wash)
from .svg import fmt, group

G = "assets/images/gameState/"

# Where each region's ground lies, in its picture's own pixels. The shapes are chosen so that no
# two regions (nor a region and another region's pin) react to the same point of the map.
FOOTPRINTS = {
    "BadSide": [(262, 30), (548, 20), (552, 352), (478, 396), (70, 400), (54, 300), (62, 176), (262, 164)],
    "Barn": P.blob_pts(165, 152, 158, 88, 0.05, 28, 0.4),
    "CityHall": P.blob_pts(131, 204, 124, 32, 0.05, 24, 1.1),
    "CulinaryInstitute": P.blob_pts(103, 250, 94, 18, 0.05, 20, 2.0),
    "GroceryStore": P.blob_pts(146, 240, 140, 46, 0.05, 24, 0.7),
    "Lake": P.blob_pts(185, 126, 178, 112, 0.05, 30, 1.5),
    "Neighborhood": P.blob_pts(240, 240, 236, 20, 0.04, 28, 0.2),
    "WitchsHut": P.blob_pts(150, 276, 144, 20, 0.04, 24, 0.9),
    "Marrowick": P.blob_pts(225, 418, 220, 20, 0.04, 28, 0.3),
}

GROUND = {
    "BadSide": ("#a3979c", "#786c74"), "Barn": (C["grass"], C["grass_dark"]),
    "CityHall": ("#cfc3a6", "#a99a82"), "CulinaryInstitute": ("#d6c29a", "#b09a6f"),
    "GroceryStore": (C["grass"], C["grass_dark"]), "Lake": (C["grass"], C["grass_dark"]),
    "Neighborhood": (C["grass"], C["grass_dark"]), "WitchsHut": ("#8fa06a", "#66744a"),
    "Marrowick": ("#d9b27a", "#b98c56"),
}


def _building(d, key, x, y, s, **kw):
    return group(PL.BUILDERS[key](d, **kw), transform=f"translate({x},{y}) scale({s})")


def region_art(d, key):
    """The region as the map shows it, in its picture's pixels."""
    fill, rim = GROUND[key]
    out = [PL.ground_patch(d, FOOTPRINTS[key], fill, rim)] if key != "Lake" else []
    if key == "BadSide":
        out.append(_cobbles(d, FOOTPRINTS[key]))
        out.append(_building(d, "BadSide", 438, 262, 0.66))
        out.append(group(_shacks(d), transform="translate(150,388) scale(0.62)"))
        out.append(P.trash_can(d, 300, 330, 0.6, tipped=True))
        out.append(P.rat(d, 360, 352, 0.6))
        out.append(P.lamp_post(d, 470, 370, 0.55, lit=False, bent=True))
    elif key == "Barn":
        out.append(_building(d, "Barn", 150, 216, 0.72))
        out.append(P.chicken(d, 262, 226, 0.6))
        out.append(P.chicken(d, 40, 222, 0.5, flip=True))
    elif key == "CityHall":
        out.append(_building(d, "CityHall", 131, 214, 0.58))
        out.append(P.bush(d, 26, 218, 0.45))
        out.append(P.bush(d, 236, 218, 0.45))
    elif key == "CulinaryInstitute":
        out.append(_building(d, "CulinaryInstitute", 103, 254, 0.6))
    elif key == "GroceryStore":
        out.append(_building(d, "GroceryStore", 146, 250, 0.86))
    elif key == "Lake":
        out.append(PL.ground_patch(d, FOOTPRINTS["Lake"], fill, rim))
        out.append(group(PL.lake(d, 300, 180), transform="translate(185,218)"))
        out.append(P.reeds(d, 30, 150, 0.8))
        out.append(P.reeds(d, 340, 120, 0.7))
        out.append(P.reeds(d, 300, 224, 0.6))
    elif key == "Neighborhood":
        out.append(_building(d, "Neighborhood", 236, 248, 0.84))
    elif key == "WitchsHut":
        out.append(_building(d, "WitchsHut", 150, 280, 0.82))
        out.append(P.tree(d, 262, 280, 0.5, "pine", "#5d7a4a"))
    elif key == "Marrowick":
        out.append(_building(d, "Marrowick", 225, 424, 1.15, smoke=0.5, roof_sign=True))
    return "".join(out)


def _cobbles(d, pts):
    stones = []
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    y = min(ys) + 14
    row = 0
    while y < max(ys) - 10:
        x = min(xs) + 10 + (row % 2) * 14
        while x < max(xs) - 10:
            if PL.inside(pts, x - 14, y) and PL.inside(pts, x + 14, y) and PL.inside(pts, x, y + 10) and \
                    PL.inside(pts, x, y - 10) and d.rng.random() < 0.55:
                stones.append(oval(d, x, y, 11, 7, "#b5aab0", "#6d6168", 1.4, shade=False, amp=0.6))
            x += 28
        y += 18
        row += 1
    return "".join(stones)


def _shacks(d):
    out = []
    for x, w, h, wall, lean in ((-90, 110, 130, "#9d8d86", 6), (40, 120, 150, "#8f8aa0", -8)):
        body = [(x - w / 2, 0), (x + w / 2, 0), (x + w / 2 + lean, -h), (x - w / 2 + lean, -h)]
        out.append(shape(d, body, wall, INK, 4, 1.6, shade=darker(wall, 0.2), straight=True))
        out.append(hatch(d, body, 16, 95, darker(wall, 0.3), 2, 0.5))
        roof = [(x - w / 2 + lean - 12, -h), (x + w / 2 + lean + 12, -h), (x + lean, -h - 50)]
        out.append(shape(d, roof, "#6a5a66", INK, 3.5, 1.2, shade=False, straight=True))
        out.append(shape(d, rect_pts(x - 14, -50, 28, 50), "#4b3a4f", INK, 3, 0.6, shade=False, straight=True))
        out.append(shape(d, rect_pts(x + 16, -h + 26, 26, 26), "#fbe08a", INK, 2.5, 0.6, shade=False,
                         straight=True))
    return "".join(out)


# How much each region's drawing is drawn smaller, about its picture's centre, to stay inside its canvas.
FIT = {"BadSide": 0.93, "Barn": 0.96, "CityHall": 0.96, "GroceryStore": 0.96, "Lake": 0.96, "Neighborhood": 0.96,
       "WitchsHut": 0.96, "Marrowick": 0.92}


def _region_picture(d, key, hover):
    art = region_art(d, key)
    k = FIT.get(key, 1.0)
    if k != 1.0:
        art = group(art, transform=f"translate({d.w / 2},{d.h / 2}) scale({k}) translate({-d.w / 2},{-d.h / 2})")
    return ui.lit(d, art, 5) if hover else art


for _key, _f in (("BadSide", "bad"), ("Barn", "bar"), ("CityHall", "cityhall"), ("CulinaryInstitute", "culinary"),
                 ("GroceryStore", "grocery"), ("Lake", "lake"), ("Neighborhood", "nb"), ("WitchsHut", "witch"),
                 ("Marrowick", "mrw")):
    recipe(f"{G}locations/{_f}00.png")(drawing(_region_picture, _key, False))
    recipe(f"{G}locations/{_f}01.png")(drawing(_region_picture, _key, True))


# ---------------------------------------------------------------- the map itself

ROADS = [
    [(925, 1080), (930, 990), (905, 880), (870, 720), (830, 560), (800, 470)],
    [(905, 880), (1040, 820), (1180, 760), (1240, 640), (1230, 590)],
    [(1180, 760), (1300, 800), (1420, 840)],
    [(870, 720), (700, 760), (560, 820), (430, 940)],
    [(830, 560), (700, 560), (560, 520), (450, 470)],
    [(1240, 640), (1300, 520), (1380, 420), (1410, 350)],
    [(800, 470), (900, 420), (1000, 380), (1050, 340)],
    [(560, 820), (470, 760), (390, 700)],
]

TREES = [(60, 260, 0.9, "pine"), (130, 190, 0.8, "round"), (60, 470, 0.8, "round"), (640, 120, 0.7, "pine"),
         (720, 200, 0.8, "round"), (860, 300, 0.7, "round"), (600, 580, 0.75, "round"), (640, 660, 0.6, "pine"),
         (1000, 540, 0.6, "round"), (560, 1030, 0.8, "round"), (640, 940, 0.7, "pine"), (1250, 1010, 0.8, "pine"),
         (1350, 1060, 0.7, "round"), (1720, 760, 0.8, "round"), (1780, 880, 0.7, "pine"), (1860, 720, 0.6, "round"),
         (1690, 300, 0.6, "pine"), (1110, 60, 0.55, "round"), (880, 60, 0.5, "pine"), (480, 160, 0.6, "round"),
         (1450, 440, 0.55, "round"), (20, 640, 0.7, "pine"), (1180, 910, 0.6, "round"), (980, 1050, 0.5, "round")]


def _map_background(d, plots=True):
    w, h = 1920, 1080
    out = [f'<rect width="{w}" height="{h}" fill="{C["grass"]}"/>']
    out.append(wash(d, 0, 0, w, h, [C["grass_light"], C["grass_dark"], C["field"], "#b9cf73"], 60, 0.22, 0.05, 0.16))
    # golden fields
    for cx, cy, rx, ry, rot in ((560, 330, 120, 70, -12), (1500, 620, 130, 80, 10), (300, 1000, 160, 70, 4),
                                (1650, 1000, 140, 60, -6), (760, 80, 120, 50, 0)):
        pts = transform_pts(rect_pts(cx - rx, cy - ry, rx * 2, ry * 2), rot=rot, ox=cx, oy=cy)
        out.append(shape(d, pts, C["field"], INK, 3, 2.0, shade=False, straight=True, stroke_opacity=0.5))
        out.append(hatch(d, pts, 12, rot + 90, C["field_dark"], 2.2, 0.55))
    # the river from the hills to the lake and on south
    river = [(-20, 300), (90, 350), (150, 430), (190, 520), (200, 600)]
    out.append(stroke(d, river, 46, C["water_dark"], 4))
    out.append(stroke(d, river, 34, C["water"], 4))
    out.append(stroke(d, [(90, 352), (150, 432)], 6, C["water_light"], 2, opacity=0.7))
    river2 = [(470, 700), (520, 760), (600, 800), (660, 900), (700, 1090)]
    out.append(stroke(d, river2, 36, C["water_dark"], 4))
    out.append(stroke(d, river2, 26, C["water"], 4))
    # roads
    for road in ROADS:
        out.append(stroke(d, road, 40, C["dirt_dark"], 3))
        out.append(stroke(d, road, 30, C["dirt"], 3))
        out.append(stroke(d, road, 3, "#f0d6a6", 3, opacity=0.7, dash="14,22"))
    # a little bridge where the road crosses the stream
    out.append(shape(d, transform_pts(rect_pts(505, 790, 90, 34), rot=-25, ox=550, oy=807), C["wood_light"], INK, 3,
                     0.6, shade=C["wood"], straight=True))
    # plots the region pictures stand on
    if plots:
        for key, pts in FOOTPRINTS.items():
            if key == "Lake":
                continue
            x, y = region(key)["at"] if key != "Marrowick" else (700, 615)
            moved = [(px + x, py + y + 6) for px, py in pts]
            grown = transform_pts(moved, s=1.04, ox=sum(p[0] for p in moved) / len(moved),
                                  oy=sum(p[1] for p in moved) / len(moved))
            out.append(flat(d, grown, "#5f7f3a", 1.0, opacity=0.35))
    for x, y, s, kind in TREES:
        out.append(P.tree(d, x, y, s, kind, C["green"] if kind == "round" else "#5f8f4a"))
    for x, y in ((380, 130), (1000, 470), (1560, 450), (1640, 560), (780, 1000), (1100, 1060), (150, 700),
                 (1450, 940), (300, 620), (1020, 700)):
        out.append(P.bush(d, x, y, 0.5, flowers=[C["pink"], C["gold"], "#fffaf0"][x % 3]))
    for x, y in ((700, 330), (1420, 760), (260, 560), (1600, 880), (600, 460), (1850, 980)):
        out.append(P.flower(d, x, y, 0.9, [C["pink"], C["red"], C["gold"]][y % 3]))
    out.append(P.fence(d, 520, 680, 420, 0.7))
    out.append(P.fence(d, 1450, 1640, 730, 0.7))
    # the day ribbon the HUD writes on
    out.append(_day_ribbon(d))
    out.append(grain(d, 0, 0, w, h, 0.16, density=0.8))
    # a soft vignette draws the eye to the middle
    vid = d.radial([(0.55, "#000000", 0), (1.0, "#3b2416", 0.35)], 0.5, 0.5, 0.75)
    out.append(f'<rect width="{w}" height="{h}" fill="url(#{vid})"/>')
    return "".join(out)


def _day_ribbon(d):
    # The HUD writes "DAY ONE" to "DAY SEVEN" at size 44, tilted by -7 degrees about the middle of its 300 px
    # field; the words' own middles fall about (853, 63) on every day, so the ribbon is centred there. It ends
    # before x 1060, where the Culinary Institute's label plate starts.
    cx, cy, half_w, half_h, deg = 853, 63, 150, 30, -7

    def at(u, v):
        return transform_pts([(cx + u, cy + v)], rot=deg, ox=cx, oy=cy)[0]

    out = []
    for s in (-1, 1):
        e = s * half_w
        tail = [at(e - s * 6, -half_h + 8), at(e + s * 48, -half_h + 2), at(e + s * 30, 4),
                at(e + s * 50, half_h + 6), at(e - s * 6, half_h - 4)]
        out.append(shape(d, tail, "#6d3a26", INK, 3.5, 1.0, shade=False, straight=True))
    body = [at(-half_w, -half_h), at(half_w, -half_h), at(half_w + 4, half_h), at(-half_w + 4, half_h)]
    out.append(shape(d, body, "#4a2a1d", INK, 4, 1.0, shade="#3a2016", straight=True))
    for v in (-half_h + 10, half_h - 10):
        out.append(stroke(d, [at(-half_w + 10, v), at(half_w - 8, v)], 2.5, "#a0674a", 1.0, opacity=0.8,
                          dash="10,8"))
    return "".join(out)


@recipe(G + "map.png")
def map_png(entry):
    d = canvas(entry)
    d.add(_map_background(d))
    return d


# ---------------------------------------------------------------- pins, labels, stamps

def _pin(d, head, rim):
    out = [stroke(d, [(22, 36), (22, 58)], 5, "#6d6a66", 0.2)]
    out.append(circle(d, 22, 22, 19, head, INK, 3.5, shade=rim, light="#ffffff", amp=0.6))
    out.append(circle(d, 16, 16, 5, "#fff6e6", None, 0, shade=False, amp=0.2))
    return "".join(out)


@recipe(G + "hud/pin00.png")
def pin_normal(entry):
    d = canvas(entry)
    d.add(_pin(d, C["red"], C["red_dark"]))
    return d


@recipe(G + "hud/pin01.png")
def pin_lit(entry):
    d = canvas(entry)
    d.add(_pin(d, "#ffd54a", "#e39b1f"))
    return d


LABELS = {
    "l_badside": "BAD SIDE", "l_bar": "BARN", "l_cityhall": "CITY HALL", "l_culinary": "CULINARY INSTITUTE",
    "l_grocery": "GROCERY STORE", "l_lake": "LAKE", "l_neighbourhood": "NEIGHBOURHOOD", "l_witch": "WITCH’S HUT",
    "l_mrw": "THE MARROWICK",
}


def name_plate(d, w, h, text, board=None, letter=None):
    board = board or C["wood_dark"]
    out = [shape(d, round_rect_pts(6, 8, w - 12, h - 16, 12), board, INK, 4, 0.8, shade=darker(board, 0.25),
                 light=lighter(board, 0.25))]
    out.append(stroke(d, [(18, h - 18), (w - 18, h - 18)], 2, lighter(board, 0.3), 1.0, opacity=0.6))
    for x in (20, w - 20):
        out.append(circle(d, x, h / 2, 4, "#d8c39a", INK, 1.5, shade=False))
    size = min(30.0, (w - 64) / (0.74 * len(text)))  # heavy capitals run wide: keep them between the bolts
    out.append(lettering(text, w / 2, h / 2 + size * 0.36, size, letter or C["cream"], spacing=0.5))
    return "".join(out)


# A label drawn further right in a wider picture, by how far its plate is moved: the Culinary Institute's label
# is placed over the day ribbon, so its plate stands right of the ribbon, above the building's roof, and is wide
# enough for its long name at the other labels' letter size.
LABEL_SHIFT = {"l_culinary": 200}


def _label_recipe(name):
    def draw(entry):
        d = canvas(entry)
        w, h = entry["size"]
        dx = LABEL_SHIFT.get(name, 0)
        d.add(group(name_plate(d, w - dx, h, LABELS[name]), transform=f"translate({dx},0)"))
        return d
    return draw


for _n in LABELS:
    recipe(f"{G}hud/{_n}.png")(_label_recipe(_n))


def stamp(d, w, who, tint=None):
    c = w / 2
    ring = tint or (C["red"] if who == "vava" else "#5e87b6")
    out = [circle(d, c, c, c - 5, ring, INK, 4, shade=darker(ring, 0.25), amp=0.8)]
    out.append(circle(d, c, c, c - 14, "#fbf1dc", INK, 2.5, shade=False, amp=0.5))
    if who == "vava":
        out.append(CH.vava_head_at(d, c, c + 6, 0.23, "sly"))
    else:
        out.append(CH.pig_head_at(d, c, c + 8, 0.5, 0, "happy"))
    return "".join(out)


@recipe(G + "hud/stamp_vava.png")
def stamp_vava(entry):
    d = canvas(entry)
    d.add(stamp(d, entry["size"][0], "vava"))
    return d


@recipe(G + "hud/stamp_pigs.png")
def stamp_pigs(entry):
    d = canvas(entry)
    d.add(stamp(d, entry["size"][0], "pigs"))
    return d


# ---------------------------------------------------------------- decorations

@recipe(G + "items/cookie.png")
def cookie(entry):
    d = canvas(entry)
    pts = []
    for i in range(36):
        a = 2 * math.pi * i / 36
        r = 1.0 if not (0.2 < a < 0.9) else 0.8 + 0.1 * math.cos((a - 0.55) * 18)
        pts.append((178 + 150 * r * math.cos(a), 140 + 108 * r * math.sin(a)))
    d.add(shape(d, pts, "#d69a55", INK, 5, 2.0, shade="#a86f33", light="#f0c78c"))
    for x, y, r in ((120, 100, 14), (200, 80, 12), (250, 140, 15), (150, 170, 13), (220, 200, 11), (90, 150, 10),
                    (290, 190, 9), (180, 130, 9)):
        d.add(oval(d, x, y, r, r * 0.8, "#5a3322", INK, 2, shade=False))
    for x, y in ((320, 90), (334, 120), (316, 60)):
        d.add(circle(d, x, y, 5, "#d69a55", INK, 1.6, shade=False))
    return d


@recipe(G + "items/flour.png")
def flour(entry):
    d = canvas(entry)
    # spilled flour, then the sack lying with its mouth to the right
    d.add(flat(d, P.blob_pts(470, 270, 110, 40, 0.12, 20, 1.0), "#fbf6ea", 1.0))
    d.add(stroke(d, [(380, 300), (440, 312), (520, 300)], 2, INK, 0.8, opacity=0.3))
    sack = [(150, 80), (420, 100), (470, 150), (480, 230), (440, 290), (160, 300), (120, 190)]
    d.add(shape(d, sack, "#e6d3ad", INK, 5, 2.0, shade="#c2a777", light="#fbf1dc"))
    d.add(hatch(d, sack, 14, 60, "#b39466", 1.6, 0.4))
    d.add(shape(d, [(420, 100), (478, 120), (530, 170), (520, 210), (480, 230), (470, 150)], "#efe2c4", INK, 4, 1.0,
                shade=False))
    d.add(lettering("FLOUR", 420, 222, 40, C["red_dark"], rot=4))
    return d


@recipe(G + "items/herb.png")
def herb(entry):
    d = canvas(entry)
    for i, (x, y, a) in enumerate(((130, 220, -40), (160, 220, -20), (190, 222, 5), (220, 220, 25), (170, 222, -5))):
        pts = [(x, y)]
        for k in range(1, 6):
            pts.append((x + math.sin(math.radians(a)) * k * 34, y - math.cos(math.radians(a)) * k * 34))
        d.add(stroke(d, pts, 5, C["green_dark"], 1.0))
        for k in range(1, 6):
            lx, ly = pts[k]
            for s in (-1, 1):
                leaf = transform_pts(ellipse_pts(0, 0, 18, 8, 10), lx + s * 14, ly, 1.0, a + s * 40)
                d.add(shape(d, leaf, C["green"], INK, 2.4, 0.5, shade=C["green_dark"]))
    d.add(shape(d, [(120, 210), (240, 210), (232, 236), (128, 236)], C["red"], INK, 3, 0.5, shade=C["red_dark"],
                straight=True))
    return d


@recipe(G + "items/wheat.png")
def wheat(entry):
    d = canvas(entry)
    for i, a in enumerate((-14, -6, 2, 10, 18)):
        base = (110 + i * 8, 410)
        top = (base[0] + math.sin(math.radians(a)) * 330, base[1] - math.cos(math.radians(a)) * 330)
        d.add(stroke(d, [base, top], 4, C["field_dark"], 1.0))
        for k in range(7):
            t = 0.68 + k * 0.045
            gx, gy = base[0] + (top[0] - base[0]) * t, base[1] + (top[1] - base[1]) * t
            for s in (-1, 1):
                grain_pts = transform_pts(ellipse_pts(0, 0, 11, 5, 8), gx + s * 7, gy, 1.0, a - 90 + s * 35)
                d.add(shape(d, grain_pts, C["field"], INK, 1.8, 0.3, shade=C["field_dark"]))
    d.add(shape(d, [(96, 300), (180, 300), (176, 326), (100, 326)], C["wood_light"], INK, 3, 0.5, shade=False,
                straight=True))
    return d


@recipe(G + "items/lemon.png")
def lemon(entry):
    d = canvas(entry)
    d.add(oval(d, 90, 74, 70, 46, C["gold"], INK, 4, shade=C["gold_dark"], light="#fff4b8", rot=-12))
    d.add(oval(d, 40, 40, 18, 8, C["green"], INK, 2.4, shade=False, rot=-40))
    return d


@recipe(G + "decoration.png")
def decoration(entry):
    d = canvas(entry)
    d.add(stroke(d, [(10, 40), (200, 90), (390, 40)], 3, INK, 1.0))
    colors = [C["red"], C["gold"], C["teal"], C["pink"], C["orange"]]
    for i in range(9):
        x = 30 + i * 42
        y = 40 + 50 * math.sin(math.pi * (x - 10) / 380)
        d.add(shape(d, [(x - 16, y), (x + 16, y), (x, y + 44)], colors[i % 5], INK, 3, 0.5, shade=False))
    d.add(P.cake(d, 200, 280, 1.6))
    return d


# ---------------------------------------------------------------- the paw and the hoof

@recipe(G + "vavaPaw.png")
def vava_paw(entry):
    """The Vava's arm reaching down; the claw tips end just above the picture's bottom edge."""
    d = canvas(entry)
    sleeve = [(690, -20), (1010, -20), (1000, 560), (980, 650), (760, 660), (720, 560)]
    d.add(shape(d, sleeve, C["white"], INK, 7, 3.0, shade=C["white_shade"], light="#ffffff"))
    d.add(hatch(d, sleeve, 40, 80, C["white_shade"], 3, 0.6))
    cuff = [(742, 600), (998, 596), (996, 690), (748, 694)]
    d.add(shape(d, cuff, C["white"], INK, 7, 2.0, shade=C["white_shade"], straight=True))
    d.add(stroke(d, [(760, 640), (985, 636)], 4, C["white_shade"], 1.0))
    wrist = [(770, 690), (980, 686), (1010, 780), (760, 786)]
    d.add(shape(d, wrist, C["fur"], INK, 7, 2.5, shade=C["fur_dark"]))
    palm = P.blob_pts(890, 840, 150, 90, 0.06, 24, 0.5)
    d.add(shape(d, palm, C["fur"], INK, 7, 2.5, shade=C["fur_dark"], light=C["fur_light"]))
    for i, x in enumerate((780, 850, 925, 1000)):
        finger = [(x - 34, 840), (x + 34, 840), (x + 30, 948), (x, 968), (x - 30, 948)]
        d.add(shape(d, finger, C["fur"], INK, 6, 1.5, shade=C["fur_dark"]))
        d.add(shape(d, [(x - 10, 960), (x + 10, 960), (x, 990)], "#f3ece0", INK, 3.5, 0.4, shade=False))
    for y in (720, 760):
        d.add(stroke(d, [(800, y), (830, y - 10), (860, y)], 3, C["fur_dark"], 0.8))
    return d


@recipe(G + "pigsHoof.png")
def pigs_hoof(entry):
    """A pig's arm in dungarees-blue reaching down; the hoof ends just above the bottom edge."""
    d = canvas(entry)
    sleeve = [(470, -20), (760, -20), (740, 600), (700, 680), (520, 690), (490, 600)]
    d.add(shape(d, sleeve, C["blue"], INK, 7, 3.0, shade=C["blue_dark"], light="#8fb2d8"))
    d.add(hatch(d, sleeve, 30, 90, C["blue_dark"], 3, 0.5))
    cuff = [(500, 640), (740, 630), (742, 700), (506, 712)]
    d.add(shape(d, cuff, "#e6c46e", INK, 6, 2.0, shade="#c99f45", straight=True))
    arm = [(520, 700), (730, 694), (720, 850), (540, 856)]
    d.add(shape(d, arm, C["pig"], INK, 7, 2.0, shade=C["pig_dark"], light=C["pig_light"]))
    hoof = [(520, 840), (740, 834), (760, 926), (700, 988), (636, 952), (572, 988), (508, 926)]
    d.add(shape(d, hoof, "#5b3b34", INK, 7, 1.5, shade="#3e2722", light="#8a6258"))
    d.add(stroke(d, [(636, 880), (636, 958)], 5, "#3e2722", 0.5))
    return d


# ---------------------------------------------------------------- HUDs

def _hud_band(d, pts, fill, ink_op=1.0):
    return shape(d, pts, fill, INK, 4, 1.2, shade=darker(fill, 0.12), straight=True, stroke_opacity=ink_op)


def _rot_rect(cx, cy, w, h, deg):
    return transform_pts(rect_pts(cx - w / 2, cy - h / 2, w, h), rot=deg, ox=cx, oy=cy)


def _strip(x, y, length, height, deg):
    """A rectangle tilted by deg whose left end is centred on (x, y)."""
    a = math.radians(deg)
    cx, cy = x + length / 2 * math.cos(a), y + length / 2 * math.sin(a)
    return _rot_rect(cx, cy, length, height, deg)


def _desaturate(c, active):
    return c if active else mix(c, "#9a9088", 0.55)


# The stars' boxes on the screen (each 40 px square, left to right), where the HUD puts them.
STARS = [(30, 136), (59, 153), (93, 157), (127, 147), (147, 122)]
# The fifth star's box ends at x 187 and the R of "REP:" starts at 189: the strip is cut upright at 189 and
# edged there by a 2 px line in the gap, so neither the star nor the R stands on an outline.
STRIP_CUT = 189


def _star_plank(margin):
    """The hull of the stars' boxes grown by `margin`: a board under every star, clear of its outline."""
    boxes = [(x - margin, y - margin, x + 40 + margin, y + 40 + margin) for x, y in STARS]
    s1, s2, s3, s4, s5 = boxes
    return [(s1[0], s1[1]), (s5[0], s5[1]), (s5[2], s5[1]), (s5[2], s5[3]), (s4[2], s4[3]), (s3[2], s3[3]),
            (s3[0], s3[3]), (s2[0], s2[3]), (s1[0], s1[3])]


def hud_vava(d, origin, active):
    """Drawn in screen coordinates; `origin` is where the picture's corner sits on the screen."""
    ox, oy = origin
    # The medallion rests between the screen's top edge and the stars, its ring clear of both; the inactive one is
    # smaller.
    mx, my, r = (92, 68, 62) if active else (96, 72, 52)
    parts = []
    wood = _desaturate(C["wood"], active)
    parts.append(_hud_band(d, _star_plank(8), wood))
    # The strip the stats are written on, tilted like the texts (-9 degrees about their fields' middles, which
    # puts "REP:" about (223, 128) and the wealth about (392, 99) on the screen), over the plank's right end.
    band = _strip(176, 136, 315, 58, -9)
    cut = d.clip_polygon([(STRIP_CUT, -100), (1000, -100), (1000, 400), (STRIP_CUT, 400)])
    parts.append(group(_hud_band(d, band, _desaturate(C["paper"], active)), clip=cut))
    half = 29 / math.cos(math.radians(9))
    mid = 136 - (STRIP_CUT - 176) * math.tan(math.radians(9))
    parts.append(f'<rect x="{STRIP_CUT - 2}" y="{fmt(mid - half - 1)}" width="2" height="{fmt(2 * half + 2)}" '
                 f'fill="{INK}"/>')
    # the wealth text is light: it sits on a dark tag
    tag = _rot_rect(400, 98, 104, 46, -9)
    parts.append(shape(d, tag, _desaturate("#5a3520", active), INK, 3.5, 0.8, shade=False, straight=True))
    # medallion with the Vava
    ring = _desaturate(C["red"], active)
    parts.append(circle(d, mx, my, r, ring, INK, 5, shade=darker(ring, 0.25)))
    parts.append(circle(d, mx, my, r - 16, _desaturate("#fbf1dc", active), INK, 3, shade=False))
    head = CH.vava_head_at(d, mx, my + 10 * r / 86, 0.27 * r / 86, "sly" if active else "neutral")
    parts.append(head if active else group(head, opacity=0.75))
    # The name plate hangs on the medallion's upper right, below the screen's top edge and clear of the texts.
    px, py = mx + 70, my - 30
    plate = _rot_rect(px, py, 96, 36, -9)
    parts.append(shape(d, plate, _desaturate(C["wood_dark"], active), INK, 3.5, 0.8, shade=False, straight=True))
    parts.append(group(lettering("VAVA", 0, 8, 22, _desaturate(C["gold"], active), outline=INK, outline_w=4),
                       transform=f"translate({px},{py}) rotate(-9)"))
    art = "".join(parts)
    return group(art, transform=f"translate({-ox},{-oy})")


def hud_pigs(d, origin, active):
    ox, oy = origin
    k = 1.0 if active else 0.94
    parts = []
    # The medallion sits below the screen's top edge and left of its right edge; the inactive one is smaller.
    mx, my, r = (1838, 72, 66) if active else (1840, 76, 60)
    s = r / 80  # the medallion's figures were drawn for a ring of 80
    band = _rot_rect(1660, 108, 430 * k, 92 * k, 9) if active else _rot_rect(1684, 110, 380, 86, 9)
    parts.append(_hud_band(d, band, _desaturate(C["paper"], active)))
    # The wealth's tag starts right of where the reputation ends (x 1656), before the wealth's own start (x 1684).
    tag = _rot_rect(1736, 125, 130 * k, 58 * k, 9)
    parts.append(shape(d, tag, _desaturate("#5a3520", active), INK, 3.5, 0.8, shade=False, straight=True))
    ring = _desaturate("#5e87b6", active)
    parts.append(circle(d, mx, my, r, ring, INK, 5, shade=darker(ring, 0.25)))
    parts.append(circle(d, mx, my, 0.8 * r, _desaturate("#fbf1dc", active), INK, 3, shade=False))
    heads = (CH.pig_head_at(d, mx - 32 * s, my - 4 * s, 0.42 * s, 0, "happy" if active else "neutral") +
             CH.pig_head_at(d, mx + 32 * s, my - 4 * s, 0.42 * s, 2, "happy" if active else "neutral") +
             CH.pig_head_at(d, mx, my + 20 * s, 0.46 * s, 1, "sly" if active else "neutral"))
    parts.append(heads if active else group(heads, opacity=0.75))
    parts.append(lettering("PIGS", mx, my + r + 6, 24 * k, _desaturate(C["gold"], active), outline=INK, outline_w=5))
    return group("".join(parts), transform=f"translate({-ox},{-oy})")


# Each HUD picture with the screen point its corner sits at.
for _name, _hud, _origin, _active in (("hud_vava", hud_vava, (-20, -40), True),
                                      ("hud_vava_inactive", hud_vava, (10, -5), False),
                                      ("hud_pigs", hud_pigs, (1400, -45), True),
                                      ("hud_pigs_inactive", hud_pigs, (1475, -10), False)):
    recipe(f"{G}hud/{_name}.png")(drawing(_hud, _origin, _active))


@recipe(G + "hud/hud_pBG.png")
def hud_pigs_bg(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(_hud_band(d, _rot_rect(w / 2, h / 2, w - 60, h - 120, 9), C["paper"]))
    return d


@recipe(G + "hud/hud_plabel.png")
def hud_pigs_label(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(name_plate(d, w, h, "THE PIGS", board="#5e87b6"))
    return d


@recipe(G + "hud/hud_ppic.png")
def hud_pigs_pic(entry):
    d = canvas(entry)
    d.add(CH.pig_head_at(d, 50, 76, 0.62, 0))
    d.add(CH.pig_head_at(d, 110, 76, 0.62, 2))
    d.add(CH.pig_head_at(d, 80, 96, 0.66, 1))
    return d


def star_picture(d, fifths):
    """A star whose arms turn gold one at a time, clockwise from the top: each fifth of quality is one arm."""
    w = d.w
    c = w / 2
    r = w / 2 - 2.5
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.47
        a = math.radians(-90 + 36 * i)
        pts.append((c + rr * math.cos(a), c + 1.5 + rr * math.sin(a)))
    path = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + "Z"
    out = [f'<path d="{path}" fill="#d9cfb8" stroke="none"/>']
    if fifths > 0:
        # The wedges of the first `fifths` arms, each from one inner corner of the star to the next.
        wedge = [(c, c + 1.5)]
        for i in range(2 * fifths + 1):
            a = math.radians(-126 + 36 * i)
            wedge.append((c + 2 * w * math.cos(a), c + 1.5 + 2 * w * math.sin(a)))
        cid = d.clip("M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in wedge) + "Z")
        out.append(f'<g clip-path="url(#{cid})"><path d="{path}" fill="{C["gold"]}"/></g>')
    out.append(f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="2.6" stroke-linejoin="round"/>')
    return "".join(out)


for _i in range(6):
    recipe(f"{G}hud/star0{_i}.png")(drawing(star_picture, _i))


# ---------------------------------------------------------------- pointer and click icons

@recipe(G + "hud/mousepointer.png")
def mouse_pointer(entry):
    d = canvas(entry)
    arrow = [(2, 2), (2, 38), (11, 30), (17, 42), (25, 38), (19, 27), (31, 26)]
    d.add(f'<path d="{line_d(arrow, True)}" fill="{C["cream"]}" stroke="{INK}" stroke-width="3" '
          f'stroke-linejoin="round"/>')
    d.add(f'<path d="M6,12 L6,28 L10,24" fill="none" stroke="{C["gold"]}" stroke-width="2.5" '
          f'stroke-linecap="round"/>')
    return d


def click_icon(d, who):
    w, h = d.w, d.h
    ring = C["red"] if who == "vava" else "#5e87b6"
    out = [circle(d, w / 2, 52, 46, ring, INK, 4, shade=darker(ring, 0.25))]
    out.append(circle(d, w / 2, 52, 37, "#fbf1dc", INK, 2.5, shade=False))
    if who == "vava":
        out.append(CH.vava_head_at(d, w / 2, 60, 0.2, "happy"))
    else:
        out.append(CH.pig_head_at(d, w / 2, 60, 0.46, 1, "happy"))
    arrow = [(w / 2 - 22, 96), (w / 2 + 22, 96), (w / 2, h - 4)]
    out.append(shape(d, arrow, C["gold"], INK, 3.5, 0.5, shade=C["gold_dark"], straight=True))
    return "".join(out)


recipe("assets/images/icons/click_vava.png")(drawing(click_icon, "vava"))
recipe("assets/images/icons/click_pig.png")(drawing(click_icon, "pigs"))
