"""Old Gnasher and the larger props the story scenes need (the villagers are in villagers.py).

Like the main cast, each figure stands on (x, y) and is drawn at size s.
"""

import math

from . import props as P
from .sketch import (C, INK, circle, darker, dot, ellipse_pts, lettering, line_d, oval, rect_pts, shape, stroke,
                     transform_pts)
from .svg import Figure
from .villagers import eye as _eye, scaled as _sc


def pike(d, x, y, s=1.0, flip=False):
    """Old Gnasher rising from the deep; what he snatches he holds in his jaws, his face is his eye and brow."""
    f = -1 if flip else 1
    body = [(-120, 10), (-40, -40), (60, -46), (120, -20), (130, 0), (100, 14), (0, 30)]
    out = [shape(d, _sc(body, x, y, s, flip), "#6d8a5a", INK, 4 * s, 1.0, shade="#4e6a40")]
    out.append(shape(d, _sc([(100, -6), (150, -16), (150, 10), (110, 8)], x, y, s, flip), "#e9e0d0", INK, 3 * s, 0.4,
                     shade=False))
    for k in range(4):
        px = x + f * (110 + k * 10) * s
        out.append(shape(d, [(px, y - 8 * s), (px + f * 5 * s, y), (px + f * 10 * s, y - 8 * s)], "#fffaf0", INK,
                         1.2 * s, 0.1, shade=False))
    out.append(_eye(d, x + f * 86 * s, y - 24 * s, 7 * s))
    out.append(shape(d, _sc([(-120, 10), (-170, -30), (-160, 40)], x, y, s, flip), "#6d8a5a", INK, 3 * s, 0.4,
                     shade=False))
    eye_at = (x + f * 86 * s, y - 24 * s)
    return Figure("".join(out), [("Old Gnasher", line_d(ellipse_pts(*eye_at, 18 * s, 16 * s), True), None)])


def bicycle(d, x, y, s=1.0):
    out = []
    for wx in (-70, 70):
        out.append(circle(d, x + wx * s, y - 40 * s, 40 * s, "none", INK, 5 * s, shade=False, amp=0.4))
        out.append(circle(d, x + wx * s, y - 40 * s, 5 * s, INK, None, 0, shade=False))
    frame = [(x - 70 * s, y - 40 * s), (x - 10 * s, y - 40 * s), (x + 40 * s, y - 100 * s), (x - 30 * s, y - 100 * s),
             (x - 70 * s, y - 40 * s)]
    out.append(stroke(d, frame, 6 * s, C["red"], 0.4, curvy=False))
    out.append(stroke(d, [(x + 40 * s, y - 100 * s), (x + 70 * s, y - 40 * s)], 6 * s, C["red"], 0.4, curvy=False))
    out.append(stroke(d, [(x + 40 * s, y - 100 * s), (x + 50 * s, y - 130 * s), (x + 70 * s, y - 130 * s)], 5 * s, INK,
                      0.4))
    # the basket of pies and soups rides on a bracket in front of the handlebar
    out.append(stroke(d, [(x + 44 * s, y - 106 * s), (x + 84 * s, y - 106 * s)], 4 * s, INK, 0.3, curvy=False))
    out.append(P.soup_pot(d, x + 118 * s, y - 126 * s, 0.4 * s, steam=True))
    out.append(P.pie(d, x + 96 * s, y - 128 * s, 0.6 * s))
    out.append(shape(d, _sc([(76, -134), (136, -134), (130, -100), (82, -100)], x, y, s), C["wood_light"], INK,
                     3 * s, 0.4, shade=C["wood"], straight=True))
    return "".join(out)


def marrow(d, x, y, s=1.0, rot=0.0):
    pts = transform_pts(ellipse_pts(0, 0, 44, 18, 16), x, y, s, rot)
    out = [shape(d, pts, "#7ca55a", INK, 3 * s, 0.6, shade="#5a8040", light="#c8e09a")]
    out.append(stroke(d, transform_pts([(-36, -4), (36, -4)], x, y, s, rot), 2 * s, "#c8e09a", 0.4))
    return "".join(out)


