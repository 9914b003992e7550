"""The story screen: region headers, choice boxes, frame, text box, back arrow, the 36 story
scenes and the six reaction pictures."""

import math

from . import cast as CAST
from . import chars as CH
from . import places as PL
from . import props as P
from . import side as SV
from . import ui
from . import villagers as V
from .common import button_sheet, canvas, drawing
from .recipes import faces, figures, recipe
from .sketch import (C, INK, circle, darker, flat, grain, hatch, lettering, lighter, rect_pts, round_rect_pts,
                     shape, stroke, transform_pts, wash)
from .svg import Figure, group

R = "assets/images/storyState/"
A = "assets/images/storyArt/"

W, H = 1002, 650

SKIES = {"day": ("#a9d6e5", "#f7e9c2"), "warm": ("#f0b27a", "#f8dca6"), "dusk": ("#8f7aa8", "#f3b98a"),
         "night": ("#2f3553", "#6b5d85")}


# ---------------------------------------------------------------- backdrops

def outdoor(d, key, sky="day", at=(700, 520), s=1.0, ground=None, w=W, h=H, extra=True):
    """Sky, hills and the place itself standing at `at`."""
    top, bottom = SKIES[sky]
    out = [ui.warm_sky(d, w, h, top, bottom)]
    if sky == "night":
        out.append(P.moon(d, w * 0.82, h * 0.18, 46))
        for i in range(24):
            out.append(P.sparkle(d, d.rng.uniform(0, w), d.rng.uniform(0, h * 0.5), d.rng.uniform(3, 7), "#fff4c2"))
    elif sky in ("day", "warm"):
        out.append(P.cloud(d, w * 0.2, h * 0.16, 0.9))
        out.append(P.cloud(d, w * 0.62, h * 0.1, 0.7))
    hill = {"night": "#4a5a4a", "dusk": "#8f9a5a"}.get(sky, "#b7c27a")
    out.append(ui.hills(d, w, h * 0.66, hill, 30, 3, 1.3))
    gcol = ground or {"night": "#5d7046", "dusk": "#86a050"}.get(sky, C["grass"])
    out.append(shape(d, [(-20, h * 0.78), (w + 20, h * 0.74), (w + 20, h + 20), (-20, h + 20)], gcol, INK, 4, 2.0,
                     shade=darker(gcol, 0.12), step=60))
    out.append(wash(d, 0, h * 0.84, w, h * 0.16, [darker(gcol, 0.15), lighter(gcol, 0.3)], 10, 0.2, 0.2, 0.5))
    if key:
        out.append(group(PL.BUILDERS[key](d), transform=f"translate({at[0]},{at[1]}) scale({s})"))
    if extra:
        for x in (60, w - 50):
            out.append(P.tree(d, x, h * 0.8, 1.1, "round" if x < 100 else "pine"))
    return "".join(out)


def interior(d, wall="#e9cf9f", floor=None, w=W, h=H):
    floor = floor or C["wood"]
    out = [f'<rect width="{w}" height="{h}" fill="{wall}"/>']
    out.append(hatch(d, rect_pts(0, 0, w, h * 0.72), 40, 90, darker(wall, 0.12), 6, 0.5))
    out.append(shape(d, [(-20, h * 0.72), (w + 20, h * 0.72), (w + 20, h + 20), (-20, h + 20)], floor, INK, 4, 0.8,
                     shade=darker(floor, 0.2), straight=True))
    for i in range(9):
        x = i * w / 8
        out.append(stroke(d, [(x, h * 0.72), (x + (x - w / 2) * 0.4, h)], 3, darker(floor, 0.35), 1.0))
    out.append(stroke(d, [(0, h * 0.72), (w, h * 0.72)], 8, darker(wall, 0.35), 1.0))
    return "".join(out)


