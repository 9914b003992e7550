"""Small things the scenes are dressed with. Each is drawn centred on (x, y) at size s
(s = 1 is its natural size, roughly 60 units), standing on y unless said otherwise."""

import math

from .sketch import (C, INK, circle, curve_d, darker, dot, ellipse_pts, flat, jitter, lettering, lighter, oval,
                     rect_pts, round_rect_pts, shape, stroke, transform_pts)


def _sc(pts, x, y, s):
    return [(x + px * s, y + py * s) for px, py in pts]


def tree(d, x, y, s=1.0, kind="round", color=None):
    color = color or C["green"]
    out = [shape(d, _sc([(-8, 0), (8, 0), (6, -40), (-6, -40)], x, y, s), C["wood_dark"], INK, 3 * s, 0.8,
                 straight=True)]
    if kind == "pine":
        for i, (w, yy) in enumerate(((44, -30), (36, -62), (26, -92))):
            out.append(shape(d, _sc([(-w, yy), (w, yy), (0, yy - 46)], x, y, s), color, INK, 3 * s, 1.2,
                             shade=darker(color, 0.25)))
    else:
        blobs = [(-22, -62, 26), (22, -62, 26), (0, -86, 30), (0, -54, 28)]
        pts = []
        for i in range(28):
            a = 2 * math.pi * i / 28
            r = 40 + 7 * math.sin(a * 5 + x * 0.1)
            pts.append((math.cos(a) * r * 1.05, -66 + math.sin(a) * r * 0.92))
        out.append(shape(d, _sc(pts, x, y, s), color, INK, 3.2 * s, 1.5, shade=darker(color, 0.25),
                         light=lighter(color, 0.35)))
        for bx, by, r in blobs[:2]:
            out.append(stroke(d, _sc([(bx - r * 0.5, by + r * 0.3), (bx, by + r * 0.5), (bx + r * 0.5, by + r * 0.3)],
                                     x, y, s), 2 * s, darker(color, 0.35), 0.5))
    return "".join(out)


def bush(d, x, y, s=1.0, color=None, flowers=None):
    color = color or C["green"]
    pts = []
    for i in range(20):
        a = math.pi + math.pi * i / 19
        r = 30 + 5 * math.sin(a * 6)
        pts.append((math.cos(a) * r * 1.3, math.sin(a) * r * 0.9))
    out = [shape(d, _sc(pts, x, y, s), color, INK, 3 * s, 1.0, shade=darker(color, 0.25))]
    if flowers:
        for fx, fy in ((-18, -14), (6, -22), (22, -10), (-4, -8)):
            out.append(dot(x + fx * s, y + fy * s, 4 * s, flowers))
    return "".join(out)


def grass_tuft(d, x, y, s=1.0, color=None):
    color = color or C["grass_dark"]
    return "".join(stroke(d, [(x + k * 4 * s, y), (x + k * 7 * s, y - (10 + abs(k) * -2 + 4) * s)], 2 * s, color, 0.3)
                   for k in (-1, 0, 1))


def fence(d, x0, x1, y, s=1.0, color=None):
    color = color or C["wood_light"]
    out = [stroke(d, [(x0, y - 14 * s), (x1, y - 14 * s)], 4 * s, INK, 0.8, curvy=False),
           stroke(d, [(x0, y - 28 * s), (x1, y - 28 * s)], 4 * s, INK, 0.8, curvy=False)]
    n = max(2, int((x1 - x0) / (22 * s)))
    for i in range(n + 1):
        px = x0 + (x1 - x0) * i / n
        out.append(shape(d, [(px - 4 * s, y), (px + 4 * s, y), (px + 4 * s, y - 34 * s), (px, y - 40 * s),
                             (px - 4 * s, y - 34 * s)], color, INK, 2.2 * s, 0.5, shade=False, straight=True))
    return "".join(out)


def hay_bale(d, x, y, s=1.0):
    pts = _sc([(-34, 0), (34, 0), (36, -40), (-36, -40)], x, y, s)
    out = [shape(d, pts, C["field"], INK, 3 * s, 1.0, shade=C["field_dark"], straight=True)]
    for k in range(-2, 3):
        out.append(stroke(d, _sc([(k * 12, -36), (k * 12 + 3, -4)], x, y, s), 1.6 * s, C["field_dark"], 0.8))
    out.append(stroke(d, _sc([(-36, -20), (36, -20)], x, y, s), 3 * s, C["red"], 0.5))
    return "".join(out)


def crate(d, x, y, s=1.0, fruit="apple"):
    out = []
    colors = {"apple": C["red"], "carrot": C["orange"], "cabbage": C["green"], "lemon": C["gold"],
              "grape": C["purple"]}
    fc = colors.get(fruit, C["red"])
    for i, (fx, fy) in enumerate(((-22, -40), (-4, -44), (14, -40), (28, -36), (-12, -34), (6, -33))):
        if fruit == "carrot":
            out.append(shape(d, _sc([(fx - 5, fy), (fx + 5, fy), (fx + 1, fy + 22)], x, y, s), fc, INK, 1.8 * s,
                             0.3, shade=False))
            out.append(stroke(d, _sc([(fx, fy), (fx - 3, fy - 9)], x, y, s), 2.4 * s, C["green"], 0.2))
        else:
            out.append(circle(d, x + fx * s, y + fy * s, 9 * s, fc, INK, 2 * s, shade=darker(fc, 0.25)))
    body = _sc([(-40, 0), (40, 0), (40, -34), (-40, -34)], x, y, s)
    out.append(shape(d, body, C["wood_light"], INK, 3 * s, 0.8, shade=C["wood"], straight=True))
    out.append(stroke(d, _sc([(-40, -17), (40, -17)], x, y, s), 2 * s, C["wood_dark"], 0.6, curvy=False))
    return "".join(out)


def apple(d, x, y, s=1.0, color=None):
    color = color or C["red"]
    return circle(d, x, y - 12 * s, 12 * s, color, INK, 2.4 * s, shade=darker(color, 0.25), light="#ffffff") + \
        stroke(d, [(x, y - 22 * s), (x + 3 * s, y - 30 * s)], 2.4 * s, C["wood_dark"], 0.2)