def tin_cans(d, x, y, s=1.0, n=6):
    out = []
    for i in range(n):
        row = i // 3
        cx = x + (i % 3 - 1) * 34 * s + row * 17 * s
        cy = y - row * 46 * s
        out.append(shape(d, rect_pts(cx - 15 * s, cy - 44 * s, 30 * s, 44 * s), "#d6d2cb", INK, 2.4 * s, 0.3,
                         shade="#a9a39c", straight=True))
        out.append(shape(d, rect_pts(cx - 15 * s, cy - 34 * s, 30 * s, 22 * s), C["orange"], INK, 1.6 * s, 0.2,
                         shade=False, straight=True))
    return "".join(out)


def jar(d, x, y, s=1.0, label=None, color="#d9e8c8"):
    out = [shape(d, _sc([(-26, 0), (26, 0), (30, -60), (-30, -60)], x, y, s), color, INK, 3 * s, 0.5,
                 shade=darker(color, 0.15), straight=True)]
    out.append(shape(d, _sc([(-24, -60), (24, -60), (24, -74), (-24, -74)], x, y, s), C["wood"], INK, 2.6 * s, 0.3,
                     shade=False, straight=True))
    if label:
        out.append(shape(d, _sc([(-22, -20), (22, -20), (22, -44), (-22, -44)], x, y, s), C["cream"], INK, 1.6 * s, 0.2,
                         shade=False, straight=True))
        out.append(lettering(label, x, y - 28 * s, 9 * s, INK))
    return "".join(out)


def teacup(d, x, y, s=1.0, tipped=False):
    rot = 60 if tipped else 0
    out = [shape(d, transform_pts([(-20, -24), (20, -24), (14, 0), (-14, 0)], x, y, s, rot), "#fbf3e0", INK, 2.6 * s,
                 0.3, shade=False, straight=True)]
    out.append(stroke(d, transform_pts([(20, -18), (30, -14), (20, -6)], x, y, s, rot), 2.4 * s, INK, 0.2))
    if not tipped:
        out.append(oval(d, x, y + 2 * s, 28 * s, 5 * s, "#fbf3e0", INK, 2 * s, shade=False))
    return "".join(out)


def placard(d, x, y, w, h, text, s=1.0, rot=0.0, size=None):
    out = [stroke(d, transform_pts([(0, 0), (0, -h - 90)], x, y, s, rot), 6 * s, C["wood_dark"], 0.4)]
    board = transform_pts(rect_pts(-w / 2, -h - 120, w, h), x, y, s, rot)
    out.append(shape(d, board, C["cream"], INK, 3 * s, 0.5, shade=False, straight=True))
    cx, cy = transform_pts([(0, -h / 2 - 120)], x, y, s, rot)[0]
    out.append(lettering(text, cx, cy + (size or h * 0.3) * s * 0.35, (size or h * 0.3) * s, C["red_dark"], rot=rot))
    return "".join(out)


def stall(d, x, y, w, text, s=1.0, color=None):
    color = color or C["teal"]
    out = [shape(d, rect_pts(x - w / 2, y - 90 * s, w, 90 * s), C["wood_light"], INK, 3.5 * s, 0.6, shade=C["wood"],
                 straight=True)]
    for px in (x - w / 2 + 10 * s, x + w / 2 - 10 * s):
        out.append(stroke(d, [(px, y - 90 * s), (px, y - 220 * s)], 6 * s, C["wood_dark"], 0.4))
    awning = [(x - w / 2 - 16 * s, y - 220 * s), (x + w / 2 + 16 * s, y - 220 * s), (x + w / 2, y - 180 * s),
              (x - w / 2, y - 180 * s)]
    out.append(shape(d, awning, color, INK, 3.5 * s, 0.6, shade=darker(color, 0.2), straight=True))
    out.append(shape(d, rect_pts(x - w / 2 + 20 * s, y - 80 * s, w - 40 * s, 40 * s), C["cream"], INK, 2.4 * s, 0.4,
                     shade=False, straight=True))
    out.append(lettering(text, x, y - 52 * s, 20 * s, C["red_dark"]))
    return "".join(out)