def kitchen(d, pans=(150, 300, 780)):
    out = [interior(d, "#f1dcb4", "#b9a48a")]
    for x in range(0, W, 60):
        for y in range(60, 320, 60):
            out.append(shape(d, rect_pts(x + 4, y + 4, 52, 52), "#fbf3e0" if (x // 60 + y // 60) % 2 else "#e5ede6",
                             INK, 1.6, 0.4, shade=False, straight=True, sketch=False))
    out.append(shape(d, rect_pts(40, 330, W - 80, 140), C["wood_light"], INK, 4, 0.8, shade=C["wood"], straight=True))
    out.append(shape(d, rect_pts(30, 316, W - 60, 20), "#d8d4cf", INK, 3.5, 0.6, shade=False, straight=True))
    for x in pans:
        out.append(stroke(d, [(x, 60), (x, 120)], 3, INK, 0.4))
        out.append(group(P.pan(d, 0, 0, 0.9, 90), transform=f"translate({x},{150})"))
    out.append(P.soup_pot(d, 860, 318, 1.1))
    out.append(P.bottle(d, 110, 318, 1.0, C["red"]))
    out.append(P.bottle(d, 140, 318, 0.9, C["green"]))
    return "".join(out)


def dining(d, night=True, name="THE MARROWICK"):
    out = [interior(d, "#8f3a2e" if night else "#c9644c", C["wood_dark"])]
    for x in (200, 800):
        out.append(shape(d, rect_pts(x - 80, 70, 160, 180), "#2f3553" if night else "#a9d6e5", INK, 4, 0.6,
                         shade=False, straight=True))
        out.append(stroke(d, [(x, 70), (x, 250)], 4, C["wood_dark"], 0.5, curvy=False))
        out.append(stroke(d, [(x - 80, 160), (x + 80, 160)], 4, C["wood_dark"], 0.5, curvy=False))
        out.append(shape(d, rect_pts(x - 96, 54, 192, 24), C["gold"], INK, 3, 0.6, shade=False, straight=True))
    out.append(lettering(name, 500, 150, 40, C["gold"], outline=INK, outline_w=6))
    for x in (70, 500, 930):
        out.append(stroke(d, [(x, 0), (x, 40)], 3, INK, 0.3))
        out.append(circle(d, x, 56, 18, "#fbe08a", INK, 3, shade=False))
    return "".join(out)


def classroom(d):
    out = [interior(d, "#d9c7a6", C["wood"])]
    out.append(shape(d, rect_pts(120, 60, 760, 290), "#2e3a33", INK, 6, 0.8, shade=False, straight=True))
    out.append(shape(d, rect_pts(104, 44, 792, 322), "none", C["wood_dark"], 14, 0.4, shade=False, straight=True,
                     sketch=False))
    out.append(lettering("SOUFFLÉ 101", 500, 140, 50, "#f3f0e6", weight="normal", style="italic"))
    out.append(stroke(d, [(240, 200), (320, 240), (400, 190), (480, 250)], 4, "#f3f0e6", 1.5))
    out.append(circle(d, 640, 240, 50, "none", "#f3f0e6", 4, shade=False))
    out.append(lettering("= DELICIOUS", 640, 320, 30, "#f3f0e6", weight="normal"))
    return "".join(out)


def witch_inside(d, window=(420, 70, 170, 150), draught=False):
    """Inside the hut: plank walls, shelves of potions and a window onto the night."""
    out = [interior(d, "#5b4a6a", "#4a3a3f")]
    out.append(hatch(d, rect_pts(0, 0, W, 470), 30, 20, "#443655", 4, 0.5))
    for x, c in ((120, C["green"]), (170, C["purple"]), (220, C["red"]), (820, C["teal"]), (870, C["gold"])):
        out.append(P.potion(d, x, 250, 0.9, c))
    out.append(shape(d, rect_pts(80, 250, 200, 14), C["wood_dark"], INK, 3, 0.4, shade=False, straight=True))
    out.append(shape(d, rect_pts(780, 250, 140, 14), C["wood_dark"], INK, 3, 0.4, shade=False, straight=True))
    out.append(CAST.hut_window(d, *window, draught))
    return "".join(out)


def alley(d, night=False):
    out = [outdoor(d, None, "night" if night else "dusk", extra=False)]
    out.append(group(PL.bad_side(d), transform="translate(560,500) scale(1.5)"))
    out.append(shape(d, [(-20, 500), (W + 20, 500), (W + 20, H + 20), (-20, H + 20)], "#8d8189", INK, 4, 1.0,
                     shade=False, straight=True))
    for i in range(40):
        x = d.rng.uniform(0, W)
        y = d.rng.uniform(510, H)
        out.append(flat(d, P.blob_pts(x, y, 18, 8, 0.1, 10), "#7a6f76", 0.4, opacity=0.7))
    return "".join(out)


# ---------------------------------------------------------------- casting helpers

def vv(d, x, y=620, s=0.95, **kw):
    return CH.vava_at(d, x, y, s, **kw)


def stool(d, x, y, s=1.0, w=150):
    """A seat under a figure whose feet are at (x, y), at the height a sitting Vava's knees need."""
    top = y - 100 * s
    out = [shape(d, rect_pts(x - w / 2 * s, top, w * s, 22 * s), C["wood"], INK, 4 * s, 0.5, shade=C["wood_dark"],
                 straight=True)]
    for lx in (-w / 2 + 14, w / 2 - 30):
        out.append(shape(d, rect_pts(x + lx * s, top + 22 * s, 16 * s, 78 * s), C["wood_dark"], INK, 3 * s, 0.4,
                         shade=False, straight=True))
    return "".join(out)


def hand(kind, x, y, s, pose, side=-1, flip=False, dx=0.0, dy=0.0, lean=0.0):
    """Where the hand of a figure placed at (x, y) and scale s is, for a prop it holds; side -1 is the arm
    `pose` sets, 1 the one `left_pose` sets; `lean` as vava_at tilts him. (dx, dy) moves the point from the
    hand, in picture pixels."""
    wx, wy = CH.wrist_of(kind, pose, side)
    (hx, hy), = transform_pts([(-wx * s if flip else wx * s, wy * s)], x, y, rot=lean)
    return hx + dx, hy + dy


def pg(d, x, y=625, s=1.2, **kw):
    kw.setdefault("spread", 140)
    return CH.pigs_trio(d, x, y, s, **kw)


def clang(d, x, y, s=1.0, f=1):
    """The ring of a struck pan whose middle is (x, y): short strokes fanning out of its far side."""
    return "".join(stroke(d, transform_pts([(0, -44), (0, -66)], x, y, s, f * a), 4 * s, INK, 0.3)
                   for a in (55, 90, 125))


def tavern(d):
    out = [interior(d, "#6e4a36", C["wood_dark"])]
    out.append(ui.planks(d, -20, -20, W + 40, 480, "#7a5238", n=8, radius=0, vertical=True, nails=False))
    out.append(P.sign(d, 500, 150, 330, 70, "THE RUSTY NAIL", post=False, board=C["wood_dark"], ink_color=C["gold"]))
    out.append(shape(d, rect_pts(40, 380, W - 80, 60), C["wood"], INK, 4, 0.8, shade=C["wood_dark"], straight=True))
    for x in (120, 200, 820, 900):
        out.append(P.bottle(d, x, 380, 1.0, [C["green"], C["red"], C["gold"], C["teal"]][x % 4]))
    return "".join(out)


def disguise(d, x, y, s, spread=140):
    """Fake moustaches on the trio drawn by pigs_trio at the same place."""
    return Figure("".join(CAST.moustache(d, x + dx * s, y + (dy - 146) * s, s) for dx, dy in
                          ((-spread, -10), (spread, -10), (0, 8))))


def mug(d, x, y, s=1.0):
    return shape(d, rect_pts(x - 14 * s, y - 34 * s, 28 * s, 34 * s), "#f6f1e6", INK, 2.6 * s, 0.3, shade=False,
                 straight=True) + P.smoke(d, x, y - 40 * s, 0.3 * s, "#ffffff")


# Every story scene: backdrop, cast and props, after the region's story. A follows main choice one,
# B choice two.
def _scenes():
    S = {}
    # -- the Vava
    S["vava/badVavaA"] = lambda d: [  # cheap spices from Corvina the crow: he leans in from the right
        alley(d), vv(d, 720, pose="hold", left_pose="chin", expr="sly", look=-1.0, flip=True, lean=-9),
        P.coin(d, *hand("vava", 720, 620, 0.95, "hold", -1, True, lean=-9), 1.2),
        V.bird(d, 290, 620, 1.5, "#3a3435", "crow"),
        shape(d, [(430, 620), (510, 620), (522, 540), (418, 540)], "#d9b27a", INK, 4, 1.0, shade="#b98c56"),
        lettering("SAFFRON", 470, 596, 18, C["red_dark"])]
    S["vava/badVavaB"] = lambda d: [  # cocoa with the old demolition crew at the Rusty Nail
        tavern(d), stool(d, 790, 620, 0.95),
        vv(d, 790, pose="hold", left_pose="wave", expr="happy", flip=True, legs="sit"),
        mug(d, *hand("vava", 790, 620 + CH.VAVA_DROP["sit"] * 0.95, 0.95, "hold", -1, True, 0, 10), 1.2),
        V.critter(d, 190, 630, 1.3, "#8b7f77", "badger", hat="hardhat"),
        V.critter(d, 470, 630, 1.3, "#a88d78", "rat", hat="hardhat"), mug(d, 250, 380, 1.0),
        mug(d, 530, 380, 1.0)]  # the crew's mugs stand on the bar
    def bar_vava_a(d):  # the farm's finest: he takes the basket and pays, under Farmer Pennywhistle's eye
        pose = dict(flip=True, bend=12, expr="happy", look=-1.0)
        hands = {"near": (600, 430), "far": (548, 352)}
        return [outdoor(d, "Barn", "day", (190, 520), 0.9), P.crate(d, 110, 640, 1.3, "carrot"),
                P.table_with_cloth(d, 340, 640, 320, 1.2, "#9ccbd9"),
                V.bird(d, 250, 560, 1.3, "#e9d6b8", "hen", look=1.0), CAST.butter_dish(d, 370, 562, 1.0),
                P.egg_basket(d, 446, 564, 0.9),
                SV.side_at(d, 700, 630, 0.95, hands_at=hands, **pose),
                CAST.produce_basket(d, *hands["near"], 0.95), SV.paw(d, *hands["near"], 0.95, flip=True),
                P.coin(d, hands["far"][0] - 14, hands["far"][1] - 6, 1.0)]
    S["vava/barVavaA"] = bar_vava_a
    def bar_vava_b(d):  # he dangles a forked carrot from the crate of wonky ones; the farmer, paid, is glad
        wing = (318, 462)
        return [outdoor(d, "Barn", "warm", (860, 520), 0.85),
                V.bird(d, 200, 612, 1.5, "#e9d6b8", "hen", look=1.0, hold=wing), P.coin(d, wing[0] + 14, wing[1] - 18),
                P.speech(d, 250, 150, 310, 80, "TAKE THEM ALL!", 28, (-0.1, 1)),
                CAST.wonky_crate(d, 430, 612, 1.7),
                vv(d, 680, 616, pose="point", left_pose="shrug", expr="happy", look=-1.0),
                CAST.wonky_carrot(d, *hand("vava", 680, 616, 0.95, "shrug", 1, dy=-14), 2.4, 0, (26, -34, 30), True)]
    S["vava/barVavaB"] = bar_vava_b
    def cit_vava_a(d):  # Mayor Plume cuts the ribbon with his ceremonial scissors; the Vava, the sponsor, claps
        claps = (674, 404)
        return [outdoor(d, "CityHall", "day", (330, 520), 1.0),
                shape(d, rect_pts(96, 452, 14, 170), C["gold_dark"], INK, 3, 0.4, shade=False, straight=True),
                shape(d, rect_pts(706, 452, 14, 170), C["gold_dark"], INK, 3, 0.4, shade=False, straight=True),
                stroke(d, [(110, 462), (300, 470), (452, 474)], 7, C["red"], 0.6),
                stroke(d, [(474, 474), (600, 470), (706, 462)], 7, C["red"], 0.6),
                V.bird(d, 290, 612, 1.3, "#4f7fc0", "peacock", hold=(390, 464)),
                CAST.scissors(d, 404, 458, 1.3, 12),
                CAST.flower_bed(d, 400, 650, 640, 1.2),
                P.sign(d, 560, 646, 270, 40, "SPONSORED BY THE MARROWICK", board=C["cream"], size=15),
                SV.side_at(d, 790, 630, 0.95, flip=True, expr="laugh",
                           hands_at={"near": claps, "far": (claps[0] + 8, claps[1] - 16)}),
                *[stroke(d, [(claps[0] - 30 + 30 * k, claps[1] - 40 - 8 * abs(k)),
                             (claps[0] - 40 + 40 * k, claps[1] - 58 - 12 * abs(k))], 4, INK, 0.3)
                  for k in (-1, 0, 1)]]
    S["vava/citVavaA"] = cit_vava_a
    def cit_vava_b(d):  # Clerk Dawdle's stamp is still on its way down to the terrace form as the Vava goes home
        stamp = (384, 318)
        return [outdoor(d, "CityHall", "dusk", (540, 520), 1.0),
                V.critter(d, 280, 560, 1.35, "#9b8a72", "sloth", hold=stamp, look=0.6),
                shape(d, rect_pts(110, 500, 340, 120), C["wood"], INK, 4, 0.6, shade=C["wood_dark"], straight=True),
                shape(d, rect_pts(98, 486, 364, 22), C["wood_light"], INK, 4, 0.6, shade=False, straight=True),
                P.sign(d, 280, 574, 150, 40, "CLERK", post=False, board=C["cream"], size=18),
                CAST.application(d, 362, 478, 1.0),
                *[circle(d, 372 + 2 * k, 400 + 18 * k, 3, "#fbf3e0", INK, 1.2, shade=False) for k in range(3)],
                CAST.rubber_stamp(d, *stamp, 1.1), V.grip(d, *stamp, 1.35, "#9b8a72", "sloth"),
                SV.side_at(d, 770, 620, 0.9, legs="walk", expr="happy", near="down", far="up"),
                P.motion_lines(d, 650, 480, 1.2, 3, 180)]
    S["vava/citVavaB"] = cit_vava_b
    def cul_vava_a(d):  # Chef Brioche's master class: a sauce so smooth he sees his face in it; her brow rises
        paws = [hand("vava", 780, 620, 0.95, "hold", k) for k in (-1, 1)]
        rim = (paws[0][0] - 44, paws[0][1] + 14)
        face = CH.vava_head_at(d, rim[0], rim[1] + 14, 0.23, "surprised")
        return [classroom(d),
                V.bird(d, 250, 620, 1.6, C["white"], "swan", look=1.0, brow=14, hold=(400, 440)),
                P.whisk(d, 418, 430, 1.0, 40),
                vv(d, 780, 620, pose="hold", left_pose="hold", expr="surprised", look=-0.4),
                CAST.mirror_sauce_pan(d, *rim, 1.05, face), *[SV.paw(d, *p, 0.95) for p in paws]]
    S["vava/culVavaA"] = cul_vava_a
    S["vava/culVavaB"] = lambda d: [  # teaching the first-years: ducklings in a row
        # he points the class to the board; the pot hangs from his other paw by its handle, SOUFFLÉ stays in view
        classroom(d), vv(d, 190, pose="point", left_pose="hold", expr="happy", flip=True, lean=4),
        P.soup_pot(d, *hand("vava", 190, 620, 0.95, "hold", 1, True, -46 * 0.8, 40 * 0.8, lean=4), 0.8),
        *[V.bird(d, 430 + i * 110, 640, 0.9, "#f6d36a", "duckling", flip=True) for i in range(5)]]
    def gro_vava_a(d):  # three baskets of the best: two in his paws, one at his feet; Widow Figg sniffs the receipt
        paws = [hand("vava", 300, 616, 0.95, "down", k) for k in (-1, 1)]
        slip = (512, 424)
        return [outdoor(d, "GroceryStore", "day", (790, 540), 1.1),
                vv(d, 300, 616, pose="down", expr="happy", look=0.6),
                CAST.shop_basket(d, *paws[0], 1.1, ("cabbage", "apple", "bread")),
                CAST.shop_basket(d, *paws[1], 1.1, ("cheese", "jar", "carrot")),
                *[SV.paw(d, *p, 0.95) for p in paws],
                CAST.shop_basket(d, 450, 500, 1.1, ("apple", "bread", "cabbage")),
                V.critter(d, 620, 616, 1.25, "#6b5a50", "mole", look=-1.0, hold=(slip[0] + 4, slip[1] + 18)),
                CAST.receipt(d, *slip, 1.0), V.grip(d, slip[0] + 4, slip[1] + 18, 1.25, "#6b5a50", "mole", flip=True),
                *[stroke(d, [(slip[0] + 8 + 6 * k, slip[1] - 12 - 8 * k), (slip[0] + 22 + 6 * k, slip[1] - 22 - 8 * k)],
                         3, INK, 0.3) for k in range(3)]]  # sniff
    S["vava/groVavaA"] = gro_vava_a
    def gro_vava_b(d):  # samples by the tills: he bends to the queue with a board of marrow bake on sticks
        tray = (532, 456)
        return [interior(d, "#dfeed0", "#b9a48a"),
                shape(d, rect_pts(40, 150, 420, 18), C["wood"], INK, 4, 0.6, shade=False, straight=True),
                CAST.tin_cans(d, 160, 150, 1.2), CAST.tin_cans(d, 360, 150, 1.2),
                shape(d, rect_pts(660, 430, 320, 210), C["wood_light"], INK, 4, 0.6, shade=C["wood"], straight=True),
                shape(d, rect_pts(650, 420, 340, 24), C["wood"], INK, 4, 0.6, shade=False, straight=True),
                CAST.till(d, 890, 420, 1.5),
                *[stroke(d, [(sx, 0), (sx, 250)], 3, INK, 0.3) for sx in (700, 840)],
                P.sign(d, 770, 300, 220, 50, "FREE SAMPLES", post=False, board=C["cream"], size=24,
                       ink_color=C["red_dark"]),
                # the queue, back for seconds and thirds: each holds up a cube on its stick, the badger his empties
                *[part for x, s, fur, kind, paw in ((100, 1.0, "#c9a27a", "cat", (146, 470)),
                                                     (228, 1.0, "#8b6b55", "hedgehog", (272, 476)),
                                                     (366, 1.1, "#a88d78", "badger", (424, 456)))
                  for part in (V.critter(d, x, 612, s, fur, kind, look=1.0, hold=paw),
                               CAST.sample_stick(d, *paw, 1.4), V.grip(d, *paw, s, fur, kind))],
                P.speech(d, 230, 330, 280, 70, "THIRDS, PLEASE!", 26, (-0.3, 1)),
                *[stroke(d, [(292 + 6 * k, 566), (278 + 10 * k, 532)], 2.4, C["wood_light"], 0.1) for k in range(3)],
                V.grip(d, 298, 566, 1.1, "#a88d78", "badger"),
                SV.side_at(d, 640, 630, 0.95, flip=True, bend=22, expr="happy", look=-1.0,
                           hands_at={"near": (tray[0] + 26, tray[1] + 8), "far": (tray[0] + 56, tray[1] + 6)}),
                CAST.sample_tray(d, *tray, 1.1)]
    S["vava/groVavaB"] = gro_vava_b
    def lak_vava_a(d):  # rowing home with the trout; Old Gnasher rises and takes his best rod
        oar = (462, 440)
        return [outdoor(d, None, "warm"), group(PL.lake(d, 900, 300, boat=False), transform="translate(500,650)"),
                SV.side_at(d, 400, 560, 0.7, legs="sit", expr="surprised", far="reach", hands_at={"near": oar}),
                P.boat(d, 390, 570, 3.2), P.fish(d, 260, 500, 1.2), P.fish(d, 300, 512, 1.0, flip=True),
                stroke(d, [oar, (560, 620)], 7, C["wood_dark"], 0.3),
                shape(d, transform_pts(rect_pts(-12, 0, 24, 44), 560, 604, 1.0, -34), C["wood"], INK, 3, 0.3,
                      shade=False, straight=True),
                SV.paw(d, *oar, 0.7), CAST.pike(d, 760, 560, 1.2, flip=True),
                P.fishing_rod(d, 600, 556, 0.8)]  # Old Gnasher has his rod in his jaws
    S["vava/lakVavaA"] = lak_vava_a
    def lak_vava_b(d):  # picnic hampers from a table on the shore: he hands one up to the very large heron
        grip = (626, 430)  # the handle he holds it out by
        return [outdoor(d, None, "day"), group(PL.lake(d, 760, 200), transform="translate(470,560)"),
                P.table_with_cloth(d, 300, 612, 300, 1.2), CAST.hamper(d, 240, 526, 0.9), CAST.hamper(d, 340, 526, 0.9),
                CAST.hamper(d, 290, 478, 0.8),
                P.sign(d, 300, 576, 210, 34, "PICNIC HAMPERS", post=False, board=C["cream"], size=17),
                V.critter(d, 70, 612, 0.85, "#e0b27a", "hamster", look=1.0),
                V.critter(d, 128, 612, 0.55, "#e0b27a", "hamster", look=1.0),
                SV.side_at(d, 540, 612, 0.8, bend=-4, expr="happy", far="chest", hands_at={"near": grip}),
                CAST.hamper(d, grip[0], grip[1] + 70, 0.9), SV.paw(d, *grip, 0.8),
                V.bird(d, 836, 612, 1.7, "#b8c4cc", "heron", flip=True, look=-1.0, hold=(694, 470))]
    S["vava/lakVavaB"] = lak_vava_b
    def mk_vava_a(d):  # Huff-and-Puff Pastry: he huffs it up and lowers a net over it; one portion floats away
        pose = dict(flip=True, bend=24, expr="huff")
        mouth = SV.side_points(592, 640, 0.95, **pose)["mouth"]
        knob = (404, 404)
        return [kitchen(d, (150, 300)), CAST.kitchen_window(d, 640, 70, 220, 160),
                CAST.souffle(d, 790, 150, 0.6, 16), P.motion_lines(d, 700, 170, 0.8, 3, -20),
                CAST.souffle_net(d, 200, 316, 0.9),
                P.table_with_cloth(d, 400, 640, 300, 1.2, C["teal"]), CAST.souffle(d, 400, 560, 1.0),
                SV.side_at(d, 592, 640, 0.95, far="down", hands_at={"near": knob}, **pose),
                # the huff, blown down at the pastry
                *[stroke(d, [(mouth[0] - 10 + 14 * k, mouth[1] + 16), (mouth[0] - 22 + 16 * k, mouth[1] + 44),
                             (mouth[0] - 14 + 18 * k, mouth[1] + 70)], 4, "#ffffff", 0.4, opacity=0.9)
                  for k in (-1, 0, 1)],
                CAST.net_dome(d, *knob, 1.0), SV.paw(d, *knob, 0.95, flip=True)]
    S["vava/mkVavaA"] = mk_vava_a
    S["vava/mkVavaB"] = lambda d: [  # two-for-one lunch: the queue, the till, Spud and the plates
        dining(d, night=False), P.sign(d, 500, 380, 200, 70, "2 FOR 1", post=False, board=C["cream"],
                                       ink_color=C["red_dark"]),
        vv(d, 220, pose="tray", expr="happy", legs="stride"),
        P.platter(d, *hand("vava", 220, 620 + CH.VAVA_DROP["stride"] * 0.95, 0.95, "tray", dy=6), 0.8, "roast"),
        P.crowd(d, 480, 980, 650, 0.9),
        V.critter(d, 430, 640, 0.9, "#c9a27a", "hedgehog", hold=(464, 602)),
        CAST.plates(d, 434, 606, 1.0, 5, 1), V.grip(d, 464, 602, 0.9, "#c9a27a", "hedgehog")]
    S["vava/neiVavaA"] = lambda d: [  # apology muffins, door to door: a hedgehog opens up
        outdoor(d, "Neighborhood", "day", (380, 520), 1.3), V.critter(d, 250, 640, 1.0, "#8b6b55", "hedgehog"),
        vv(d, 640, pose="hold", left_pose="wave", expr="worried", flip=True, legs="stride"),
        CAST.muffin_basket(d, *hand("vava", 640, 620 + CH.VAVA_DROP["stride"] * 0.95, 0.95, "hold", -1, True, 0,
                                     60 * 1.6), 1.6)]
    def nei_vava_b(d):  # lunch delivery round by bicycle: he wheels it along on its far side, a paw on the bar
        grip = (442, 432)
        return [outdoor(d, "Neighborhood", "warm", (700, 500), 1.2),
                SV.side_at(d, 340, 640, 0.85, bend=6, legs="walk", expr="happy", far="down", hands_at={"near": grip}),
                CAST.bicycle(d, 330, 640, 1.6), SV.paw(d, *grip, 0.85), P.motion_lines(d, 40, 560, 1.6)]
    S["vava/neiVavaB"] = nei_vava_b
    def wh_vava_a(d):  # the pinch of Flavour Dust: held at arm's length, and no sneezing near it
        twist = (500, 404)
        nose = SV.side_points(640, 630, 0.95, flip=True, bend=14)["nose"]
        return [outdoor(d, "WitchsHut", "dusk", (200, 520), 1.0),
                V.witch(d, 330, 630, 1.35, look=1.0, hold=(416, 446)),
                P.speech(d, 330, 170, 300, 80, "NO SNEEZING!", 30, (-0.05, 1)),
                SV.side_at(d, 640, 630, 0.95, flip=True, bend=14, expr="worried", look=-1.0, hands_at={"far": twist}),
                # his nose twitches
                *[stroke(d, [(nose[0] - 14 - 4 * k, nose[1] - 24 + 14 * k),
                             (nose[0] - 30 - 8 * k, nose[1] - 34 + 20 * k)], 4, INK, 0.3) for k in (0, 1, 2)],
                CAST.paper_twist(d, twist[0] - 6, twist[1] - 4, 1.5, 20),
                *[P.sparkle(d, twist[0] - 30 + k * 16, twist[1] + 60 + (k % 2) * 14, 8) for k in range(4)]]
    S["vava/whVavaA"] = wh_vava_a
    def wh_vava_b(d):  # the fortune: Grizelda peers into Burble, whose bubbles spell; the cat eyes the Vava
        return [witch_inside(d, (380, 60, 170, 150), draught=True),
                V.critter(d, 130, 640, 0.95, "#2e2b33", "cat", look=1.0),
                V.witch(d, 320, 630, 1.35, look=1.0, hold=(414, 486)),
                CAST.burble(d, 540, 636, 2.0),
                *[CAST.letter_bubble(d, 520 + 40 * k, 420 - 52 * k - 10 * (k % 2), 22 + 2 * k, ch)
                  for k, ch in enumerate("YOUR")],
                vv(d, 810, 622, pose="chin", left_pose="down", expr="worried", flip=True, lean=-6, look=-1.0)]
    S["vava/whVavaB"] = wh_vava_b
    S["pigs/badPigsA"] = lambda d: [  # hiring the Rat Twins: a huddle in the alley, Pip keeping watch
        alley(d), CH.pig_at(d, 880, 560, 0.8, 2, pose="chin", expr="worried", flip=True),
        V.critter(d, 250, 630, 1.1, "#8b7f77", "rat"), V.critter(d, 380, 630, 1.1, "#8b7f77", "rat"),
        CH.pig_at(d, 560, 630, 1.25, 0, pose="hold", left_pose="point", expr="sly", flip=True),
        CH.pig_at(d, 700, 620, 1.15, 1, pose="hip", expr="sly", flip=True), P.coins(d, 470, 560, 1.0),
        P.speech(d, 300, 240, 260, 90, "psst...")]
    S["pigs/badPigsB"] = lambda d: [  # the Vava's old business cards, pasted on the lamp posts at night
        alley(d, True), P.lamp_post(d, 300, 640, 2.2, lit=True), CAST.card_pile(d, 280, 420, 1.0),
        CH.pig_at(d, 170, 640, 1.2, 0, pose="up", left_pose="hold", expr="laugh"),
        P.bucket(d, 450, 640, 1.0, paint="#f3e6c4"),
        CH.pig_at(d, 620, 600, 1.0, 1, pose="hold", expr="sly", flip=True), CAST.card_pile(d, 700, 560, 1.0),
        CH.pig_at(d, 860, 560, 0.75, 2, pose="point", expr="laugh", flip=True)]
    def bar_pigs_a(d):  # Barnaby's speech from the hay bale; the hens cluck, the sheep agrees, Gertrude eats it
        trotter = hand("pig", 340, 512, 1.1, "hold", 1, dy=4)
        mouth = V.goat_mouth(650, 612, 1.25, flip=True)
        said = dict(style="italic", outline=C["cream"], outline_w=5)
        return [outdoor(d, "Barn", "day", (880, 520), 0.85), P.hay_bale(d, 340, 614, 2.6),
                CH.pig_at(d, 340, 512, 1.1, 0, pose="fist", left_pose="hold", expr="angry"),
                P.speech(d, 360, 120, 300, 80, "...AND CHIMNEYS!", 28, (-0.1, 1)),
                CAST.speech_sheet(d, trotter, mouth, 1.0), CH.pig_paw(d, *trotter, 1.1),
                V.goat(d, 650, 612, 1.25, flip=True),
                *[stroke(d, [(mouth[0] - 10 - 6 * k, mouth[1] + 18 + 8 * k),
                             (mouth[0] - 24 - 8 * k, mouth[1] + 24 + 10 * k)], 3, INK, 0.3) for k in (0, 1)],  # munch
                V.bird(d, 118, 606, 0.9, "#fffaf0", "hen", bonnet=False, look=1.0),
                V.bird(d, 196, 618, 0.85, "#c98a4a", "hen", bonnet=False, look=1.0),
                lettering("cluck!", 120, 404, 24, INK, **said), lettering("cluck!", 220, 446, 22, INK, rot=6, **said),
                V.critter(d, 850, 612, 1.1, "", "sheep", flip=True),
                lettering("baa!", 830, 462, 24, INK, rot=-6, **said)]
    S["pigs/barPigsA"] = bar_pigs_a
    S["pigs/barPigsB"] = lambda d: [  # buying the best produce before dawn, one brother to each stall
        outdoor(d, "Barn", "dusk", (500, 500), 0.9),
        CH.pig_at(d, 180, 640, 1.3, 0, pose="hold", expr="sly"), P.egg_basket(d, 200, 570, 1.2),
        CH.pig_at(d, 520, 560, 0.8, 1, pose="hold", expr="happy"), P.crate(d, 600, 570, 0.8, "carrot"),
        CH.pig_at(d, 830, 620, 1.15, 2, pose="point", left_pose="hold", expr="sly", flip=True),
        P.egg_basket(d, 800, 560, 1.0)]
    S["pigs/citPigsA"] = lambda d: [  # Form Eleven-Q, in triplicate, with a diagram
        outdoor(d, "CityHall", "day", (700, 540), 1.2), CH.pig_at(d, 250, 630, 1.3, 0, pose="hold", expr="sly"),
        P.clipboard(d, 236, 544, 1.2, -8), P.scroll(d, 380, 640, 0.9, "11-Q"), P.scroll(d, 440, 646, 0.9, "11-Q"),
        V.critter(d, 640, 640, 1.3, "#9b8a72", "sloth", hold=(700, 556)),
        P.clipboard(d, 722, 548, 1.0, 20), V.grip(d, 700, 556, 1.3, "#9b8a72", "sloth")]
    S["pigs/citPigsB"] = lambda d: [  # lunch with Mayor Plume, anywhere but the Marrowick: all round the table
        dining(d, night=False, name="THE SILVER SPOON"), V.bird(d, 500, 560, 1.0, "#4f7fc0", "peacock"),
        CH.pig_at(d, 210, 600, 1.1, 0, pose="point", expr="happy"),
        CH.pig_at(d, 700, 560, 0.8, 2, pose="hold", expr="sly", flip=True),
        CH.pig_at(d, 840, 600, 1.1, 1, pose="wave", expr="happy", flip=True),
        P.table_with_cloth(d, 500, 660, 640, 1.2),
        CAST.lobster(d, 420, 560, 1.0), CAST.lobster(d, 580, 560, 1.0)]
    def cul_pigs_a(d):  # Pip sits behind the Vava in the evening class and copies his notes; the board stays clear
        pencil = (150, 492)
        return [classroom(d),
                shape(d, rect_pts(190, 580, 90, 18), C["wood"], INK, 3, 0.4, shade=C["wood_dark"], straight=True),
                shape(d, rect_pts(226, 598, 18, 44), C["wood_dark"], INK, 3, 0.4, shade=False, straight=True),
                SV.side_at(d, 230, 640, 0.8, flip=True, legs="sit", expr="neutral", look=-1.0, tilt=10,
                           far="down", hands_at={"near": pencil}),
                shape(d, rect_pts(40, 500, 200, 22), C["wood_light"], INK, 4, 0.6, shade=C["wood"], straight=True),
                *[shape(d, rect_pts(x, 522, 18, 120), C["wood"], INK, 3, 0.4, shade=False, straight=True)
                  for x in (54, 206)],
                shape(d, rect_pts(110, 488, 70, 12), "#fbf3e0", INK, 2.4, 0.3, shade=False, straight=True),
                stroke(d, [(pencil[0] - 4, pencil[1] + 6), (pencil[0] + 8, pencil[1] - 22)], 4, C["gold_dark"], 0.2),
                SV.paw(d, *pencil, 0.8, flip=True),
                CH.pig_at(d, 440, 610, 0.95, 2, pose="hold", left_pose="chin", expr="sly", look=-1.0),
                shape(d, rect_pts(340, 546, 220, 22), C["wood_light"], INK, 4, 0.6, shade=C["wood"], straight=True),
                *[shape(d, rect_pts(x, 568, 18, 74), C["wood"], INK, 3, 0.4, shade=False, straight=True)
                  for x in (354, 526)],
                P.clipboard(d, 456, 540, 0.8, -70)]
    S["pigs/culPigsA"] = cul_pigs_a
    S["pigs/culPigsB"] = lambda d: [  # Pastry for Beginners with Chef Brioche
        classroom(d), pg(d, 600, poses=("hold", "up", "hold"), expr="happy", spread=150),
        Figure(CH.toque(d, 600, 380, 0.55)), P.pie(d, 450, 560, 1.0), P.cake(d, 620, 600, 0.7),
        V.bird(d, 150, 630, 1.3, C["white"], "swan")]
    S["pigs/groPigsA"] = lambda d: [  # hiding the marrows behind the tinned peaches, one brother on lookout
        interior(d, "#dfeed0", "#b9a48a"), shape(d, rect_pts(560, 200, 420, 20), C["wood"], INK, 4, 0.6, shade=False,
                                                 straight=True),
        CAST.tin_cans(d, 770, 200, 1.4),
        shape(d, rect_pts(560, 430, 420, 20), C["wood"], INK, 4, 0.6, shade=False, straight=True),
        CAST.tin_cans(d, 700, 430, 1.4), CAST.marrow(d, 920, 414, 1.1),
        CH.pig_at(d, 380, 630, 1.1, 1, pose="hold", expr="sly"), CAST.marrow(d, 400, 560, 1.0, -20),
        CH.pig_at(d, 130, 620, 0.95, 2, pose="chin", expr="worried", look=-1.0), CAST.marrow(d, 250, 620, 1.0, 30),
        CH.pig_at(d, 700, 648, 1.2, 0, pose="up", left_pose="hold", expr="sly", flip=True),
        CAST.marrow(d, 826, 414, 1.0, -6)]  # onto the shelf beside his face, not across it
    S["pigs/groPigsB"] = lambda d: [  # a rival bake stall by the shop door
        outdoor(d, "GroceryStore", "day", (800, 540), 1.1), CAST.stall(d, 300, 640, 380, "WHY EAT AT A WOLF’S?", 1.0),
        CAST.buns(d, 300, 530, 1.2), CH.pig_at(d, 560, 630, 1.3, 1, pose="tray", left_pose="wave", expr="laugh"),
        P.crowd(d, 640, 990, 660, 0.8)]
    def lak_pigs_a(d):  # scaring the fish: each brother bangs a saucepan with a spoon all along the shore
        out = [outdoor(d, None, "day"), group(PL.lake(d, 760, 220, boat=False), transform="translate(520,560)")]
        for x, y, s, outfit, flip in ((180, 640, 1.3, 0, False), (430, 570, 0.9, 1, False), (860, 600, 1.0, 2, True)):
            pan = hand("pig", x, y, s, "hold", -1, flip)
            spoon = hand("pig", x, y, s, "wave", 1, flip)
            f = -1 if flip else 1
            out += [CH.pig_at(d, x, y, s, outfit, flip, pose="hold", left_pose="wave", expr="laugh"),
                    P.saucepan(d, *pan, s, flip), CH.pig_paw(d, *pan, s),
                    # the spoon raised to strike, turned about the trotter that grips it
                    P.spoon(d, *transform_pts([(0, -44 * s)], *spoon, rot=f * 24)[0], s, f * 24),
                    CH.pig_paw(d, *spoon, s), clang(d, pan[0] + f * 76 * s, pan[1], s, f)]
        # the Vava, out in his boat, gets the boot the brothers' din left him
        return out + [vv(d, 660, 430, 0.36, pose="point", expr="surprised"), P.boat(d, 660, 446, 1.7),
                      CAST.boot(d, 720, 404, 0.8)]
    S["pigs/lakPigsA"] = lak_pigs_a
    S["pigs/lakPigsB"] = lambda d: [  # lemonade on the jetty, until Old Gnasher takes the cash box
        outdoor(d, None, "warm"), group(PL.lake(d, 900, 260, boat=False), transform="translate(500,650)"),
        shape(d, rect_pts(100, 520, 560, 30), C["wood_light"], INK, 4, 0.6, shade=C["wood"], straight=True),
        CAST.stall(d, 300, 520, 260, "LEMONADE", 0.9, C["gold"]),
        CH.pig_at(d, 520, 520, 1.0, 1, pose="hold", expr="surprised"), CAST.pike(d, 760, 560, 1.1, flip=True),
        CAST.cash_box(d, 598, 566, 0.9, 20)]  # in Old Gnasher's jaws
    S["pigs/mkPigsA"] = lambda d: [  # three perfectly normal wolves: moustaches and complaints
        dining(d), pg(d, 500, 580, 1.0, poses=("point", "shrug", "fist"), expr="angry", spread=150),
        disguise(d, 500, 580, 1.0, 150), P.table_with_cloth(d, 500, 660, 700, 1.2),
        P.platter(d, 330, 580, 0.7, "fish"), P.speech(d, 820, 200, 260, 90, "YUCK!")]
    def mk_pigs_b(d):  # picketing the front door, marching in a line towards us, each sign held up over its bearer
        hamish, barnaby = hand("pig", 620, 590, 1.0, "up"), hand("pig", 830, 646, 1.3, "up")
        return [outdoor(d, "Marrowick", "day", (300, 520), 0.9),
                CH.pig_at(d, 480, 540, 0.75, 2, pose="fist", expr="angry"),
                CH.pig_at(d, 620, 590, 1.0, 1, pose="up", expr="angry"),
                CH.pig_at(d, 830, 646, 1.3, 0, pose="up", expr="angry"),
                CAST.placard(d, hamish[0], 464, 170, 80, "ONCE A WOLF...", 1.0, -4, 20), CH.pig_paw(d, *hamish),
                CAST.placard(d, barnaby[0], 428, 170, 80, "WOLFS ARE BAD", 1.0, 4, 20), CH.pig_paw(d, *barnaby, 1.3)]
    S["pigs/mkPigsB"] = mk_pigs_b
    S["pigs/neiPigsA"] = lambda d: [  # Neighbourhood Watch in the brick house: Pip shows the slides
        interior(d, "#c9644c", C["wood_dark"]), CAST.projector_slide(d, 420, 380, 420, 300, 1.0),
        CH.pig_at(d, 760, 630, 1.25, 2, pose="point", left_pose="hold", expr="sly", flip=True),
        V.critter(d, 130, 640, 1.1, "#8b6b55", "hedgehog", hold=(174, 572)), P.clipboard(d, 192, 566, 0.9, 10),
        V.grip(d, 174, 572, 1.1, "#8b6b55", "hedgehog"),
        CH.pig_at(d, 310, 646, 0.9, 0, pose="chin", expr="worried"),
        CH.pig_at(d, 900, 640, 0.85, 1, pose="hip", expr="sly", flip=True)]
    S["pigs/neiPigsB"] = lambda d: [  # renting the spare room to a nervous hamster: Barnaby counts the rent
        outdoor(d, "Neighborhood", "day", (700, 520), 1.3),
        CH.pig_at(d, 240, 640, 1.35, 0, pose="hold", left_pose="wave", expr="happy"), P.coins(d, 260, 560, 1.0),
        V.critter(d, 470, 640, 1.0, "#e0b27a", "hamster", flip=True),
        CH.pig_at(d, 620, 600, 0.9, 1, pose="point", expr="happy", flip=True),
        CH.pig_at(d, 760, 590, 0.85, 2, pose="hip", expr="sly", flip=True),
        P.sign(d, 900, 640, 160, 50, "ROOM TO LET", board=C["cream"], size=16)]
    S["pigs/whPigsA"] = lambda d: [  # a Mild Inconvenience in a jar: Pip holds it up to the light
        outdoor(d, "WitchsHut", "dusk", (260, 520), 1.1),
        V.witch(d, 430, 630, 1.35, look=1.0, hold=(520, 440)),
        P.speech(d, 330, 130, 400, 80, "ONLY INCONVENIENCES!", 28, (0.2, 1)),
        CH.pig_at(d, 700, 640, 1.3, 2, pose="up", left_pose="hold", expr="laugh", flip=True),
        CAST.jar(d, *hand("pig", 700, 640, 1.3, "up", -1, True, 28, 12), 1.1, "MILD", "#d9e8c8"),
        CH.pig_at(d, 900, 620, 0.8, 0, pose="point", expr="sly", flip=True),
        P.spoon(d, 560, 632, 1.3, 90)]
    def wh_pigs_b(d):  # the tea leaves: Grizelda reads a cup, Pip drops his, Barnaby writes it all down
        board, pencil = hand("pig", 150, 630, 1.15, "hold", -1, dy=-10), hand("pig", 150, 630, 1.15, "hold", 1)
        cup = (774, 452)
        return [witch_inside(d, (430, 60, 160, 140)),
                CH.pig_at(d, 420, 600, 1.0, 1, pose="hold", left_pose="down", expr="surprised"),
                CH.pig_at(d, 610, 600, 1.0, 2, pose="shrug", left_pose="shrug", expr="surprised"),
                P.table_with_cloth(d, 520, 646, 420, 1.2, C["purple"]),
                CAST.teacup(d, *hand("pig", 420, 600, 1.0, "hold", -1, dx=4, dy=-2), 0.9),
                CH.pig_paw(d, *hand("pig", 420, 600, 1.0, "hold", -1), 1.0),
                CAST.teapot(d, 330, 562, 1.0, thunder=(-70, -236)), CAST.teacup(d, 520, 560, 0.9),
                # Pip's cup on its way down, the tea flying out of it
                CAST.teacup(d, 716, 520, 1.2, tipped=150), P.motion_lines(d, 740, 452, 0.5, 3, 90),
                CH.pig_at(d, 150, 630, 1.15, 0, pose="hold", left_pose="hold", expr="surprised", look=1.0),
                P.clipboard(d, board[0] + 16, board[1] + 10, 0.9, -10),
                stroke(d, [(pencil[0] - 6, pencil[1] + 6), (pencil[0] - 18, pencil[1] - 24)], 4, C["gold_dark"], 0.2),
                CH.pig_paw(d, *board, 1.15), CH.pig_paw(d, *pencil, 1.15),
                V.witch(d, 880, 630, 1.35, flip=True, look=-1.0, hold=cup), CAST.teacup(d, cup[0] - 4, cup[1] - 4, 0.8),
                V.grip(d, *cup, 1.35, V.WITCH_FUR, "hamster")]
    S["pigs/whPigsB"] = wh_pigs_b
    return S


SCENES = _scenes()


def vignette(d, w=W, h=H, strength=0.3):
    """Darkened, warm edges: the picture sits in the page like a printed plate."""
    vid = d.radial([(0.62, "#3b2416", 0), (1.0, "#3b2416", strength)], 0.5, 0.5, 0.72)
    return f'<rect width="{w}" height="{h}" fill="url(#{vid})"/>'


def _plate(draw, *args):
    """A story picture: the parts draw(d, *args) gives, under paper grain and the vignette."""
    def make(entry):
        d = canvas(entry)
        d.add(*draw(d, *args))
        d.add(grain(d, 0, 0, W, H, 0.16))
        d.add(vignette(d))
        return d
    return make


def _figures_only(draw):
    """A story picture's figures and props without the backdrop, which every scene draws first."""
    def make(entry):
        d = canvas(entry)
        d.add(*draw(d)[1:])
        return d
    return make


def _over_faces(draw):
    """For each face in a story picture, the props drawn after its figure, clipped to the face: what a player
    would see of a prop crossing it. Figures and what they wear may overlap a face; props may not. Gives the
    drawing's document and (who, fragment) for each face, to be drawn together or one at a time."""
    def make(entry):
        d = canvas(entry)
        parts = [p for p in draw(d)[1:] if p]
        out = []
        for i, part in enumerate(parts):
            props = [p for p in parts[i + 1:] if not isinstance(p, Figure)]
            for who, path, transform in getattr(part, "faces", ()):
                tr = f' transform="{transform}"' if transform else ""
                cid = d.define(f'<clipPath id="@ID@"><path d="{path}"{tr}/></clipPath>')
                out.append((who, group(*props, clip=cid)))
        return d, out
    return make


for _name, _scene in SCENES.items():
    recipe(f"{A}{_name}.png")(_plate(_scene))
    figures(f"{A}{_name}.png")(_figures_only(_scene))
    faces(f"{A}{_name}.png")(_over_faces(_scene))


# ---------------------------------------------------------------- reactions

def burst(d, colors, cx=W / 2, cy=H * 0.45, n=18):
    out = [f'<rect width="{W}" height="{H}" fill="{colors[0]}"/>']
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        pts = [(cx, cy), (cx + math.cos(a0) * 1400, cy + math.sin(a0) * 1400),
               (cx + math.cos(a1) * 1400, cy + math.sin(a1) * 1400)]
        out.append(flat(d, pts, colors[1], 0.5, opacity=0.6, straight=True))
    return "".join(out)


REACTIONS = {
    "vava/woutGood": ("good", "vava"), "vava/woutBad": ("bad", "vava"), "vava/woutNeutral": ("neutral", "vava"),
    "pigs/poutGood": ("good", "pigs"), "pigs/poutBad": ("bad", "pigs"), "pigs/poutNeutral": ("neutral", "pigs"),
}


def reaction(d, mood, who):
    out = []
    if mood == "good":
        out.append(burst(d, ["#f7d77a", "#fbe9a8"]))
        for i in range(14):
            out.append(P.star(d, d.rng.uniform(40, W - 40), d.rng.uniform(30, 300), d.rng.uniform(12, 26)))
    elif mood == "bad":
        out.append(burst(d, ["#8a8fa8", "#a3a8bd"]))
        for cx in (190, 810):
            out.append(P.cloud(d, cx, 90, 1.6, "#6d7086"))
            for x in range(cx - 70, cx + 80, 36):
                out.append(stroke(d, [(x, 120), (x - 14, 170)], 4, "#cfe0f0", 0.5))
        out.append(shape(d, [(800, 100), (830, 100), (810, 150), (840, 150), (790, 220), (804, 164), (780, 164)],
                         C["gold"], INK, 3, 0.4, shade=False, straight=True))
    else:
        out.append(burst(d, ["#d9cbb1", "#e9dfc9"]))
        out.append(lettering("hmm...", 800, 170, 60, C["wood_dark"], style="italic", rot=-6))
    expr = {"good": "laugh", "bad": "angry" if who == "vava" else "sad", "neutral": "neutral"}[mood]
    ground = [(-20, H * 0.86), (W + 20, H * 0.84), (W + 20, H + 20), (-20, H + 20)]
    out.append(shape(d, ground, darker("#c9b28c", 0.1), INK, 4, 2.0, shade=False, step=60))
    if who == "vava":
        pose, left = {"good": ("up", "up"), "bad": ("fist", "hip"), "neutral": ("shrug", "shrug")}[mood]
        out.append(CH.vava_at(d, W / 2, 640, 1.12, pose=pose, left_pose=left, expr=expr))
    else:
        poses = {"good": ("up", "up", "wave"), "bad": ("fist", "down", "chin"), "neutral": ("shrug", "shrug", "down")}
        out.append(CH.pigs_trio(d, W / 2, 640, 1.75, expr, poses=poses[mood], spread=150))
    if mood == "bad" and who == "vava":
        out.append(P.smoke(d, 400, 150, 1.0, "#f0ece4"))
        out.append(P.smoke(d, 610, 150, 1.0, "#f0ece4"))
    return "".join(out)


for _name, (_mood, _who) in REACTIONS.items():
    recipe(f"{A}{_name}.png")(_plate(lambda d, mood, who: [reaction(d, mood, who)], _mood, _who))


# ---------------------------------------------------------------- region headers

HEADERS = {"badSide": "BadSide", "barn": "Barn", "cityHall": "CityHall", "culInstitute": "CulinaryInstitute",
           "groceryStore": "GroceryStore", "lake": "Lake", "neighborhood": "Neighborhood", "witchHut": "WitchsHut",
           "marrowick": "Marrowick"}

HEADER_LOOK = {"BadSide": ("dusk", 1.15), "Barn": ("day", 1.2), "CityHall": ("day", 1.05),
               "CulinaryInstitute": ("warm", 0.95), "GroceryStore": ("day", 1.2), "Lake": ("day", 1.0),
               "Neighborhood": ("day", 1.25), "WitchsHut": ("dusk", 1.25), "Marrowick": ("warm", 1.0)}


# The region picture is centred on the screen, and the main choices below it centre their texts on x 990: the
# picture's scene is drawn 960 px wide with its middle that far right of the picture's own.
HEADER_SCENE_W = 960
HEADER_SHIFT = 30


def region_header(d, key):
    w, h = HEADER_SCENE_W, d.h
    frame = [(x + 4 * math.sin(i * 1.7), y + 4 * math.cos(i * 2.3))
             for i, (x, y) in enumerate(round_rect_pts(30, 24, w - 60, h - 104, 60, 6))]
    out = [flat(d, [(x + 10, y + 14) for x, y in frame], "#2a160c", 1.0, opacity=0.3)]
    cid = d.clip_polygon(frame)
    sky, s = HEADER_LOOK[key]
    if key == "Lake":
        scene = outdoor(d, None, sky, w=w, h=h - 40) + \
            group(PL.lake(d, 620, 200), transform=f"translate({w / 2},{h - 60})")
    else:
        scene = outdoor(d, key, sky, (w / 2, h - 70), s, w=w, h=h - 40)
    out.append(f'<g clip-path="url(#{cid})">{scene}{grain(d, 0, 0, w, h, 0.12)}</g>')
    out.append(shape(d, frame, "none", C["wood_dark"], 10, 0.6, shade=False))
    out.append(shape(d, frame, "none", INK, 3, 0.6, shade=False))
    out.append(ui.ribbon(d, w / 2, h - 50, 520, 64, C["red"], PL.NAMES[key].upper(), 32))
    return group("".join(out), transform=f"translate({(d.w - w) / 2 + HEADER_SHIFT},0)")


for _f, _k in HEADERS.items():
    recipe(f"{R}regions/{_f}.png")(drawing(region_header, _k))


# ---------------------------------------------------------------- frame, boxes, arrow

def _choice_box(d, base, hover, notch=True, left=0, right=0, lit_base=None):
    """A choice box across the picture, `left` and `right` pixels in from its sides. Lit, it is gilded at its edge
    and either brightened or, with `lit_base`, filled in that colour instead."""
    w, h = d.w, d.h
    if hover and lit_base:
        base = lit_base
    pts = [(18, 10), (w - 22, 10), (w - 12, h / 2), (w - 22, h - 14), (18, h - 14), (6, h / 2)] if notch else \
        round_rect_pts(left + 8, 8, w - left - right - 16, h - 22, 24)
    out = [flat(d, [(x + 6, y + 8) for x, y in pts], "#1e110a", 0.6, opacity=0.35, straight=True)]
    out.append(shape(d, pts, base, INK, 5, 0.8, shade=darker(base, 0.25), straight=True))
    out.append(stroke(d, [(left + 40, 24), (w - right - 40, 24)], 3, lighter(base, 0.25), 1.0, opacity=0.6))
    inner = transform_pts(pts, s=0.96, ox=(w + left - right) / 2, oy=h / 2 - 2)
    out.append(shape(d, inner, "none", lighter(base, 0.35), 2.5, 0.8, shade=False, straight=True, sketch=False))
    art = "".join(out)
    if not hover:
        return art
    return ui.lit(d, art, 6, 0 if lit_base else 0.16)


# The map's choices are notched and brown; the side choices rounded and green. The story screen centres each
# choice's text on x 990 (main, 1120 px field from x 430) or 1000 (side, box placed at x 440, text field from x 40
# across the screen). The main boxes span their text's field; a lit main box turns dark under its red text. A side
# box is centred on its text and keeps inside the story frame's window (x 459 to 1461): it runs from 118 px into its
# picture to 38 px before its end (x 558 to 1442).
for _name, _base, _notch, _inset, _lit in (("mapchoice_0", "#6b3a2a", True, (0, 0), "#351a12"),
                                           ("choice0", "#2f4f4b", False, (118, 38), None)):
    recipe(f"{R}{_name}0.png")(drawing(_choice_box, _base, False, _notch, *_inset))
    recipe(f"{R}{_name}1.png")(drawing(_choice_box, _base, True, _notch, *_inset, _lit))


@recipe(R + "storyframe.png")
def story_frame(entry):
    """A carved frame whose window (97..1099, 34..684) shows the story picture."""
    d = canvas(entry)
    w, h = entry["size"]
    outer = round_rect_pts(4, 4, w - 8, h - 8, 26)
    window = [(97, 34), (1099, 34), (1099, 684), (97, 684)]
    ring = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in outer) + "Z M" + \
        " L".join(f"{x},{y}" for x, y in reversed(window)) + "Z"
    d.add(f'<path d="{ring}" fill="{C["wood"]}" fill-rule="evenodd" stroke="{INK}" stroke-width="5"/>')
    cid = d.define(f'<clipPath id="@ID@"><path d="{ring}" fill-rule="evenodd" clip-rule="evenodd"/></clipPath>')
    grainy = []
    for i in range(60):
        y = d.rng.uniform(0, h)
        grainy.append(stroke(d, [(0, y), (w, y + d.rng.uniform(-8, 8))], 2, C["wood_dark"], 2.0, opacity=0.5))
    d.add(f'<g clip-path="url(#{cid})">{"".join(grainy)}</g>')
    d.add(shape(d, [(91, 28), (1105, 28), (1105, 690), (91, 690)], "none", C["gold"], 6, 0.6, shade=False,
                straight=True, sketch=False))
    d.add(shape(d, [(97, 34), (1099, 34), (1099, 684), (97, 684)], "none", INK, 4, 0.3, shade=False, straight=True,
                sketch=False))
    for cx, cy in ((48, 60), (w - 48, 60), (48, h - 60), (w - 48, h - 60)):
        d.add(circle(d, cx, cy, 24, C["gold"], INK, 3.5, shade=C["gold_dark"], light="#fff1b0"))
        d.add(P.star(d, cx, cy, 12, C["cream"], INK, 2))
    for cy in (230, 360, 490):
        for cx in (48, w - 48):
            d.add(P.heart(d, cx, cy, 1.0, C["red"]) if cy == 360 else circle(d, cx, cy, 9, C["gold"], INK, 2.5,
                                                                           shade=False))
    return d


