"""The Vava seen from the side: the same chef (fur, toque, whites, apron, checked trousers) in profile.

The figure faces right, feet at (0, 0), about as tall as the front view. His upper body bends about his hips;
each hand goes where the scene puts it (a pose name, or a point of the picture), the elbow found from the
lengths of his arm, so a prop drawn at that point is in his paw. `side_at` places him; `side_points` gives the
picture's coordinates of his hands, nose and mouth for the props and marks around him.
"""

import math

from . import chars as CH
from .sketch import C, INK, circle, darker, dot, hatch, limb_pts, line_d, oval, shape, stroke, transform_pts
from .svg import Figure, figure, group

UPPER_ARM, FOREARM = 66, 64
HIP = (0, -128)  # what he bends about
SHOULDERS = {"near": (14, -296), "far": (-4, -300)}
HEAD = (20, -392)  # the middle of his skull, on the upper body
SEAT = 72  # the height of the seat he sits on: his thighs lie on it, 28 units above to their middle

# Hands by pose, relative to the shoulder, facing right.
ARMS = {
    "down": (6, 124),
    "forward": (118, 22),
    "reach": (122, -24),
    "low": (90, 84),
    "up": (34, -124),
    "chest": (74, 40),
}

CLOTH, CLOTH_DARK, CHECK = "#55506a", "#3f3a52", "#8f89a8"
FAR_FUR = darker(C["fur"], 0.12)  # what lies beyond his body is a shade darker


def _turn(pts, angle, pivot=HIP):
    return transform_pts(pts, rot=angle, ox=pivot[0], oy=pivot[1])


def _arm(shoulder, wrist):
    """Shoulder, elbow and wrist; the elbow bends below the line from shoulder to hand (facing right)."""
    sx, sy = shoulder
    wx, wy = wrist
    dx, dy = wx - sx, wy - sy
    dist = math.hypot(dx, dy)
    if dist > UPPER_ARM + FOREARM + 2:
        raise ValueError(f"the Vava cannot reach ({wx:.0f}, {wy:.0f}): {dist:.0f} from his shoulder, "
                         f"his arm is {UPPER_ARM + FOREARM}")
    reach = min(max(dist, abs(UPPER_ARM - FOREARM) + 1), UPPER_ARM + FOREARM - 0.5)
    ux, uy = (dx / dist, dy / dist) if dist else (0.0, 1.0)
    along = (UPPER_ARM ** 2 - FOREARM ** 2 + reach ** 2) / (2 * reach)
    h = math.sqrt(max(0.0, UPPER_ARM ** 2 - along ** 2))
    return [(sx, sy), (sx + ux * along - uy * h, sy + uy * along + ux * h), (wx, wy)]


class _Pose:
    """Where everything of one pose lies, in the figure's own coordinates."""

    def __init__(self, near="down", far="down", bend=0.0, legs="stand", tilt=0.0):
        self.bend = bend
        self.legs = legs
        self.drop = -HIP[1] - SEAT - 28 if legs == "sit" else 0  # sitting lowers his hips onto the seat
        self.hip = (HIP[0], HIP[1] + self.drop)
        self.head_angle = bend + tilt
        self.arms = {}
        for side, hand in (("near", near), ("far", far)):
            shoulder = self.body(SHOULDERS[side])
            if isinstance(hand, str):
                ox, oy = ARMS[hand]
                hand = (shoulder[0] + ox, shoulder[1] + oy)
            self.arms[side] = _arm(shoulder, hand)
        self.head = self.body(HEAD)

    def body(self, pt):
        """A point of the upper body, as bent and lowered."""
        x, y = _turn([pt], self.bend)[0]
        return x, y + self.drop

    def on_head(self, pt):
        x, y = _turn([pt], self.head_angle, (0, 0))[0]
        return self.head[0] + x, self.head[1] + y


# Points of the head (about the middle of the skull) the scenes aim at.
NOSE = (134, -14)
MOUTH = (130, 14)


def _placed(x, y, s, flip, hands_at, kw):
    """The pose side_at draws, with the hands given as picture points turned into the figure's own."""
    f = -1 if flip else 1
    for side, pt in (hands_at or {}).items():
        kw[side] = ((pt[0] - x) * f / s, (pt[1] - y) / s)
    return _Pose(**kw)