def buns(d, x, y, s=1.0, n=5):
    return "".join(oval(d, x + (i - n / 2) * 26 * s, y - (i % 2) * 12 * s, 16 * s, 11 * s, "#d99a4e", INK, 2 * s,
                        shade="#b0752f") for i in range(n))


def cash_box(d, x, y, s=1.0, rot=0.0):
    pts = transform_pts(rect_pts(-30, -26, 60, 40), x, y, s, rot)
    return shape(d, pts, C["green_dark"], INK, 3 * s, 0.4, shade=False, straight=True) + P.coin(d, x, y - 30 * s, s)


def moustache(d, x, y, s=1.0):
    return shape(d, _sc([(-22, 0), (-8, -8), (0, -2), (8, -8), (22, 0), (8, 6), (0, 2), (-8, 6)], x, y, s), "#3a2a22",
                 INK, 1.6 * s, 0.2, shade=False)


def flower_bed(d, x, y, w, s=1.0, sign_text=None):
    out = [shape(d, rect_pts(x - w / 2, y - 26 * s, w, 26 * s), C["dirt_dark"], INK, 3 * s, 0.6, shade=False,
                 straight=True)]
    n = int(w / (26 * s))
    for i in range(n):
        out.append(P.flower(d, x - w / 2 + (i + 0.5) * w / n, y - 20 * s, 1.1 * s,
                            [C["red"], C["gold"], C["pink"], C["orange"]][i % 4]))
    if sign_text:
        out.append(P.sign(d, x + w / 2 - 60 * s, y - 10 * s, 140 * s, 34 * s, sign_text, s=s, board=C["cream"],
                          size=10 * s))
    return "".join(out)


def scissors(d, x, y, s=1.0, rot=0.0):
    out = []
    for k in (-1, 1):
        out.append(stroke(d, transform_pts([(0, 0), (110, k * 14)], x, y, s, rot), 7 * s, "#b8b4ad", 0.3))
        out.append(circle(d, *transform_pts([(-16, k * 16)], x, y, s, rot)[0], 12 * s, "none", C["red"], 5 * s,
                          shade=False))
    return "".join(out)


def souffle_net(d, x, y, s=1.0):
    out = [shape(d, _sc([(-40, 0), (40, 0), (34, -40), (-34, -40)], x, y, s), "#fbf3e0", INK, 3 * s, 0.5, shade=False,
                 straight=True)]
    puff = P.blob_pts(x, y - 70 * s, 46 * s, 36 * s, 0.08, 16, 0.5)
    out.append(shape(d, puff, "#f2c77a", INK, 3 * s, 0.6, shade="#d9a650", light="#fff1c4"))
    net = [(x - 60 * s, y - 20 * s), (x - 50 * s, y - 130 * s), (x + 50 * s, y - 130 * s), (x + 60 * s, y - 20 * s)]
    for k in range(7):
        t = k / 6
        out.append(stroke(d, [(x - 60 * s + 120 * s * t, y - 20 * s), (x - 50 * s + 100 * s * t, y - 130 * s)], 1.4 * s,
                          INK, 0.3, opacity=0.6))
    for k in range(5):
        yy = y - 20 * s - k * 27 * s
        out.append(stroke(d, [(x - 58 * s, yy), (x + 58 * s, yy)], 1.4 * s, INK, 0.3, opacity=0.6))
    out.append(shape(d, net, "none", INK, 2 * s, 0.4, shade=False, straight=True, sketch=False))
    return "".join(out)


