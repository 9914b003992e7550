"""Old Gnasher and the larger props the story scenes need (the villagers are in villagers.py).

Like the main cast, each figure stands on (x, y) and is drawn at size s.
"""

import math

from . import props as P
from .sketch import (C, INK, circle, darker, dot, ellipse_pts, lettering, limb, line_d, oval, rect_pts, shape,
                     stroke, transform_pts)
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
    """A teacup standing on its saucer at (x, y); a tipped one (a number: how far) falls with its tea flying."""
    rot = (tipped if tipped is not True else 60) if tipped else 0
    out = [shape(d, transform_pts([(-20, -24), (20, -24), (14, 0), (-14, 0)], x, y, s, rot), "#fbf3e0", INK, 2.6 * s,
                 0.3, shade=False, straight=True)]
    out.append(stroke(d, transform_pts([(-18, -16), (18, -16)], x, y, s, rot), 4 * s, C["red"], 0.2))
    out.append(stroke(d, transform_pts([(20, -18), (30, -14), (20, -6)], x, y, s, rot), 2.4 * s, INK, 0.2))
    if not tipped:
        out.append(oval(d, x, y + 2 * s, 28 * s, 5 * s, "#fbf3e0", INK, 2 * s, shade=False))
    elif tipped is not True:
        (lx, ly), (cx, cy) = transform_pts([(0, -24), (0, -12)], x, y, s, rot)
        n = math.hypot(lx - cx, ly - cy) or 1.0
        ux, uy = (lx - cx) / n, (ly - cy) / n
        out.append(shape(d, [(lx - uy * 16 * s, ly + ux * 16 * s), (lx + ux * 30 * s - uy * 10 * s, ly + uy * 30 * s +
                                                                  ux * 10 * s),
                             (lx + ux * 40 * s + uy * 12 * s, ly + uy * 40 * s - ux * 12 * s),
                             (lx + uy * 16 * s, ly - ux * 16 * s)], "#a8743e", INK, 2 * s, 0.4, shade=False))
        for k in (-1, 0, 1):
            out.append(circle(d, lx + ux * (52 + 6 * abs(k)) * s - uy * k * 18 * s,
                              ly + uy * (52 + 6 * abs(k)) * s + ux * k * 18 * s, 4 * s, "#a8743e", INK, 1.4 * s,
                              shade=False))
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


def wonky_carrot(d, x, y, s=1.0, rot=0.0, bends=(20, -30, 24), fork=False):
    """A crooked carrot hanging from its leafy top at (x, y): each of `bends` kinks it a little further; a forked
    one splits into two legs halfway down."""
    joints, a, px, py = [(0.0, 0.0)], 0.0, 0.0, 0.0
    for b in bends:
        a += math.radians(b)
        px, py = px + math.sin(a) * 18, py + math.cos(a) * 18
        joints.append((px, py))
    out = [stroke(d, transform_pts([(0, 0), (dx, -20)], x, y, s, rot), 3.4 * s, C["green"], 0.3)
           for dx in (-8, 0, 8)]
    color, shade = C["orange"], C["orange_dark"]
    if fork:
        for k in (-1, 1):
            leg = joints[:2] + [(joints[1][0] + k * 10, joints[1][1] + 16), (joints[1][0] + k * 16, joints[1][1] + 34)]
            out.append(limb(d, transform_pts(leg, x, y, s, rot), 18 * s, color, INK, 2.4 * s, 4 * s, shade=shade))
    else:
        out.append(limb(d, transform_pts(joints, x, y, s, rot), 18 * s, color, INK, 2.4 * s, 3 * s, shade=shade))
    for (ax, ay), (bx, by) in zip(joints[1:], joints[2:]):  # the rings of a carrot's skin
        mx, my = (ax + bx) / 2, (ay + by) / 2
        out.append(stroke(d, transform_pts([(mx - 5, my), (mx + 3, my + 1)], x, y, s, rot), 1.6 * s, shade, 0.2))
    return "".join(out)