def cabbage(d, x, y, s=1.0):
    out = [circle(d, x, y - 18 * s, 20 * s, C["green"], INK, 2.5 * s, shade=C["green_dark"], light="#d7ecac")]
    out.append(stroke(d, [(x - 10 * s, y - 30 * s), (x, y - 16 * s), (x + 12 * s, y - 28 * s)], 2 * s,
                      C["green_dark"], 0.4))
    return "".join(out)


def carrot(d, x, y, s=1.0, rot=0.0):
    pts = transform_pts([(-7, 0), (7, 0), (1, 40)], x, y, s, rot)
    return shape(d, pts, C["orange"], INK, 2.4 * s, 0.4, shade=C["orange_dark"]) + \
        stroke(d, transform_pts([(0, 0), (-4, -14)], x, y, s, rot), 3 * s, C["green"], 0.3)


def cake(d, x, y, s=1.0, color=None, candle=True):
    color = color or C["pink"]
    out = [oval(d, x, y, 54 * s, 10 * s, "#e9e2d6", INK, 2.5 * s, shade=False)]
    out.append(shape(d, _sc([(-40, -4), (40, -4), (40, -40), (-40, -40)], x, y, s), "#f1d2a0", INK, 3 * s, 0.8,
                     shade="#d3a96d", straight=True))
    out.append(shape(d, _sc([(-42, -38), (42, -38), (42, -48), (30, -44), (18, -50), (6, -44), (-8, -50),
                             (-20, -44), (-32, -50), (-42, -46)], x, y, s), color, INK, 2.5 * s, 0.5,
                     shade=darker(color, 0.2)))
    out.append(stroke(d, _sc([(-40, -22), (40, -22)], x, y, s), 4 * s, color, 0.5))
    if candle:
        out.append(shape(d, _sc([(-3, -48), (3, -48), (3, -70), (-3, -70)], x, y, s), C["cream"], INK, 1.6 * s, 0.2,
                         shade=False, straight=True))
        out.append(shape(d, _sc([(0, -84), (5, -74), (0, -70), (-5, -74)], x, y, s), C["gold"], None, 0, 0.2,
                         shade=False))
    return "".join(out)


def pie(d, x, y, s=1.0):
    out = [oval(d, x, y - 8 * s, 44 * s, 14 * s, "#d99a4e", INK, 3 * s, shade="#b0752f")]
    out.append(oval(d, x, y - 14 * s, 38 * s, 10 * s, "#eab86a", INK, 2 * s, shade=False))
    for k in (-20, 0, 20):
        out.append(stroke(d, [(x + (k - 8) * s, y - 18 * s), (x + (k + 8) * s, y - 10 * s)], 2 * s, "#b0752f", 0.2))
    for k in range(3):
        out.append(stroke(d, [(x + (k * 12 - 12) * s, y - 26 * s), (x + (k * 12 - 8) * s, y - 40 * s),
                              (x + (k * 12 - 12) * s, y - 52 * s)], 2 * s, "#ffffff", 0.5, opacity=0.7))
    return "".join(out)


def soup_pot(d, x, y, s=1.0, color=None, steam=True):
    color = color or C["grey"]
    out = [shape(d, _sc([(-40, -8), (40, -8), (34, -50), (-34, -50)], x, y, s), color, INK, 3 * s, 0.8,
                 shade=darker(color, 0.3), straight=True)]
    out.append(oval(d, x, y - 50 * s, 40 * s, 9 * s, darker(color, 0.1), INK, 3 * s, shade=False))
    out.append(oval(d, x, y - 50 * s, 32 * s, 6 * s, C["orange"], None, 0, shade=False))
    for sx in (-1, 1):
        out.append(stroke(d, [(x + sx * 40 * s, y - 40 * s), (x + sx * 52 * s, y - 42 * s)], 5 * s, INK, 0.3))
    if steam:
        for k in (-14, 6, 22):
            out.append(stroke(d, [(x + k * s, y - 62 * s), (x + (k + 6) * s, y - 78 * s), (x + k * s, y - 94 * s)],
                              3 * s, "#ffffff", 0.6, opacity=0.75))
    return "".join(out)


def cauldron(d, x, y, s=1.0, brew=None):
    brew = brew or "#86c24e"
    out = [oval(d, x, y - 36 * s, 54 * s, 40 * s, "#3a3435", INK, 3.5 * s, shade="#262022", light="#6d6468")]
    out.append(oval(d, x, y - 64 * s, 50 * s, 11 * s, "#2b2527", INK, 3 * s, shade=False))
    out.append(oval(d, x, y - 64 * s, 42 * s, 7 * s, brew, None, 0, shade=False))
    for bx, by, r in ((-16, -70, 6), (8, -74, 8), (22, -68, 5)):
        out.append(circle(d, x + bx * s, y + by * s, r * s, lighter(brew, 0.3), INK, 1.6 * s, shade=False))
    for sx in (-30, 30):
        out.append(stroke(d, [(x + sx * s, y - 2 * s), (x + sx * 1.2 * s, y + 6 * s)], 6 * s, "#2b2527", 0.2))
    return "".join(out)


def pan(d, x, y, s=1.0, rot=0.0, food=None):
    out = [shape(d, transform_pts([(-36, -6), (36, -6), (30, 6), (-30, 6)], x, y, s, rot), "#3a3435", INK, 3 * s,
                 0.5, shade=False),
           stroke(d, transform_pts([(36, 0), (84, -4)], x, y, s, rot), 8 * s, INK, 0.3)]
    if food == "egg":
        out.append(oval(d, x, y - 8 * s, 18 * s, 8 * s, "#fffaf0", INK, 2 * s, shade=False))
        out.append(dot(x, y - 10 * s, 5 * s, C["gold"]))
    return "".join(out)


def saucepan(d, x, y, s=1.0, flip=False):
    """A saucepan held by the end of its handle at (x, y), the pan to the right of it (left when flipped)."""
    f = -1 if flip else 1
    cx = x + f * 76 * s
    out = [stroke(d, [(x, y), (cx - f * 30 * s, y - 6 * s)], 9 * s, INK, 0.3),
           stroke(d, [(x, y), (cx - f * 30 * s, y - 6 * s)], 5 * s, C["wood_dark"], 0.3)]
    body = [(cx - 34 * s, y - 16 * s), (cx + 34 * s, y - 16 * s), (cx + 29 * s, y + 22 * s), (cx - 29 * s, y + 22 * s)]
    out.append(shape(d, body, "#b8b4ad", INK, 3 * s, 0.5, shade="#8d8a86", light="#ffffff", straight=True))
    out.append(oval(d, cx, y - 16 * s, 34 * s, 7 * s, "#d6d2cb", INK, 2.6 * s, shade=False))
    return "".join(out)