def till(d, x, y, s=1.0):
    out = [shape(d, _sc([(-44, 0), (44, 0), (40, -50), (-40, -50)], x, y, s), C["gold"], INK, 3 * s, 0.4,
                 shade=C["gold_dark"], straight=True)]
    out.append(shape(d, _sc([(-30, -50), (30, -50), (24, -80), (-24, -80)], x, y, s), C["gold"], INK, 3 * s, 0.4,
                     shade=False, straight=True))
    out.append(shape(d, _sc([(-18, -62), (18, -62), (18, -74), (-18, -74)], x, y, s), "#2e3a33", INK, 2 * s, 0.2,
                     shade=False, straight=True))
    return "".join(out)


def plates(d, x, y, s=1.0, n=6, tilt=0.0):
    out = []
    for i in range(n):
        out.append(oval(d, x + i * tilt * s, y - i * 9 * s, 34 * s, 8 * s, "#f6f1e6", INK, 2.2 * s, shade=False))
    return "".join(out)


def projector_slide(d, x, y, w, h, s=1.0):
    """A slide on the wall: the Vava in his demolition days."""
    from . import chars as CH
    out = [shape(d, rect_pts(x - w / 2, y - h, w, h), "#fff8e6", INK, 3 * s, 0.4, shade=False, straight=True)]
    out.append(CH.vava_at(d, x - w * 0.1, y - 10 * s, 0.24 * s, pose="fist", expr="angry", hat=False, apron=False))
    out.append(lettering("HUFF & PUFF", x + w * 0.22, y - h * 0.5, 22 * s, C["red_dark"]))
    return "".join(out)


def card_pile(d, x, y, s=1.0):
    out = []
    for i, a in enumerate((-14, 6, 18, -4)):
        pts = transform_pts(rect_pts(-40, -24, 80, 48), x + i * 18 * s, y - i * 6 * s, s, a)
        out.append(shape(d, pts, "#fbf3e0", INK, 2 * s, 0.3, shade=False, straight=True))
    out.append(lettering("HUFF & PUFF", x + 54 * s, y - 18 * s, 10 * s, C["red_dark"]))
    return "".join(out)


def boot(d, x, y, s=1.0):
    return shape(d, _sc([(-20, 0), (30, 0), (30, -14), (0, -18), (-4, -50), (-20, -50)], x, y, s), "#5a3a2a", INK,
                 3 * s, 0.4, shade=False, straight=True)


def lobster(d, x, y, s=1.0):
    out = [oval(d, x, y - 14 * s, 34 * s, 14 * s, C["red"], INK, 2.6 * s, shade=C["red_dark"])]
    for sx in (-1, 1):
        out.append(circle(d, x + sx * 44 * s, y - 26 * s, 10 * s, C["red"], INK, 2.2 * s, shade=False))
    return "".join(out)


def muffin_basket(d, x, y, s=1.0):
    out = []
    for mx in (-18, 0, 18):
        out.append(circle(d, x + mx * s, y - 34 * s, 12 * s, "#6b4a8a", INK, 2 * s, shade=False))
    out.append(shape(d, _sc([(-34, -24), (34, -24), (26, 0), (-26, 0)], x, y, s), C["wood_light"], INK, 2.6 * s, 0.5,
                     shade=C["wood"]))
    out.append(stroke(d, [(x - 30 * s, y - 24 * s), (x, y - 60 * s), (x + 30 * s, y - 24 * s)], 3 * s, C["wood"], 0.5))
    return "".join(out)


def hamper(d, x, y, s=1.0):
    out = [shape(d, _sc([(-40, 0), (40, 0), (40, -40), (-40, -40)], x, y, s), C["wood_light"], INK, 3 * s, 0.5,
                 shade=C["wood"], straight=True)]
    out.append(shape(d, _sc([(-42, -40), (42, -40), (36, -54), (-36, -54)], x, y, s), C["wood"], INK, 3 * s, 0.4,
                     shade=False, straight=True))
    out.append(stroke(d, [(x - 40 * s, y - 20 * s), (x + 40 * s, y - 20 * s)], 4 * s, C["red"], 0.3))
    out.append(stroke(d, [(x - 22 * s, y - 54 * s), (x - 14 * s, y - 70 * s), (x + 14 * s, y - 70 * s),
                          (x + 22 * s, y - 54 * s)], 5 * s, C["wood_dark"], 0.3))
    return "".join(out)