def potato(d, x, y, s=1.0, seed=0.0, face=False):
    """A lumpy potato lying with its middle at (x, y), its eyes dotted on; `face` gives it the Mayor's crest of
    three sprouts and a pair of knowing eyes."""
    pts = []
    for i in range(22):
        a = 2 * math.pi * i / 22
        k = 1 + 0.16 * math.sin(a * 3 + seed) + 0.1 * math.sin(a * 5 + seed * 2.3)
        pts.append((x + 26 * s * k * math.cos(a), y + 19 * s * k * math.sin(a)))
    out = []
    if face:
        for k in (-8, 0, 8):
            out.append(stroke(d, [(x + k * s * 0.6, y - 16 * s), (x + k * 1.4 * s, y - 34 * s)], 2.4 * s, C["green"],
                              0.2))
            out.append(dot(x + k * 1.4 * s, y - 36 * s, 3 * s, C["blue"]))
    out.append(shape(d, pts, "#cfa266", INK, 2.6 * s, 0.5, shade="#a77a44", light="#ecd29a"))
    if face:
        for k in (-1, 1):
            out.append(_eye(d, x + k * 9 * s, y - 4 * s, 4.6 * s))
        out.append(shape(d, [(x - 3 * s, y + 2 * s), (x + 12 * s, y + 6 * s), (x - 3 * s, y + 10 * s)], C["mustard"],
                         INK, 1.6 * s, 0.1, shade=False))
    else:
        for ex, ey in ((-10, -4), (8, 5), (12, -7)):
            out.append(dot(x + (ex + seed % 3) * s, y + ey * s, 2 * s, "#8a6236"))
    return "".join(out)


def wonky_crate(d, x, y, s=1.0, label="WONKY"):
    """A crate of the vegetables nobody else wants, standing at (x, y): lumpy potatoes heaped in it, the Mayor's
    double on top, and crooked and forked carrots leaning out over its rim."""
    out = [wonky_carrot(d, x - 10 * s, y - 70 * s, s * 1.15, 196, (24, -30, 20))]
    for k, (px, py) in enumerate(((-40, -64), (-6, -60), (32, -66))):
        out.append(potato(d, x + px * s, y + py * s, s * 0.9, seed=k * 1.7))
    out.append(potato(d, x + 8 * s, y - 90 * s, s, face=True))
    body = _sc([(-64, 0), (64, 0), (64, -58), (-64, -58)], x, y, s)
    out.append(shape(d, body, C["wood_light"], INK, 3 * s, 0.8, shade=C["wood"], straight=True))
    out.append(stroke(d, _sc([(-64, -29), (64, -29)], x, y, s), 2 * s, C["wood_dark"], 0.6, curvy=False))
    if label:
        out.append(shape(d, rect_pts(x - 40 * s, y - 46 * s, 80 * s, 26 * s), C["cream"], INK, 2 * s, 0.3,
                         shade=False, straight=True))
        out.append(lettering(label, x, y - 26 * s, 17 * s, C["red_dark"]))
    for dx, rot, bends, fork in ((-50, 70, (10, -34, 36), True), (52, -62, (-20, 30, -24), False)):
        out.append(wonky_carrot(d, x + dx * s, y - 62 * s, s * 1.15, rot, bends, fork))
    return "".join(out)


def speech_sheet(d, top, end, s=1.0):
    """A long sheet of speech notes hanging from a hand at `top` down to `end`, where it is torn and chewed."""
    (x0, y0), (x1, y1) = top, end
    mid = ((x0 + x1) / 2 - 10 * s, max(y0, y1) + 40 * s)
    joints = [(x0, y0)] + [((1 - t) ** 2 * x0 + 2 * t * (1 - t) * mid[0] + t * t * x1,
                            (1 - t) ** 2 * y0 + 2 * t * (1 - t) * mid[1] + t * t * y1) for t in (0.25, 0.5, 0.75, 1.0)]
    out = [limb(d, joints, 40 * s, "#fbf3e0", INK, 2.4 * s, 34 * s, shade="#e6d6b4")]
    for i in range(1, len(joints) - 1):  # lines of writing across the sheet
        (ax, ay), (bx, by) = joints[i - 1], joints[i + 1]
        cx, cy = joints[i]
        nx, ny = -(by - ay), bx - ax
        n = math.hypot(nx, ny) or 1.0
        ox, oy = nx / n * 12 * s, ny / n * 12 * s
        for k in (-8, 0, 8):
            px, py = cx + (bx - ax) * k / 60, cy + (by - ay) * k / 60
            out.append(stroke(d, [(px + ox, py + oy), (px - ox, py - oy)], 1.6 * s, INK, 0.3, opacity=0.5))
    return "".join(out)