def platter(d, x, y, s=1.0, food="roast"):
    out = [oval(d, x, y, 60 * s, 14 * s, "#e9e2d6", INK, 3 * s, shade="#c9bfb0")]
    if food == "roast":
        out.append(oval(d, x, y - 20 * s, 40 * s, 24 * s, "#c0713a", INK, 3 * s, shade="#8e4d26", light="#e7a56b"))
        out.append(stroke(d, [(x + 30 * s, y - 30 * s), (x + 50 * s, y - 44 * s)], 6 * s, C["cream"], 0.3))
    elif food == "fish":
        body = [(-38, -12), (-10, -26), (22, -20), (34, -12), (22, -4), (-10, 0)]
        out.append(shape(d, _sc(body, x, y, s), "#9fb4c2", INK, 2.6 * s, 0.6, shade="#7590a3"))
        out.append(shape(d, _sc([(34, -12), (50, -24), (48, 0)], x, y, s), "#9fb4c2", INK, 2.6 * s, 0.4,
                         shade=False))
        out.append(dot(x - 24 * s, y - 16 * s, 3 * s, INK))
    else:
        out.append(cake(d, x, y - 4 * s, 0.6 * s, candle=False))
    out.append(shape(d, [(x - 34 * s, y - 40 * s), (x + 34 * s, y - 40 * s)], "none", INK, 0, 0, shade=False))
    return "".join(out)


def cloche(d, x, y, s=1.0):
    out = [oval(d, x, y, 60 * s, 12 * s, "#e9e2d6", INK, 3 * s, shade=False)]
    dome = [(-52, -4)] + [(52 * math.cos(math.pi - math.pi * i / 12), -4 - 52 * math.sin(math.pi * i / 12))
                           for i in range(1, 12)] + [(52, -4)]
    out.append(shape(d, _sc(dome, x, y, s), "#d8d4cf", INK, 3 * s, 0.6, shade="#a9a39c", light="#ffffff"))
    out.append(circle(d, x, y - 60 * s, 7 * s, "#d8d4cf", INK, 2.4 * s, shade=False))
    return "".join(out)


def money_bag(d, x, y, s=1.0):
    body = [(-30, 0), (30, 0), (36, -24), (22, -48), (10, -54), (-10, -54), (-22, -48), (-36, -24)]
    out = [shape(d, _sc(body, x, y, s), "#cfae72", INK, 3 * s, 1.0, shade="#a8874c", light="#f2dba4")]
    out.append(shape(d, _sc([(-12, -54), (12, -54), (18, -68), (0, -62), (-18, -68)], x, y, s), "#cfae72", INK,
                     2.6 * s, 0.6, shade=False))
    out.append(stroke(d, _sc([(-13, -54), (13, -54)], x, y, s), 3 * s, C["red"], 0.3))
    out.append(lettering("$", x, y - 14 * s, 30 * s, C["green_dark"]))
    return "".join(out)


def coins(d, x, y, s=1.0, n=4):
    out = []
    for i in range(n):
        out.append(oval(d, x + (i % 2) * 6 * s - 3 * s, y - i * 7 * s, 18 * s, 6 * s, C["gold"], INK, 2 * s,
                        shade=C["gold_dark"]))
    return "".join(out)


def coin(d, x, y, s=1.0):
    return circle(d, x, y, 14 * s, C["gold"], INK, 2.4 * s, shade=C["gold_dark"], light="#fff1b0") + \
        lettering("$", x, y + 6 * s, 16 * s, C["gold_dark"])


def camera(d, x, y, s=1.0):
    out = [shape(d, _sc([(-40, -10), (30, -10), (30, -54), (-40, -54)], x, y, s), "#4b4648", INK, 3 * s, 0.6,
                 shade="#2f2b2c", straight=True)]
    for cx in (-24, 6):
        out.append(circle(d, x + cx * s, y - 70 * s, 17 * s, "#4b4648", INK, 3 * s, shade=False))
        out.append(circle(d, x + cx * s, y - 70 * s, 5 * s, "#9b9597", INK, 1.6 * s, shade=False))
    out.append(shape(d, _sc([(30, -22), (54, -10), (54, -54), (30, -42)], x, y, s), "#5d5759", INK, 3 * s, 0.5,
                     shade=False, straight=True))
    out.append(circle(d, x - 30 * s, y - 20 * s, 4 * s, C["red"], None, 0, shade=False))
    out.append(stroke(d, [(x - 10 * s, y - 10 * s), (x - 24 * s, y + 40 * s)], 4 * s, INK, 0.4))
    out.append(stroke(d, [(x, y - 10 * s), (x + 2 * s, y + 40 * s)], 4 * s, INK, 0.4))
    out.append(stroke(d, [(x + 10 * s, y - 10 * s), (x + 26 * s, y + 40 * s)], 4 * s, INK, 0.4))
    return "".join(out)


def sign(d, x, y, w, h, text, s=1.0, board=None, ink_color=None, post=True, size=None, font_style="normal"):
    board = board or C["wood_light"]
    out = []
    if post:
        out.append(shape(d, [(x - 5 * s, y), (x + 5 * s, y), (x + 5 * s, y - h - 30 * s), (x - 5 * s, y - h - 30 * s)],
                         C["wood_dark"], INK, 2.6 * s, 0.4, shade=False, straight=True))
        top = y - h - 30 * s
    else:
        top = y - h
    out.append(shape(d, rect_pts(x - w / 2, top, w, h), board, INK, 3 * s, 0.8, shade=darker(board, 0.2),
                     straight=True))
    out.append(lettering(text, x, top + h * 0.68, size or h * 0.55, ink_color or INK, style=font_style))
    return "".join(out)