def produce_basket(d, x, y, s=1.0):
    """A wicker basket of the farm's best, hung from its handle at (x, y): eggs, a pat of butter, carrots with
    soil on them."""
    out = [stroke(d, [(x - 44 * s, y + 58 * s), (x - 30 * s, y + 8 * s), (x, y), (x + 30 * s, y + 8 * s),
                      (x + 44 * s, y + 58 * s)], 5 * s, C["wood"], 0.5)]
    for k, rot in ((-14, -24), (4, -8), (20, 14)):  # carrots standing out of the basket, soil at their tips
        out.append(shape(d, transform_pts([(-7, 0), (7, 0), (1, -52)], x + k * s, y + 70 * s, s, rot), C["orange"],
                         INK, 2 * s, 0.3, shade=False))
        tip = transform_pts([(0, -30)], x + k * s, y + 70 * s, s, rot)[0]
        out.append(dot(tip[0], tip[1], 3 * s, C["dirt_dark"]))
        top = transform_pts([(0, 0)], x + k * s, y + 70 * s, s, rot + 180)[0]
        out.append(stroke(d, [top, (top[0] - 4 * s, top[1] + 4 * s)], 3 * s, C["green"], 0.2))
    for ex in (-30, -14):
        out.append(oval(d, x + ex * s, y + 66 * s, 9 * s, 12 * s, "#f3e3c8", INK, 2 * s, shade="#e3d2b4"))
        out.append(dot(x + (ex + 3) * s, y + 62 * s, 1.6 * s, C["dirt_dark"]))
    out.append(shape(d, rect_pts(x + 22 * s, y + 56 * s, 26 * s, 18 * s), "#f6d76a", INK, 2 * s, 0.3,
                     shade="#d9b64a", straight=True))
    body = [(x - 50 * s, y + 66 * s), (x + 50 * s, y + 66 * s), (x + 40 * s, y + 110 * s), (x - 40 * s, y + 110 * s)]
    out.append(shape(d, body, C["wood_light"], INK, 3 * s, 0.5, shade=C["wood"]))
    for k in (-30, -10, 10, 30):
        out.append(stroke(d, [(x + (k - 6) * s, y + 74 * s), (x + (k + 6) * s, y + 102 * s)], 1.6 * s,
                          C["wood_dark"], 0.2))
    return "".join(out)


def butter_dish(d, x, y, s=1.0):
    return oval(d, x, y - 4 * s, 34 * s, 8 * s, "#e9e2d6", INK, 2.4 * s, shade=False) + \
        shape(d, rect_pts(x - 20 * s, y - 26 * s, 40 * s, 20 * s), "#f6d76a", INK, 2.4 * s, 0.3, shade="#d9b64a",
              straight=True)


def sample_tray(d, x, y, s=1.0):
    """A board of marrow bake cubes, each on a cocktail stick, carried flat with its middle at (x, y)."""
    out = []
    for i, k in enumerate((-44, -24, -4, 16, 36)):
        cy = y - 18 * s - (i % 2) * 6 * s
        out.append(stroke(d, [(x + k * s, cy - 6 * s), (x + (k + 2) * s, cy - 30 * s)], 2 * s, C["wood_light"], 0.1))
        out.append(shape(d, rect_pts(x + (k - 8) * s, cy - 10 * s, 16 * s, 14 * s), "#e6a94e", INK, 2 * s, 0.2,
                         shade="#c0813a", straight=True))
    out.append(shape(d, [(x - 66 * s, y - 10 * s), (x + 66 * s, y - 10 * s), (x + 60 * s, y + 4 * s),
                         (x - 60 * s, y + 4 * s)], C["wood_light"], INK, 3 * s, 0.4, shade=C["wood"], straight=True))
    return "".join(out)