def hut_window(d, x, y, w, h, draught=False):
    """A window in the hut's wall, (x, y) its top left corner: the night outside with its moon and stars through
    four panes, a sill, a curtain at each side; with a draught the right-hand one blows into the room."""
    sky = rect_pts(x, y, w, h)
    out = [shape(d, rect_pts(x - 14, y - 14, w + 28, h + 28), C["wood_dark"], INK, 4, 0.5, shade=False, straight=True),
           shape(d, sky, "#2f3553", INK, 3, 0.4, shade=False, straight=True)]
    cid = d.clip_polygon(sky)
    night = [P.moon(d, x + w * 0.68, y + h * 0.32, min(w, h) * 0.2)]
    for i in range(8):
        night.append(P.sparkle(d, x + d.rng.uniform(0.08, 0.5) * w, y + d.rng.uniform(0.1, 0.9) * h,
                               d.rng.uniform(3, 6)))
    night.append(P.tree(d, x + w * 0.2, y + h + 30, 0.6, "pine", "#3f4a44"))
    out.append(f'<g clip-path="url(#{cid})">{"".join(night)}</g>')
    out.append(stroke(d, [(x + w / 2, y), (x + w / 2, y + h)], 8, C["wood_dark"], 0.4, curvy=False))
    out.append(stroke(d, [(x, y + h / 2), (x + w, y + h / 2)], 8, C["wood_dark"], 0.4, curvy=False))
    out.append(shape(d, rect_pts(x - 24, y + h + 10, w + 48, 16), C["wood"], INK, 3, 0.4, shade=False, straight=True))
    out.append(stroke(d, [(x - 40, y - 26), (x + w + 40, y - 26)], 6, C["wood_dark"], 0.3))  # the curtain rod
    cloth, fold = "#9c4f6a", "#7a3a52"
    out.append(shape(d, [(x - 36, y - 26), (x + 16, y - 26), (x + 2, y + h * 0.5), (x + 12, y + h + 8),
                         (x - 36, y + h + 8)], cloth, INK, 3, 0.6, shade=fold))
    if draught:
        right = [(x + w - 16, y - 26), (x + w + 36, y - 26), (x + w + 70, y + h * 0.4), (x + w + 110, y + h * 0.7),
                 (x + w + 60, y + h * 0.8), (x + w + 20, y + h * 0.5)]
        out.append(shape(d, right, cloth, INK, 3, 0.6, shade=fold))
        for k in range(3):
            yy = y + h * (0.3 + 0.2 * k)
            out.append(stroke(d, [(x + w + 90 + 10 * k, yy), (x + w + 130 + 14 * k, yy + 8), (x + w + 160 + 14 * k,
                                                                                            yy + 2)],
                              3, "#cfd6e6", 0.4, opacity=0.8))
    else:
        out.append(shape(d, [(x + w - 16, y - 26), (x + w + 36, y - 26), (x + w + 36, y + h + 8),
                             (x + w - 12, y + h + 8), (x + w - 2, y + h * 0.5)], cloth, INK, 3, 0.6, shade=fold))
    return "".join(out)