def brick_pile(d, x, y, s=1.0):
    out = []
    for i, (bx, by) in enumerate(((-30, 0), (0, 0), (30, 0), (-15, -16), (15, -16), (0, -32))):
        out.append(shape(d, _sc([(bx - 14, by), (bx + 14, by), (bx + 14, by - 15), (bx - 14, by - 15)], x, y, s),
                         C["brick"], INK, 2.4 * s, 0.4, shade=C["brick_dark"], straight=True))
    return "".join(out)


def brick(d, x, y, s=1.0, rot=0.0):
    return shape(d, transform_pts([(-18, -9), (18, -9), (18, 9), (-18, 9)], x, y, s, rot), C["brick"], INK,
                 2.6 * s, 0.4, shade=C["brick_dark"], straight=True)


def newspaper_prop(d, x, y, s=1.0, rot=0.0, headline="NEWS"):
    pts = transform_pts([(-50, -34), (50, -34), (50, 34), (-50, 34)], x, y, s, rot)
    out = [shape(d, pts, "#f1ead8", INK, 2.6 * s, 0.6, shade="#d6cbb0", straight=True)]
    out.append(f'<g transform="rotate({rot} {x} {y})">' + lettering(headline, x, y - 14 * s, 14 * s, INK) +
               "".join(stroke(d, [(x - 40 * s, y + k * s), (x + 40 * s, y + k * s)], 2 * s, "#8f8372", 0.3)
                       for k in (-2, 8, 18, 26)) + "</g>")
    return "".join(out)


def bottle(d, x, y, s=1.0, color=None, label=True):
    color = color or C["green"]
    body = [(-12, 0), (12, 0), (12, -40), (5, -52), (5, -66), (-5, -66), (-5, -52), (-12, -40)]
    out = [shape(d, _sc(body, x, y, s), color, INK, 2.6 * s, 0.4, shade=darker(color, 0.3), straight=True)]
    if label:
        out.append(shape(d, _sc([(-12, -14), (12, -14), (12, -30), (-12, -30)], x, y, s), C["cream"], INK, 1.6 * s, 0.2,
                         shade=False, straight=True))
    return "".join(out)


def potion(d, x, y, s=1.0, color=None):
    color = color or C["purple"]
    out = [circle(d, x, y - 22 * s, 22 * s, color, INK, 3 * s, shade=darker(color, 0.3), light="#ffffff")]
    out.append(shape(d, _sc([(-7, -40), (7, -40), (7, -56), (-7, -56)], x, y, s), lighter(color, 0.3), INK, 2.4 * s,
                     0.3, shade=False, straight=True))
    out.append(shape(d, _sc([(-9, -56), (9, -56), (7, -64), (-7, -64)], x, y, s), C["wood"], INK, 2 * s, 0.3,
                     shade=False, straight=True))
    return "".join(out)


def crystal_ball(d, x, y, s=1.0):
    out = [shape(d, _sc([(-30, 0), (30, 0), (22, -16), (-22, -16)], x, y, s), C["wood_dark"], INK, 3 * s, 0.4,
                 shade=False, straight=True)]
    out.append(circle(d, x, y - 46 * s, 34 * s, "#b7a6e0", INK, 3 * s, shade="#8c79c4", light="#ffffff"))
    out.append(f'<path d="M{x - 12 * s},{y - 50 * s} q{8 * s},{-14 * s} {20 * s},{-4 * s}" stroke="#ffffff" '
               f'stroke-width="{3 * s}" fill="none" opacity="0.8"/>')
    return "".join(out)


def star(d, x, y, r, fill=None, ink=INK, sw=2.5, points=5, inner=0.45, rot=-90):
    fill = fill or C["gold"]
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + 180 * i / points)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return shape(d, pts, fill, ink, sw, r * 0.03, shade=darker(fill, 0.2) if fill != "none" else False,
                 straight=True)


def heart(d, x, y, s=1.0, color=None):
    color = color or C["red"]
    pts = []
    for i in range(24):
        t = 2 * math.pi * i / 24
        hx = 16 * math.sin(t) ** 3
        hy = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((x + hx * s, y + hy * s))
    return shape(d, pts, color, INK, 2.5 * s, 0.3, shade=darker(color, 0.25))


def cloud(d, x, y, s=1.0, color="#fff7e8", ink=True):
    pts = []
    bumps = [(-50, 0, 22), (-26, -16, 26), (6, -24, 30), (36, -12, 24), (56, 2, 18)]
    for i in range(40):
        a = 2 * math.pi * i / 40
        px, py = math.cos(a) * 70, math.sin(a) * 24
        for bx, by, r in bumps:
            if math.hypot(px - bx, py - by) < r * 1.6 and py < 0:
                py -= r * 0.35
        pts.append((px, py - 6))
    return shape(d, _sc(pts, x, y, s), color, INK if ink else None, 2.6 * s, 1.5, shade=darker(color, 0.08),
                 step=22)


def sun(d, x, y, r, color=None):
    color = color or C["sun"]
    out = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        out.append(stroke(d, [(x + math.cos(a) * r * 1.25, y + math.sin(a) * r * 1.25),
                              (x + math.cos(a) * r * 1.55, y + math.sin(a) * r * 1.55)], r * 0.09, "#f0b85a", 0.5))
    out.append(circle(d, x, y, r, color, "#d99a3a", r * 0.06, shade="#f6cf78"))
    return "".join(out)


def moon(d, x, y, r):
    out = [circle(d, x, y, r, "#f7efcf", INK, r * 0.06, shade="#e3d6a6")]
    out.append(circle(d, x - r * 0.3, y - r * 0.2, r * 0.16, "#e3d6a6", None, 0, shade=False))
    out.append(circle(d, x + r * 0.25, y + r * 0.3, r * 0.11, "#e3d6a6", None, 0, shade=False))
    return "".join(out)


def mushroom(d, x, y, s=1.0, color=None):
    color = color or C["red"]
    out = [shape(d, _sc([(-7, 0), (7, 0), (6, -20), (-6, -20)], x, y, s), C["cream"], INK, 2.4 * s, 0.3,
                 shade=False)]
    cap = [(-20, -16)] + [(20 * math.cos(math.pi - math.pi * i / 10), -16 - 18 * math.sin(math.pi * i / 10))
                           for i in range(1, 10)] + [(20, -16)]
    out.append(shape(d, _sc(cap, x, y, s), color, INK, 2.6 * s, 0.4, shade=darker(color, 0.25)))
    for fx, fy in ((-8, -26), (6, -30), (12, -21)):
        out.append(dot(x + fx * s, y + fy * s, 2.6 * s, "#fffaf0"))
    return "".join(out)