# The background stands at x 454 under the frame's window (459 to 1461); its hem ends at x 539.
STORY_BG_HEM = 84


@recipe(R + "storybg.png")
def story_bg(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(f'<rect width="{w}" height="{h}" fill="{C["paper"]}"/>')
    d.add(wash(d, 0, 0, w, h, ["#f0dcb0", "#fbeed2", "#e9cf9f"], 18, 0.35))
    for i in range(0, w + h, 46):
        d.add(stroke(d, [(i, 0), (i - h, h)], 2, "#e2c99a", 2.0, opacity=0.6))
    d.add(grain(d, 0, 0, w, h, 0.2))
    # A checked tablecloth hem down the left, which the story picture covers: once the picture fades for the side
    # event's choices, the paper right of it is centred on their texts (x 1000 on the screen).
    hem = STORY_BG_HEM
    cell = hem / 4
    cloth = [f'<rect width="{hem}" height="{h}" fill="{C["cream"]}"/>']
    for row in range(int(h / cell) + 1):
        for col in range(4):
            if (row + col) % 2 == 0:
                cloth.append(f'<rect x="{col * cell}" y="{row * cell}" width="{cell}" height="{cell}" '
                             f'fill="{C["red"]}" opacity="0.7"/>')
    d.add(group("".join(cloth)))
    d.add(stroke(d, [(hem + 1, 0), (hem + 1, h)], 4, INK, 0.8, curvy=False))
    return d


@recipe(R + "textbox.png")
def text_box(entry):
    d = canvas(entry)
    w, h = entry["size"]
    pts = round_rect_pts(10, 10, w - 20, h - 24, 34)
    d.add(flat(d, [(x + 8, y + 10) for x, y in pts], "#1e110a", 0.5, opacity=0.35))
    d.add(shape(d, pts, "#3d2a21", INK, 6, 0.8, shade="#2e1f18", straight=True))
    d.add(shape(d, round_rect_pts(30, 28, w - 60, h - 60, 24), "none", C["gold_dark"], 4, 0.8, shade=False,
                straight=True, sketch=False))
    for cx in (60, w - 60):
        d.add(P.star(d, cx, h / 2 - 6, 16, C["gold"], INK, 2.5))
    return d


@recipe(R + "backArrow.png")
def back_arrow(entry):
    def face(d, x, y, w, h, look):
        c = {"normal": C["wood"], "highlight": C["wood_light"], "pressed": C["wood_dark"]}[look]
        out = [stroke(d, [(x + w / 2, y + 60), (x + w / 2, y + h - 10)], 10, C["wood_dark"], 0.6)]
        arrow = [(x + 6, y + 38), (x + 40, y + 6), (x + 40, y + 22), (x + w - 6, y + 22), (x + w - 6, y + 56),
                 (x + 40, y + 56), (x + 40, y + 72)]
        out.append(shape(d, arrow, c, INK, 4, 0.6, shade=darker(c, 0.25), straight=True))
        if look == "highlight":
            out.append(shape(d, arrow, "none", "#ffe27a", 3, 0.4, shade=False, straight=True, sketch=False))
        out.append(lettering("BACK", x + w / 2 + 14, y + 46, 18, C["cream"]))
        return "".join(out)
    return button_sheet(entry, face)