def burble(d, x, y, s=1.0, mood="proud", brew="#86c24e"):
    """Burble the cauldron, standing at (x, y), with a face of his own on his belly: bubbling importantly
    ("proud") or grumbling ("cross")."""
    out = [P.cauldron(d, x, y, s, brew)]
    ey = y - 40 * s
    for k in (-1, 1):
        out.append(_eye(d, x + k * 16 * s, ey, 7 * s))
        brow = [(x + k * 8 * s, ey - 14 * s), (x + k * 26 * s, ey - (8 if mood == "cross" else 18) * s)]
        out.append(stroke(d, brow, 3 * s, "#d6cfd8", 0.2))
    mouth = [(x - 12 * s, ey + 20 * s), (x, ey + (14 if mood == "cross" else 26) * s), (x + 12 * s, ey + 20 * s)]
    out.append(stroke(d, mouth, 3 * s, "#d6cfd8", 0.2))
    return Figure("".join(out), [("Burble", line_d(ellipse_pts(x, ey + 6 * s, 34 * s, 28 * s), True), None)])


def letter_bubble(d, x, y, r, letter):
    """A bubble risen from the brew with a letter of its message inside."""
    return circle(d, x, y, r, "#d7f0b8", INK, 2.4, shade=False) + \
        lettering(letter, x, y + r * 0.4, r * 1.1, C["green_dark"]) + \
        circle(d, x - r * 0.4, y - r * 0.4, r * 0.18, "#ffffff", None, 0, shade=False)


def teapot(d, x, y, s=1.0, thunder=None):
    """A round teapot standing at (x, y); a tea that tastes of thunder steams up into a little storm cloud,
    `thunder` away from the pot."""
    body, shade = "#6f8a4a", "#4d6634"
    out = [stroke(d, _sc([(28, -40), (54, -56), (62, -72)], x, y, s), 9 * s, INK, 0.3),
           stroke(d, _sc([(28, -40), (54, -56), (62, -72)], x, y, s), 5 * s, body, 0.3),
           stroke(d, _sc([(-30, -52), (-50, -48), (-50, -24), (-30, -20)], x, y, s), 5 * s, INK, 0.3),
           oval(d, x, y - 32 * s, 36 * s, 30 * s, body, INK, 3 * s, shade=shade, light="#a9c27a"),
           oval(d, x, y - 60 * s, 18 * s, 6 * s, shade, INK, 2.4 * s, shade=False),
           circle(d, x, y - 70 * s, 6 * s, C["gold"], INK, 2 * s, shade=False)]
    if thunder:
        cx, cy = x + thunder[0] * s, y + thunder[1] * s
        lid = (x, y - 78 * s)
        steam = [(lid[0] + (cx - lid[0]) * t + (10 if k % 2 else -10) * s * (k > 0),
                  lid[1] + (cy + 14 * s - lid[1]) * t) for k, t in enumerate((0, 0.3, 0.6, 1.0))]
        out.append(stroke(d, steam, 4 * s, "#e6e2ee", 0.5, opacity=0.8))
        out.append(P.cloud(d, cx, cy, 0.5 * s, "#6d7086"))
        out.append(shape(d, [(cx - 4 * s, cy + 10 * s), (cx + 12 * s, cy + 10 * s), (cx + 2 * s, cy + 28 * s),
                             (cx + 14 * s, cy + 28 * s), (cx - 10 * s, cy + 56 * s), (cx - 2 * s, cy + 34 * s),
                             (cx - 14 * s, cy + 34 * s)], C["gold"], INK, 2 * s, 0.2, shade=False, straight=True))
    return "".join(out)