def flower(d, x, y, s=1.0, color=None):
    color = color or C["pink"]
    out = [stroke(d, [(x, y), (x + 2 * s, y - 22 * s)], 2.4 * s, C["green_dark"], 0.4)]
    for i in range(5):
        a = 2 * math.pi * i / 5
        out.append(circle(d, x + 2 * s + math.cos(a) * 6 * s, y - 24 * s + math.sin(a) * 6 * s, 5 * s, color, INK,
                          1.4 * s, shade=False))
    out.append(dot(x + 2 * s, y - 24 * s, 3.5 * s, C["gold"]))
    return "".join(out)


def rock(d, x, y, s=1.0, color=None):
    color = color or C["stone_dark"]
    return shape(d, _sc([(-26, 0), (26, 0), (22, -16), (6, -26), (-14, -22), (-24, -10)], x, y, s), color, INK,
                 2.6 * s, 1.0, shade=darker(color, 0.2), light=lighter(color, 0.3))


def reeds(d, x, y, s=1.0):
    out = []
    for k in (-10, -3, 4, 11):
        h = 40 + (k * 7) % 18
        out.append(stroke(d, [(x + k * s, y), (x + (k + 3) * s, y - h * s)], 2.4 * s, C["green_dark"], 0.5))
        if k % 2 == 0:
            out.append(oval(d, x + (k + 3) * s, y - (h - 6) * s, 3.5 * s, 8 * s, C["wood_dark"], INK, 1.2 * s,
                            shade=False))
    return "".join(out)


def duck(d, x, y, s=1.0, flip=False):
    f = -1 if flip else 1
    body = [(-18, 0), (18, 0), (22, -10), (10, -16), (-16, -12)]
    out = [shape(d, [(x + f * px * s, y + py * s) for px, py in body], "#fffaf0", INK, 2.4 * s, 0.4,
                 shade="#e0d6c4")]
    out.append(circle(d, x + f * 14 * s, y - 22 * s, 8 * s, C["green"], INK, 2 * s, shade=False))
    out.append(shape(d, [(x + f * 20 * s, y - 22 * s), (x + f * 30 * s, y - 20 * s), (x + f * 21 * s, y - 17 * s)],
                     C["orange"], INK, 1.6 * s, 0.2, shade=False))
    out.append(dot(x + f * 15 * s, y - 24 * s, 1.6 * s, INK))
    return "".join(out)


def boat(d, x, y, s=1.0):
    hull = [(-60, -18), (60, -18), (44, 4), (-44, 4)]
    out = [shape(d, _sc(hull, x, y, s), C["wood"], INK, 3 * s, 0.6, shade=C["wood_dark"])]
    out.append(stroke(d, _sc([(-50, -12), (50, -12)], x, y, s), 2 * s, C["wood_light"], 0.4))
    out.append(stroke(d, _sc([(-20, -18), (-46, -50)], x, y, s), 4 * s, C["wood_dark"], 0.4))
    return "".join(out)


def fishing_rod(d, x, y, s=1.0):
    return stroke(d, [(x, y), (x + 60 * s, y - 90 * s), (x + 110 * s, y - 120 * s)], 3.5 * s, C["wood_dark"], 0.6) + \
        stroke(d, [(x + 110 * s, y - 120 * s), (x + 130 * s, y - 40 * s)], 1.2 * s, INK, 0.6)


def fish(d, x, y, s=1.0, color=None, flip=False):
    color = color or "#e98a4a"
    f = -1 if flip else 1
    body = [(-24, 0), (0, -12), (20, -6), (26, 0), (20, 6), (0, 12)]
    out = [shape(d, [(x + f * px * s, y + py * s) for px, py in body], color, INK, 2.2 * s, 0.4,
                 shade=darker(color, 0.25))]
    out.append(shape(d, [(x - f * 24 * s, y), (x - f * 38 * s, y - 12 * s), (x - f * 36 * s, y + 12 * s)], color, INK,
                     2.2 * s, 0.3, shade=False))
    out.append(dot(x + f * 14 * s, y - 3 * s, 2.2 * s, INK))
    return "".join(out)


def broom(d, x, y, s=1.0, rot=0.0):
    out = [stroke(d, transform_pts([(0, 0), (0, -110)], x, y, s, rot), 5 * s, C["wood_dark"], 0.4)]
    out.append(shape(d, transform_pts([(-16, 24), (16, 24), (6, 0), (-6, 0)], x, y, s, rot), C["field"], INK,
                     2.4 * s, 0.5, shade=C["field_dark"]))
    return "".join(out)


def rolling_pin(d, x, y, s=1.0, rot=0.0):
    return shape(d, transform_pts([(-30, -8), (30, -8), (30, 8), (-30, 8)], x, y, s, rot), C["wood_light"], INK,
                 2.6 * s, 0.4, shade=C["wood"]) + \
        stroke(d, transform_pts([(-44, 0), (-30, 0)], x, y, s, rot), 6 * s, C["wood_dark"], 0.2) + \
        stroke(d, transform_pts([(30, 0), (44, 0)], x, y, s, rot), 6 * s, C["wood_dark"], 0.2)


def whisk(d, x, y, s=1.0, rot=0.0):
    out = [stroke(d, transform_pts([(0, 0), (0, 34)], x, y, s, rot), 6 * s, C["wood_dark"], 0.2)]
    for k in (-10, -4, 4, 10):
        out.append(stroke(d, transform_pts([(0, 0), (k, -20), (0, -44)], x, y, s, rot), 1.8 * s, "#8d8a86", 0.3))
    return "".join(out)


def spoon(d, x, y, s=1.0, rot=0.0):
    return stroke(d, transform_pts([(0, 0), (0, 50)], x, y, s, rot), 5 * s, C["wood"], 0.3) + \
        shape(d, transform_pts(ellipse_pts(0, -8, 9, 14, 12), x, y, s, rot), C["wood_light"], INK, 2.2 * s, 0.3,
              shade=False)