def side_points(x, y, s=1.0, flip=False, expr=None, look=None, hands_at=None, **kw):
    """The hands, nose, mouth and head of the figure side_at draws with the same arguments, in the picture."""
    pose = _placed(x, y, s, flip, hands_at, kw)
    f = -1 if flip else 1

    def out(pt):
        return x + f * pt[0] * s, y + pt[1] * s

    return {"near": out(pose.arms["near"][2]), "far": out(pose.arms["far"][2]), "nose": out(pose.on_head(NOSE)),
            "mouth": out(pose.on_head(MOUTH)), "head": out(pose.head),
            "shoulder": out(pose.arms["near"][0])}


def side_at(d, x, y, s=1.0, flip=False, expr="happy", look=0.0, hands_at=None, **kw):
    """The Vava in profile standing at (x, y), facing right (left when flipped). Hands given as picture points
    in `hands_at` = {"near": (px, py), "far": (px, py)} override the pose names `near` and `far`."""
    t = f"translate({x},{y}) scale({-s if flip else s},{s})"
    return figure(_figure(d, _placed(x, y, s, flip, hands_at, kw), expr, look), transform=t)


def paw(d, x, y, s=1.0, far=False, flip=False):
    """His paw alone, to draw over a handle he grips; the fingers point the way he faces."""
    fur = FAR_FUR if far else C["fur"]
    f = -1 if flip else 1
    out = [circle(d, x, y, 22 * s, fur, INK, 4 * s, shade=C["fur_dark"])]
    for k in (-1, 0, 1):
        out.append(stroke(d, [(x + f * 8 * s, y + k * 9 * s), (x + f * 18 * s, y + k * 10 * s)], 2.5 * s, INK, 0.3))
    return Figure("".join(out))


def _figure(d, pose, expr, look):
    out = [_tail(d, pose), _leg(d, pose, "far"), _sleeve(d, pose.arms["far"], True),
           paw(d, *pose.arms["far"][2], far=True), _leg(d, pose, "near")]
    # the seat of his trousers stays with his legs when he bends, so no gap opens under the coat
    hx, hy = pose.hip
    out.append(oval(d, hx - 8, hy + 4, 64, 30, CLOTH, INK, 4.5, shade=CLOTH_DARK))
    out.append(group(_torso(d, pose.legs),
                     transform=f"translate(0,{pose.drop}) rotate({pose.bend},{HIP[0]},{HIP[1]})"))
    at = f"translate({pose.head[0]:.1f},{pose.head[1]:.1f}) rotate({pose.head_angle:.1f})"
    out.append(group(_head(d, expr, look), transform=at))
    out.append(_sleeve(d, pose.arms["near"], False))
    out.append(paw(d, *pose.arms["near"][2]))
    return Figure("".join(out), [("the Vava", line_d(HEAD_OUTLINE, True), at)])


def _sleeve(d, joints, far):
    fill = C["white_shade"] if far else C["white"]
    return shape(d, limb_pts(joints, 46, 40), fill, INK, 4.5, 1.0, shade=darker(fill, 0.1), step=20)


def _tail(d, pose):
    t = [(-60, -160), (-118, -214), (-170, -252), (-198, -240), (-188, -198), (-160, -150), (-120, -114), (-70, -104)]
    tip = [(-170, -252), (-198, -240), (-192, -214), (-174, -226)]
    t, tip = ([(px, py + pose.drop) for px, py in pts] for pts in (t, tip))
    return shape(d, t, C["fur"], INK, 4.5, 2.0, shade=C["fur_dark"], light=C["fur_light"]) + \
        shape(d, tip, C["fur_light"], INK, 3, 1.0, shade=False)


# The hip, knee and ankle of each leg by way of standing; the foot points forward from the ankle.
LEGS = {
    "stand": {"near": [(14, -132), (16, -76), (20, -24)], "far": [(-14, -132), (-18, -76), (-20, -24)]},
    "walk": {"near": [(12, -132), (44, -80), (70, -26)], "far": [(-12, -132), (-34, -76), (-64, -30)]},
    "sit": {"near": [(10, -SEAT - 28), (124, -SEAT - 28), (128, -24)],
            "far": [(-6, -SEAT - 28), (108, -SEAT - 30), (110, -24)]},
}