def mirror_sauce_pan(d, x, y, s=1.0, reflection=""):
    """A saucepan held tipped towards us, its rim's middle at (x, y), the handle out to the right: the sauce in it
    so smooth that `reflection` (drawn about the sauce's middle) shows in it."""
    out = [shape(d, [(x + 84 * s, y - 6 * s), (x + 150 * s, y - 22 * s), (x + 154 * s, y - 6 * s),
                     (x + 86 * s, y + 12 * s)], "#3a3435", INK, 3 * s, 0.3, shade=False, straight=True)]
    body = [(x - 90 * s, y), (x + 90 * s, y), (x + 80 * s, y + 70 * s), (x + 40 * s, y + 84 * s),
            (x - 40 * s, y + 84 * s), (x - 80 * s, y + 70 * s)]
    out.append(shape(d, body, "#b9bcc4", INK, 3.5 * s, 0.6, shade="#8a8e98", light="#eef0f4"))
    out.append(oval(d, x, y, 92 * s, 44 * s, "#8a8e98", INK, 3 * s, shade=False))
    surface = ellipse_pts(x, y + 2 * s, 82 * s, 37 * s)
    out.append(shape(d, surface, "#f0d9a8", None, 0, 0.2, shade=False, sketch=False))
    cid = d.clip_polygon(surface)
    out.append(f'<g clip-path="url(#{cid})" opacity="0.85">{reflection}</g>')
    out.append(stroke(d, [(x - 62 * s, y - 14 * s), (x - 34 * s, y - 26 * s)], 4 * s, "#ffffff", 0.2, opacity=0.8))
    for k in (-1, 1):
        out.append(P.sparkle(d, x + k * 70 * s, y - 40 * s - k * 6 * s, 10 * s, "#ffffff"))
    return "".join(out)


def rubber_stamp(d, x, y, s=1.0):
    """A big rubber stamp held by the knob on its handle at (x, y), its red rubber face below."""
    out = [shape(d, rect_pts(x - 7 * s, y, 14 * s, 40 * s), C["wood"], INK, 2.6 * s, 0.3, shade=False, straight=True),
           shape(d, rect_pts(x - 30 * s, y + 40 * s, 60 * s, 16 * s), C["wood_dark"], INK, 3 * s, 0.3, shade=False,
                 straight=True),
           shape(d, rect_pts(x - 26 * s, y + 56 * s, 52 * s, 8 * s), C["red"], INK, 2.4 * s, 0.2, shade=False,
                 straight=True),
           circle(d, x, y, 12 * s, C["wood"], INK, 2.6 * s, shade=C["wood_dark"])]
    return "".join(out)


def application(d, x, y, s=1.0, title="TERRACE"):
    """An application form lying on a desk, its middle at (x, y): the heading, lines to fill in, an empty box
    waiting for its stamp."""
    out = [shape(d, [(x - 70 * s, y - 20 * s), (x + 66 * s, y - 24 * s), (x + 80 * s, y + 22 * s),
                     (x - 80 * s, y + 24 * s)], "#fbf3e0", INK, 2.6 * s, 0.3, shade=False, straight=True),
           lettering(title, x - 22 * s, y - 4 * s, 14 * s, INK)]
    for k in (6, 14):
        out.append(stroke(d, [(x - 64 * s, y + k * s), (x + 20 * s, y + k * s)], 1.6 * s, "#8f8372", 0.2))
    out.append(shape(d, rect_pts(x + 34 * s, y - 12 * s, 32 * s, 28 * s), "none", C["red"], 2 * s, 0.2, shade=False,
                     straight=True, sketch=False))
    return "".join(out)


def sample_stick(d, x, y, s=1.0):
    """One cube of marrow bake on its cocktail stick, held up by the stick's foot at (x, y)."""
    return stroke(d, [(x, y), (x + 2 * s, y - 30 * s)], 2.4 * s, C["wood_light"], 0.1) + \
        shape(d, rect_pts(x - 8 * s, y - 40 * s, 16 * s, 14 * s), "#e6a94e", INK, 2 * s, 0.2, shade="#c0813a",
              straight=True)