def scroll(d, x, y, s=1.0, text=None):
    out = [shape(d, _sc([(-40, -56), (40, -56), (40, 0), (-40, 0)], x, y, s), "#f3e6c4", INK, 2.6 * s, 0.6,
                 shade="#d9c79a", straight=True)]
    out.append(oval(d, x, y - 56 * s, 44 * s, 7 * s, "#e3d2a6", INK, 2.4 * s, shade=False))
    out.append(oval(d, x, y, 44 * s, 7 * s, "#e3d2a6", INK, 2.4 * s, shade=False))
    for k in (-44, -34, -24, -14):
        out.append(stroke(d, [(x - 28 * s, y + k * s), (x + 28 * s, y + k * s)], 1.8 * s, "#9b8763", 0.4))
    out.append(circle(d, x + 20 * s, y - 8 * s, 8 * s, C["red"], INK, 1.6 * s, shade=False))
    if text:
        out.append(lettering(text, x, y - 40 * s, 12 * s))
    return "".join(out)


def trophy(d, x, y, s=1.0):
    cup = [(-26, -70), (26, -70), (20, -40), (8, -30), (-8, -30), (-20, -40)]
    out = [shape(d, _sc([(-20, 0), (20, 0), (14, -12), (-14, -12)], x, y, s), C["wood_dark"], INK, 2.6 * s, 0.4,
                 shade=False, straight=True)]
    out.append(shape(d, _sc([(-5, -12), (5, -12), (5, -30), (-5, -30)], x, y, s), C["gold"], INK, 2.4 * s, 0.3,
                     shade=False, straight=True))
    out.append(shape(d, _sc(cup, x, y, s), C["gold"], INK, 3 * s, 0.5, shade=C["gold_dark"], light="#fff1b0"))
    for sx in (-1, 1):
        out.append(stroke(d, [(x + sx * 24 * s, y - 64 * s), (x + sx * 38 * s, y - 60 * s),
                              (x + sx * 22 * s, y - 44 * s)], 3 * s, C["gold_dark"], 0.3))
    return "".join(out)


def bucket(d, x, y, s=1.0, color=None, paint=None):
    color = color or C["grey"]
    out = [shape(d, _sc([(-20, 0), (20, 0), (26, -40), (-26, -40)], x, y, s), color, INK, 2.6 * s, 0.4,
                 shade=darker(color, 0.3), straight=True)]
    out.append(stroke(d, [(x - 24 * s, y - 40 * s), (x, y - 62 * s), (x + 24 * s, y - 40 * s)], 2 * s, INK, 0.4))
    if paint:
        out.append(shape(d, _sc([(-26, -40), (26, -40), (24, -30), (14, -22), (6, -32), (-10, -26), (-24, -34)],
                                x, y, s), paint, INK, 1.8 * s, 0.3, shade=False))
    return "".join(out)


def banana_peel(d, x, y, s=1.0):
    out = []
    for a in (-60, 0, 60):
        pts = transform_pts([(-5, 0), (5, 0), (3, -26), (0, -30), (-3, -26)], x, y, s, a)
        out.append(shape(d, pts, C["gold"], INK, 2 * s, 0.3, shade=C["gold_dark"]))
    return "".join(out)


def bug(d, x, y, s=1.0):
    out = [oval(d, x, y, 10 * s, 7 * s, "#4a3b2e", INK, 1.6 * s, shade=False)]
    for k in (-5, 0, 5):
        out.append(stroke(d, [(x + k * s, y), (x + k * 1.6 * s, y + 9 * s)], 1.2 * s, INK, 0.2))
        out.append(stroke(d, [(x + k * s, y), (x + k * 1.6 * s, y - 9 * s)], 1.2 * s, INK, 0.2))
    return "".join(out)


def rat(d, x, y, s=1.0, flip=False):
    f = -1 if flip else 1
    body = [(-24, 0), (18, 0), (30, -8), (20, -20), (-12, -22), (-26, -12)]
    out = [shape(d, [(x + f * px * s, y + py * s) for px, py in body], "#8b7f77", INK, 2.4 * s, 0.5,
                 shade="#675c55")]
    out.append(stroke(d, [(x - f * 24 * s, y - 6 * s), (x - f * 50 * s, y - 14 * s), (x - f * 60 * s, y - 4 * s)],
                      2 * s, "#c99a8f", 0.5))
    out.append(circle(d, x + f * 14 * s, y - 22 * s, 6 * s, "#c99a8f", INK, 1.6 * s, shade=False))
    out.append(dot(x + f * 22 * s, y - 12 * s, 2 * s, INK))
    return "".join(out)


def smoke(d, x, y, s=1.0, color="#e9e4da"):
    out = []
    for i, (dx, dy, r) in enumerate(((0, 0, 12), (8, -22, 15), (-4, -48, 18), (10, -78, 20))):
        out.append(circle(d, x + dx * s, y + dy * s, r * s, color, INK, 1.8 * s, shade=False))
    return "".join(out)


def lamp_post(d, x, y, s=1.0, lit=True, bent=False):
    top = (x + (18 * s if bent else 0), y - 120 * s)
    out = [stroke(d, [(x, y), (x, y - 90 * s), top], 6 * s, "#3a3435", 0.4)]
    out.append(shape(d, [(top[0] - 12 * s, top[1]), (top[0] + 12 * s, top[1]), (top[0] + 8 * s, top[1] + 22 * s),
                         (top[0] - 8 * s, top[1] + 22 * s)], "#fbe08a" if lit else "#8d8a86", INK, 2.6 * s, 0.3,
                     shade=False, straight=True))
    out.append(shape(d, [(top[0] - 15 * s, top[1]), (top[0] + 15 * s, top[1]), (top[0], top[1] - 12 * s)], "#3a3435",
                     INK, 2.4 * s, 0.3, shade=False))
    return "".join(out)


def trash_can(d, x, y, s=1.0, tipped=False):
    rot = -70 if tipped else 0
    body = transform_pts([(-20, 0), (20, 0), (24, -50), (-24, -50)], x, y, s, rot)
    out = [shape(d, body, "#8b8f8a", INK, 2.8 * s, 0.5, shade="#62665f", straight=True)]
    for k in (-8, 8):
        out.append(stroke(d, transform_pts([(k, -6), (k * 1.2, -44)], x, y, s, rot), 1.6 * s, "#62665f", 0.3))
    if not tipped:
        out.append(oval(d, x, y - 52 * s, 27 * s, 6 * s, "#9ea39c", INK, 2.4 * s, shade=False))
    return "".join(out)