def net_dome(d, x, y, s=1.0):
    """A dome of netting held up by the knob on its top at (x, y)."""
    rim = y + 96 * s
    arc = [(x + 62 * s * math.cos(math.pi - math.pi * i / 10), rim - 88 * s * math.sin(math.pi * i / 10))
           for i in range(1, 10)]
    pts = [(x - 62 * s, rim)] + arc + [(x + 62 * s, rim)]
    out = [shape(d, pts, "#fffaf0", None, 0, 0.3, shade=False, fill_opacity=0.25)]
    for k in range(-4, 5):
        out.append(stroke(d, [(x + k * 14 * s, rim), (x + k * 8 * s, rim - 52 * s), (x, y + 8 * s)], 1.4 * s, INK,
                          0.3, opacity=0.6))
    for yy in (rim - 24 * s, rim - 52 * s, rim - 74 * s):
        half = 62 * s * math.sqrt(max(0.0, 1 - ((rim - yy) / (88 * s)) ** 2))
        out.append(stroke(d, [(x - half, yy), (x + half, yy)], 1.4 * s, INK, 0.3, opacity=0.6))
    out.append(shape(d, pts, "none", INK, 2.4 * s, 0.3, shade=False, sketch=False))
    out.append(stroke(d, [(x - 64 * s, rim), (x + 64 * s, rim)], 4 * s, C["wood_dark"], 0.3))
    out.append(circle(d, x, y, 9 * s, C["wood"], INK, 2 * s, shade=False))
    return "".join(out)


def souffle(d, x, y, s=1.0, rot=0.0):
    """A Huff-and-Puff soufflé standing tall out of its dish, which sits at (x, y)."""
    out = [shape(d, transform_pts([(-34, 0), (34, 0), (38, -34), (-38, -34)], x, y, s, rot), "#fbf3e0", INK, 3 * s,
                 0.4, shade="#e3d7c2", straight=True)]
    for k in range(-3, 4):
        out.append(stroke(d, transform_pts([(k * 10, -4), (k * 10.5, -30)], x, y, s, rot), 1.6 * s, "#e3d7c2", 0.1))
    puff = [(-38, -30), (-44, -60), (-30, -92), (0, -104), (30, -92), (44, -60), (38, -30)]
    out.append(shape(d, transform_pts(puff, x, y, s, rot), "#f2c77a", INK, 3 * s, 0.6, shade="#d9a650",
                     light="#fff1c4"))
    return "".join(out)


def paper_twist(d, x, y, s=1.0, rot=0.0):
    """A twist of paper pinched at its top (x, y), the dust sparkling at its mouth."""
    cone = [(-4, 0), (4, 0), (20, 54), (-20, 54)]
    out = [shape(d, transform_pts(cone, x, y, s, rot), "#f3e6c4", INK, 2.4 * s, 0.3, shade="#d9c79a")]
    out.append(stroke(d, transform_pts([(-6, -8), (0, 2), (6, -8)], x, y, s, rot), 2.4 * s, INK, 0.2))
    return "".join(out)


def kitchen_window(d, x, y, w, h):
    """An open window in the kitchen wall, sky beyond: (x, y) is its top left corner."""
    out = [shape(d, rect_pts(x, y, w, h), "#bfe3ee", INK, 4, 0.6, shade=False, straight=True)]
    out.append(P.cloud(d, x + w * 0.7, y + h * 0.35, 0.5))
    out.append(shape(d, [(x, y), (x - 34, y + 16), (x - 34, y + h - 10), (x, y + h)], C["wood_light"], INK, 3, 0.4,
                     shade=False, straight=True))
    out.append(shape(d, rect_pts(x - 8, y + h, w + 16, 14), C["wood"], INK, 3, 0.4, shade=False, straight=True))
    return "".join(out)