def shop_basket(d, x, y, s=1.0, goods=("cabbage", "apple", "bread")):
    """A wicker shopping basket hung from the top of its handle at (x, y), heaped with the shop's best."""
    out = [stroke(d, [(x - 40 * s, y + 60 * s), (x - 30 * s, y + 10 * s), (x, y), (x + 30 * s, y + 10 * s),
                      (x + 40 * s, y + 60 * s)], 5 * s, C["wood"], 0.5)]
    for k, good in zip((-24, 0, 24), goods):
        gx, gy = x + k * s, y + 66 * s
        if good == "cabbage":
            out.append(P.cabbage(d, gx, gy + 8 * s, 0.8 * s))
        elif good == "apple":
            out.append(P.apple(d, gx - 6 * s, gy + 4 * s, 0.9 * s) + P.apple(d, gx + 8 * s, gy + 6 * s, 0.9 * s,
                                                                            C["green"]))
        elif good == "bread":
            out.append(oval(d, gx, gy - 4 * s, 14 * s, 22 * s, "#d9a25a", INK, 2.4 * s, shade="#b07a3a", rot=30))
        elif good == "cheese":
            out.append(shape(d, [(gx - 16 * s, gy + 2 * s), (gx + 16 * s, gy + 2 * s), (gx + 12 * s, gy - 18 * s)],
                             "#f2c94e", INK, 2.4 * s, 0.2, shade="#d2a530"))
        elif good == "jar":
            out.append(shape(d, rect_pts(gx - 11 * s, gy - 22 * s, 22 * s, 26 * s), "#c0504a", INK, 2.4 * s, 0.2,
                             shade=False, straight=True) +
                       shape(d, rect_pts(gx - 12 * s, gy - 28 * s, 24 * s, 7 * s), "#f3ead8", INK, 2 * s, 0.2,
                             shade=False, straight=True))
        elif good == "carrot":
            out.append(P.carrot(d, gx, gy - 14 * s, 0.9 * s, 170))
    body = [(x - 46 * s, y + 62 * s), (x + 46 * s, y + 62 * s), (x + 38 * s, y + 104 * s), (x - 38 * s, y + 104 * s)]
    out.append(shape(d, body, C["wood_light"], INK, 3 * s, 0.5, shade=C["wood"]))
    for k in (-28, -10, 10, 28):
        out.append(stroke(d, [(x + (k - 5) * s, y + 70 * s), (x + (k + 5) * s, y + 98 * s)], 1.6 * s, C["wood_dark"],
                          0.2))
    return "".join(out)


def receipt(d, x, y, s=1.0):
    """A long till receipt held up by its top at (x, y), curling at its foot."""
    pts = _sc([(-14, 0), (14, 0), (18, 70), (30, 84), (-8, 90), (-14, 70)], x, y, s)
    out = [shape(d, pts, "#fbf3e0", INK, 2.4 * s, 0.4, shade=False)]
    for k in range(5):
        out.append(stroke(d, [(x - 8 * s, y + (12 + k * 11) * s), (x + 8 * s, y + (12 + k * 11) * s)], 1.4 * s,
                          "#8f8372", 0.1))
    return "".join(out)


def menu_board(d, x, y, s=1.0, days=("DAY 1", "DAY 2", "DAY 3"), title="NEW TODAY!"):
    """A chalked menu board on its easel standing at (x, y): a new dish for each day, the latest underlined."""
    out = [stroke(d, [(x - 40 * s, y), (x - 28 * s, y - 150 * s)], 6 * s, C["wood_dark"], 0.2),
           stroke(d, [(x + 40 * s, y), (x + 28 * s, y - 150 * s)], 6 * s, C["wood_dark"], 0.2),
           shape(d, rect_pts(x - 62 * s, y - 170 * s, 124 * s, 120 * s), "#2e3a33", INK, 3 * s, 0.3, shade=False,
                 straight=True),
           shape(d, rect_pts(x - 62 * s, y - 170 * s, 124 * s, 120 * s), "none", C["wood"], 5 * s, 0.3, shade=False,
                 straight=True, sketch=False),
           lettering(title, x, y - 146 * s, 15 * s, "#f7e27a")]
    for k, day in enumerate(days):
        yy = y - (124 - k * 24) * s
        out.append(lettering(day, x - 50 * s, yy, 11 * s, "#f3f0e6", weight="normal", anchor="start"))
        out.append(stroke(d, [(x - 6 * s, yy - 4 * s), (x + 50 * s, yy - 4 * s)], 2 * s, "#f3f0e6", 0.6))
        if k < len(days) - 1:  # yesterday's dish, crossed off
            out.append(stroke(d, [(x - 54 * s, yy - 4 * s), (x + 54 * s, yy - 6 * s)], 1.6 * s, "#f3f0e6", 0.3,
                              opacity=0.8))
    return "".join(out)