def laundry(d, x0, x1, y, s=1.0):
    out = [stroke(d, [(x0, y), ((x0 + x1) / 2, y + 12 * s), (x1, y)], 1.6 * s, INK, 0.5)]
    colors = [C["red"], C["blue"], C["mustard"], C["cream"]]
    n = max(2, int((x1 - x0) / (44 * s)))
    for i in range(n):
        px = x0 + (x1 - x0) * (i + 0.5) / n
        py = y + 12 * s * (1 - abs((px - (x0 + x1) / 2) / ((x1 - x0) / 2 or 1)) ** 2)
        out.append(shape(d, [(px - 12 * s, py), (px + 12 * s, py), (px + 10 * s, py + 24 * s),
                             (px - 10 * s, py + 24 * s)], colors[i % 4], INK, 1.8 * s, 0.4, shade=False))
    return "".join(out)


def table_with_cloth(d, x, y, w, s=1.0, cloth=None):
    cloth = cloth or C["red"]
    out = [shape(d, [(x - w / 2 + 10 * s, y - 60 * s), (x - w / 2 + 14 * s, y), (x - w / 2 + 22 * s, y),
                     (x - w / 2 + 22 * s, y - 60 * s)], C["wood_dark"], INK, 2.4 * s, 0.3, shade=False, straight=True),
           shape(d, [(x + w / 2 - 22 * s, y - 60 * s), (x + w / 2 - 22 * s, y), (x + w / 2 - 14 * s, y),
                     (x + w / 2 - 10 * s, y - 60 * s)], C["wood_dark"], INK, 2.4 * s, 0.3, shade=False, straight=True)]
    top = [(x - w / 2, y - 72 * s), (x + w / 2, y - 72 * s), (x + w / 2 + 6 * s, y - 40 * s),
           (x - w / 2 - 6 * s, y - 40 * s)]
    out.append(shape(d, top, cloth, INK, 3 * s, 0.8, shade=darker(cloth, 0.25)))
    out.append(stroke(d, [(x - w / 2, y - 56 * s), (x + w / 2, y - 56 * s)], 3 * s, "#fffaf0", 0.5, opacity=0.7,
                      dash=f"{10 * s},{10 * s}"))
    return "".join(out)


def chicken(d, x, y, s=1.0, flip=False):
    f = -1 if flip else 1
    body = [(-22, 0), (16, 0), (26, -18), (22, -34), (10, -40), (-6, -28), (-26, -24), (-32, -12)]
    out = [shape(d, [(x + f * px * s, y + py * s) for px, py in body], "#fffaf0", INK, 2.4 * s, 0.6,
                 shade="#e0d6c4")]
    out.append(shape(d, [(x + f * 10 * s, y - 42 * s), (x + f * 16 * s, y - 50 * s), (x + f * 22 * s, y - 42 * s)],
                     C["red"], INK, 1.6 * s, 0.2, shade=False))
    out.append(shape(d, [(x + f * 26 * s, y - 32 * s), (x + f * 36 * s, y - 29 * s), (x + f * 26 * s, y - 26 * s)],
                     C["mustard"], INK, 1.6 * s, 0.2, shade=False))
    out.append(dot(x + f * 19 * s, y - 33 * s, 2 * s, INK))
    for k in (-8, 6):
        out.append(stroke(d, [(x + f * k * s, y), (x + f * k * s, y + 10 * s)], 2 * s, C["mustard_dark"], 0.2))
    return "".join(out)


def egg_basket(d, x, y, s=1.0):
    out = []
    for ex in (-16, 0, 16):
        out.append(oval(d, x + ex * s, y - 26 * s, 9 * s, 12 * s, "#fbf1df", INK, 2 * s, shade="#e3d2b4"))
    out.append(shape(d, _sc([(-34, -22), (34, -22), (26, 0), (-26, 0)], x, y, s), C["wood_light"], INK, 2.6 * s,
                     0.5, shade=C["wood"]))
    out.append(stroke(d, [(x - 30 * s, y - 22 * s), (x, y - 54 * s), (x + 30 * s, y - 22 * s)], 3 * s, C["wood"],
                      0.5))
    for k in (-16, 0, 16):
        out.append(stroke(d, [(x + (k - 6) * s, y - 18 * s), (x + (k + 6) * s, y - 4 * s)], 1.5 * s, C["wood_dark"],
                          0.2))
    return "".join(out)


def pitchfork(d, x, y, s=1.0, rot=0.0):
    out = [stroke(d, transform_pts([(0, 0), (0, -120)], x, y, s, rot), 5 * s, C["wood_dark"], 0.3)]
    for k in (-10, 0, 10):
        out.append(stroke(d, transform_pts([(k, -120), (k, -150)], x, y, s, rot), 3 * s, "#6d6a66", 0.2))
    out.append(stroke(d, transform_pts([(-11, -120), (11, -120)], x, y, s, rot), 3.4 * s, "#6d6a66", 0.2))
    return "".join(out)


def clipboard(d, x, y, s=1.0, rot=0.0):
    pts = transform_pts([(-26, -36), (26, -36), (26, 36), (-26, 36)], x, y, s, rot)
    out = [shape(d, pts, C["wood"], INK, 2.6 * s, 0.4, shade=False, straight=True)]
    inner = transform_pts([(-20, -28), (20, -28), (20, 30), (-20, 30)], x, y, s, rot)
    out.append(shape(d, inner, "#fbf3e0", INK, 1.6 * s, 0.3, shade=False, straight=True))
    for k in (-16, -6, 4, 14):
        out.append(stroke(d, transform_pts([(-14, k), (14, k)], x, y, s, rot), 1.6 * s, "#8f8372", 0.2))
    return "".join(out)


def spray_can(d, x, y, s=1.0, color=None):
    color = color or C["teal"]
    out = [shape(d, _sc([(-10, 0), (10, 0), (10, -42), (-10, -42)], x, y, s), color, INK, 2.4 * s, 0.3,
                 shade=darker(color, 0.3), straight=True)]
    out.append(shape(d, _sc([(-6, -42), (6, -42), (4, -50), (-4, -50)], x, y, s), "#dcd6cc", INK, 2 * s, 0.2,
                     shade=False, straight=True))
    return "".join(out)