def _leg(d, pose, side):
    joints = LEGS[pose.legs][side]
    far = side == "far"
    cloth = darker(CLOTH, 0.18) if far else CLOTH
    pts = limb_pts(joints, 62, 54)
    out = [shape(d, pts, cloth, INK, 4.5, 1.0, shade=CLOTH_DARK, step=20)]
    out.append(hatch(d, pts, 14, 0, CHECK, 2.0, 0.4 if far else 0.5))
    out.append(hatch(d, pts, 14, 90, CHECK, 2.0, 0.4 if far else 0.5))
    ax, ay = joints[-1]
    rot = 24 if (pose.legs == "walk" and far) else 0
    foot = darker(C["fur_dark"], 0.15) if far else C["fur_dark"]
    cx, cy = (ax + 20, -12) if not rot else (ax + 14, ay + 10)
    out.append(oval(d, cx, cy, 44, 15, foot, INK, 4, shade="#4e4440", rot=rot))
    return "".join(out)


def _torso(d, legs):
    out = []
    coat = [(-46, -330), (34, -330), (66, -300), (88, -250), (100, -190), (98, -132), (84, -114), (-76, -114),
            (-84, -160), (-80, -250), (-66, -306)]
    out.append(shape(d, coat, C["white"], INK, 5, 1.4, shade=C["white_shade"], straight=True))
    for bx, by in ((58, -286), (72, -258), (82, -228)):
        out.append(circle(d, bx, by, 6, "#c9b28c", INK, 2, shade=False))
    bottom = -118 if legs == "sit" else -70
    apron = [(40, -214), (94, -214), (104, -160), (108, bottom), (70, bottom + 4), (34, bottom - 4), (30, -150)]
    out.append(shape(d, apron, "#e9d2a8", INK, 4, 1.2, shade="#cdb081", straight=True))
    out.append(stroke(d, [(46, -212), (40, -296), (22, -326)], 4, "#cdb081", 0.5))
    out.append(stroke(d, [(34, -204), (-70, -198)], 5, "#cdb081", 0.5))
    for k in (-1, 1):  # the apron's bow at his back
        out.append(oval(d, -78, -198 + k * 7, 9, 5, "#e9d2a8", INK, 2, shade=False, rot=k * 30))
    out.append(shape(d, [(64, -180), (96, -180), (98, -146), (66, -146)], "#dcc194", INK, 2.5, 0.8, shade=False,
                     straight=True))
    out.append(shape(d, [(6, -336), (52, -326), (60, -300), (40, -284)], C["red"], INK, 4, 1.0, shade=C["red_dark"]))
    return "".join(out)


HEAD_OUTLINE = [(-72, 66), (-88, 30), (-94, -6), (-82, -42), (-56, -68), (-18, -80), (22, -76), (52, -62),
                (74, -44), (100, -36), (122, -30), (136, -20), (140, -6), (134, 8), (112, 16), (88, 22), (72, 32),
                (62, 50), (36, 64), (6, 74), (-28, 76), (-44, 92), (-56, 78), (-82, 86)]


def _head(d, expr, look):
    """The head about the middle of the skull, snout to the right."""
    fur, fur_dark, fur_light = C["fur"], C["fur_dark"], C["fur_light"]
    out = [shape(d, [(-66, -44), (-116, -96), (-104, -110), (-44, -58)], FAR_FUR, INK, 4.5, 1.2, shade=fur_dark)]
    out.append(shape(d, HEAD_OUTLINE, fur, INK, 5, 1.4, shade=fur_dark, light=fur_light))
    jaw = [(56, 4), (94, 6), (126, 8), (134, 8), (112, 16), (88, 22), (72, 32), (62, 50), (36, 62), (18, 50),
           (28, 22)]
    if expr == "laugh":
        jaw = [(x, y + (14 if x > 60 else 8 if x > 30 else 0)) for x, y in jaw]
        out.append(shape(d, [(130, 10), (88, 18), (64, 14), (66, 36), (100, 34), (126, 24)], "#7a2e2a", INK, 3, 0.5,
                         shade=False))
        out.append(oval(d, 104, 30, 16, 6, "#d9645a", None, 0, shade=False))
    out.append(shape(d, jaw, fur_light, INK, 3.5, 1.0, shade="#c5b8a8"))
    # the near ear, swept back behind the toque
    out.append(shape(d, [(-50, -50), (-108, -110), (-96, -124), (-28, -64)], fur, INK, 4.5, 1.2, shade=fur_dark))
    out.append(shape(d, [(-50, -62), (-94, -112), (-88, -118), (-38, -66)], "#c98f86", None, 0, 0.8, shade=False))
    out.append(stroke(d, [(58, -56), (76, -42)], 3, fur_dark, 0.6))
    out.append(stroke(d, [(-60, 60), (-40, 50)], 3, fur_dark, 0.6))
    out.append(shape(d, [(118, -28), (136, -28), (145, -14), (140, -2), (124, -4)], "#2c1d16", INK, 2.5, 0.6,
                     shade=False))
    out.append(dot(132, -20, 3.5, "#8d7a70"))
    out.append(_mouth(d, expr))
    out.append(_eye(d, expr, look))
    out.append(group(CH.toque(d, -12, -72, 1.0), transform="rotate(-8,-12,-72)"))
    return "".join(out)


def _mouth(d, expr):
    if expr in ("happy", "sly"):
        line = [(132, 10), (94, 18), (70, 10)] if expr == "happy" else [(132, 10), (98, 16), (74, 4)]
        return stroke(d, line, 4, INK, 0.4) + \
            f'<path d="M112,15 L107,27 L102,16Z" fill="#fffaf0" stroke="{INK}" stroke-width="1.5"/>'
    if expr == "laugh":
        return f'<path d="M116,12 L111,24 L106,14Z" fill="#fffaf0" stroke="{INK}" stroke-width="1.5"/>'
    if expr in ("sad", "worried"):
        return stroke(d, [(132, 12), (100, 20), (74, 30)], 4, INK, 0.4)
    if expr == "surprised":
        return oval(d, 118, 24, 9, 11, "#7a2e2a", INK, 3, shade=False)
    if expr == "huff":  # cheeks full, lips pursed at the end of the snout
        return oval(d, 84, 10, 30, 24, C["fur_light"], INK, 3.5, shade="#c5b8a8") + \
            oval(d, 136, 12, 7, 6, "#7a2e2a", INK, 2.5, shade=False)
    if expr == "angry":
        out = [shape(d, [(132, 8), (80, 14), (76, 30), (132, 22)], "#7a2e2a", INK, 3, 0.5, shade=False)]
        for x in (94, 108, 122):
            out.append(f'<path d="M{x - 5},12 L{x},24 L{x + 5},12Z" fill="#fffaf0" stroke="{INK}" '
                       f'stroke-width="1.3"/>')
        return "".join(out)
    return stroke(d, [(132, 12), (100, 20), (76, 22)], 4, INK, 0.4)


def _eye(d, expr, look):
    x, y, r = 42, -32, 13
    if expr in ("happy", "laugh", "huff"):
        eye = stroke(d, [(x - r, y + 3), (x, y - r * 0.8), (x + r, y + 3)], 5, INK, 0.3)
    else:
        ry = r * (1.3 if expr == "surprised" else 1.05)
        eye = oval(d, x, y, r * 0.9, ry, "#fffaf0", INK, 2.6, shade=False, amp=0.2)
        px = x + 3 + look * 3
        pr = 5 if expr == "surprised" else 6.5
        eye += dot(px, y + (2 if expr in ("sad", "worried") else 0), pr, INK) + dot(px - 2, y - 3, 2, "#ffffff")
        if expr in ("angry", "sly"):
            eye += (f'<path d="M{x - 13},{y - 2} Q{x},{y - 18} {x + 13},{y - 2} L{x + 13},{y - 16} '
                    f'L{x - 13},{y - 16}Z" fill="{C["fur"]}"/>')
    brow = {"angry": [(28, -58), (60, -44)], "sly": [(28, -54), (60, -50)], "worried": [(28, -46), (60, -58)],
            "sad": [(28, -46), (60, -58)], "surprised": [(28, -56), (44, -64), (60, -56)]}.get(
        expr, [(28, -50), (44, -56), (60, -50)])
    return eye + stroke(d, brow, 6, INK, 0.5)