def splat(d, x, y, s=1.0, color=None):
    color = color or C["green"]
    pts = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        r = (30 if i % 2 == 0 else 16) * (0.8 + 0.4 * math.sin(i * 2.3))
        pts.append((math.cos(a) * r, math.sin(a) * r * 0.7))
    return shape(d, _sc(pts, x, y, s), color, INK, 2.4 * s, 1.0, shade=False)


def speech(d, x, y, w, h, text, size=None, tail=(-0.3, 1)):
    """A speech bubble whose box is centred on (x, y)."""
    pts = round_rect_pts(x - w / 2, y - h / 2, w, h, min(w, h) * 0.4, 5)
    tx = x + tail[0] * w / 2
    out = [shape(d, [(tx - 14, y + h / 2 - 4), (tx + 14, y + h / 2 - 4), (tx - 20, y + h / 2 + 34)], C["cream"], INK,
                 3, 0.5, shade=False)]
    out.append(shape(d, pts, C["cream"], INK, 3, 1.2, shade=False))
    out.append(f'<path d="M{tx - 12},{y + h / 2 - 4} L{tx + 12},{y + h / 2 - 4}" stroke="{C["cream"]}" '
               f'stroke-width="6"/>')
    out.append(lettering(text, x, y + (size or h * 0.4) * 0.35, size or h * 0.4, INK))
    return "".join(out)


def motion_lines(d, x, y, s=1.0, n=3, angle=0):
    out = []
    for i in range(n):
        out.append(stroke(d, transform_pts([(0, i * 12 - 12), (40, i * 12 - 12)], x, y, s, angle), 3 * s, INK, 0.6,
                          opacity=0.6))
    return "".join(out)


def sparkle(d, x, y, r, color="#fff4c2"):
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.3
        a = math.radians(-90 + 45 * i)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return shape(d, pts, color, INK, max(1.0, r * 0.12), 0.2, shade=False, straight=True)


def wobble_ring(d, cx, cy, rx, ry, color, sw, turns=1.15):
    """A hand-drawn pencil circle that overshoots its start."""
    n = 48
    pts = []
    for i in range(int(n * turns)):
        a = -1.9 + 2 * math.pi * i / n
        k = 1 + 0.04 * math.sin(i * 0.7) + 0.05 * i / n
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return f'<path d="{curve_d(jitter(d.rng, pts, 1.5, False, 40), False)}" fill="none" stroke="{color}" ' \
           f'stroke-width="{sw}" stroke-linecap="round"/>'


def blob_pts(cx, cy, rx, ry, wobble=0.08, n=28, seed=0.0):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(a * 3 + seed) + wobble * 0.6 * math.sin(a * 5 + seed * 2)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def flat_blob(d, cx, cy, rx, ry, color, opacity=None):
    return flat(d, blob_pts(cx, cy, rx, ry, 0.06, 24, cx * 0.01), color, 1.0, opacity=opacity)


def computer(d, x, y, s=1.0):
    """An old desk computer with a friendly face: the machine opponent."""
    out = [shape(d, _sc([(-36, 0), (36, 0), (28, -12), (-28, -12)], x, y, s), "#cfc7b6", INK, 2.6 * s, 0.4,
                 shade=False, straight=True)]
    out.append(shape(d, _sc([(-44, -12), (44, -12), (44, -84), (-44, -84)], x, y, s), "#e6dcc6", INK, 3 * s, 0.6,
                     shade="#c9bda3", straight=True))
    out.append(shape(d, _sc([(-34, -22), (34, -22), (34, -74), (-34, -74)], x, y, s), "#4f8f8a", INK, 2.4 * s, 0.4,
                     shade=False, straight=True))
    for ex in (-12, 12):
        out.append(dot(x + ex * s, y - 54 * s, 4 * s, "#d9f2c8"))
    out.append(stroke(d, [(x - 12 * s, y - 38 * s), (x, y - 33 * s), (x + 12 * s, y - 38 * s)], 2.6 * s, "#d9f2c8",
                      0.3))
    return "".join(out)


def crowd(d, x0, x1, y, s=1.0):
    """A row of villagers seen from behind the front row: rabbits, cats, bears, geese."""
    out = []
    colors = ["#c9a27a", "#e9e0d0", "#a88d78", "#d9b98f", "#8f8a86", "#f0d9b5", "#b77f5e"]
    hats = [C["red"], C["teal"], C["mustard"], None, C["purple"], None, C["green"]]
    n = max(3, int((x1 - x0) / (90 * s)))
    for i in range(n):
        cx = x0 + (x1 - x0) * (i + 0.5) / n + d.rng.uniform(-12, 12)
        cy = y + d.rng.uniform(-14, 14)
        col = colors[i % len(colors)]
        kind = i % 4
        if kind == 0:
            for ex in (-14, 14):
                out.append(oval(d, cx + ex * s, cy - 70 * s, 10 * s, 32 * s, col, INK, 2.6 * s, shade=False))
        elif kind == 1:
            for ex in (-1, 1):
                out.append(shape(d, [(cx + ex * 30 * s, cy - 40 * s), (cx + ex * 34 * s, cy - 78 * s),
                                     (cx + ex * 10 * s, cy - 56 * s)], col, INK, 2.6 * s, 0.4, shade=False))
        elif kind == 2:
            for ex in (-26, 26):
                out.append(circle(d, cx + ex * s, cy - 58 * s, 12 * s, col, INK, 2.6 * s, shade=False))
        out.append(oval(d, cx, cy + 30 * s, 48 * s, 40 * s, darker(col, 0.15), INK, 3 * s, shade=False))
        out.append(oval(d, cx, cy - 30 * s, 36 * s, 34 * s, col, INK, 3 * s, shade=darker(col, 0.15)))
        hat = hats[i % len(hats)]
        if hat and kind == 3:
            out.append(shape(d, _sc([(-30, -56), (30, -56), (20, -86), (-20, -86)], cx, cy, s), hat, INK, 2.6 * s, 0.4,
                             shade=False, straight=True))
    return "".join(out)
