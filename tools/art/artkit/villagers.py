"""The villagers: birds and beasts of the supporting cast, each with a body of its own kind.

Drawn like the main cast (ink outlines, a cel-shaded rim, a soft highlight), each stands on (x, y) at size s
(s = 1: about 170 units tall) and faces the viewer, or to the right (left when flipped) for birds and the sheep.
A figure can hold a prop: `hold` is the picture point its near paw or wing tip reaches for, and `grip` draws that
paw again over the prop's handle. Each returns a Figure that knows where its face is.
"""

import math

from .sketch import C, INK, circle, darker, dot, ellipse_pts, lighter, limb, line_d, oval, shape, stroke
from .svg import Figure


def scaled(pts, x, y, s, flip=False):
    """Points drawn about (0, 0) placed at (x, y), at size s, mirrored when flipped."""
    f = -1 if flip else 1
    return [(x + f * px * s, y + py * s) for px, py in pts]


def eye(d, x, y, r, look=0.0):
    return circle(d, x, y, r, "#fffaf0", INK, max(1.0, r * 0.3), shade=False, amp=0.2) + \
        dot(x + look * r * 0.35, y, r * 0.55, INK)


def _face(who, pts):
    return [(who, line_d(pts, True), None)]


def _toes(d, x, y, s, f, color):
    """A bird's foot at (x, y): three toes forward and one back."""
    return "".join(stroke(d, [(x, y), (x + f * dx * s, y + dy * s)], 2.6 * s, color, 0.2)
                   for dx, dy in ((14, 2), (10, 5), (4, 6), (-8, 2)))


# ---------------------------------------------------------------- birds

BIRD_LEGS = {"hen": 24, "crow": 28, "peacock": 30, "swan": 14, "heron": 90, "duckling": 12, "pigeon": 20}
BIRD_LEG_COLOR = {"crow": "#2b2527", "heron": "#b98c56", "swan": "#3a3435", "duckling": C["orange"]}
BIRD_NAMES = {"hen": "the hen", "crow": "the crow", "peacock": "the peacock", "swan": "the swan",
              "heron": "the heron", "duckling": "a duckling", "pigeon": "the pigeon"}
# Tail feathers behind the body, from its back, by kind (the hen and the peacock fan theirs out below).
BIRD_TAILS = {
    "crow": [[(-48, -44), (-104, -20), (-96, -8), (-46, -28)], [(-48, -40), (-96, -36), (-90, -24), (-46, -30)]],
    "swan": [[(-46, -44), (-84, -76), (-74, -44), (-48, -30)]],
    "heron": [[(-46, -40), (-84, -18), (-78, -10), (-46, -26)]],
    "duckling": [[(-46, -44), (-70, -62), (-58, -32)]],
    "pigeon": [[(-46, -44), (-88, -30), (-84, -16), (-46, -28)]],
}


def bird(d, x, y, s=1.0, body="#fffaf0", kind="hen", flip=False, look=0.0, hold=None, bonnet=True, brow=None):
    """Hen, crow, peacock, swan, heron, pigeon or duckling: a bird's body (tail, folded wing, thin legs and toes)
    under the head that names it. `hold` reaches the near wing out to a picture point; a hen wears her bonnet
    unless `bonnet` is false (only the farmer has one). `brow` (degrees) sets a stern brow over the eye, tilted up
    at its outer end by that much."""
    f = -1 if flip else 1
    sb = s * (0.45 if kind == "duckling" else 1.0)
    top = -BIRD_LEGS.get(kind, 24)
    shade, rim = darker(body, 0.15), darker(body, 0.3)
    out = []
    if kind == "peacock":
        for i in range(9):
            a = math.radians(-160 + i * 17.5)
            tip = (x - f * 20 * s + math.cos(a) * 130 * s * f, y - 90 * s + math.sin(a) * 130 * s)
            out.append(stroke(d, [(x - f * 20 * s, y - 80 * s), tip], 10 * s, "#3f8f6a", 0.5))
            out.append(circle(d, tip[0], tip[1], 14 * s, "#3f8f6a", INK, 2 * s, shade=False))
            out.append(circle(d, tip[0], tip[1], 6 * s, "#3a5fa8", None, 0, shade=False))
    if kind == "hen":
        # a fan of tail feathers at her back
        for tx, ty, tip in ((-44, -36, (-84, -96)), (-48, -22, (-96, -70)), (-46, -10, (-92, -40))):
            out.append(shape(d, scaled([(tx, top + ty - 14), tip, (tx + 6, top + ty + 10)], x, y, s, flip), body, INK,
                             3 * s, 0.4, shade=darker(body, 0.12)))
    for feather in BIRD_TAILS.get(kind, []):
        out.append(shape(d, scaled([(px, top + py) for px, py in feather], x, y, sb, flip), darker(body, 0.08), INK,
                         3 * sb, 0.4, shade=rim))
    # thin legs with their toes; a swan's and a duckling's feet are webbed
    leg_c = BIRD_LEG_COLOR.get(kind, C["mustard_dark"])
    for k in (-12, 10):
        hip, foot = (x + f * k * sb, y + (top - 8) * sb), (x + f * (k + 2) * sb, y)
        out.append(stroke(d, [hip, foot], 5 * sb, INK, 0.3))
        out.append(stroke(d, [hip, foot], 3 * sb, leg_c, 0.3))
        if kind in ("swan", "duckling"):
            out.append(shape(d, [(foot[0] - f * 4 * sb, foot[1]), (foot[0] + f * 22 * sb, foot[1] - 2 * sb),
                                 (foot[0] + f * 18 * sb, foot[1] + 5 * sb)], C["orange"] if kind == "duckling" else
                             "#3a3435", INK, 2 * sb, 0.2, shade=False))
        else:
            out.append(_toes(d, *foot, sb, f, leg_c))
    # the body: a full chest under the head, the back running out to the tail
    shape_pts = [(-58, -50), (-30, -74), (8, -82), (38, -70), (50, -46), (40, -18), (6, -4), (-28, -10), (-50, -28)]
    out.append(shape(d, scaled([(px, top + py) for px, py in shape_pts], x, y, sb, flip), body, INK, 3.5 * sb, 1.0,
                     shade=shade, light=lighter(body, 0.4)))
    out.append(shape(d, scaled([(px, top + py) for px, py in ((20, -66), (44, -50), (36, -24), (14, -14))], x, y, sb,
                            flip), lighter(body, 0.25), None, 0, 0.6, shade=False))
    # the wing: folded along the side with its flight feathers marked, or reaching out for what it holds
    wing_c = darker(body, 0.1)
    if hold:
        shoulder = (x + f * 4 * sb, y + (top - 62) * sb)
        out.append(limb(d, [shoulder, ((shoulder[0] + hold[0]) / 2, (shoulder[1] + hold[1]) / 2 + 10 * sb), hold],
                        30 * sb, wing_c, INK, 3 * sb, 16 * sb, shade=rim))
        out.append(grip(d, *hold, sb, wing_c, "bird", flip))
    else:
        wing = [(-46, -56), (-10, -68), (26, -56), (20, -34), (-12, -22), (-58, -32)]
        out.append(shape(d, scaled([(px, top + py) for px, py in wing], x, y, sb, flip), wing_c, INK, 2.8 * sb, 0.5,
                         shade=rim))
        for k in range(3):
            out.append(stroke(d, scaled([(-6 - k * 14, top - 56 + k * 3), (-20 - k * 14, top - 30 + k * 2)], x, y, sb,
                                     flip), 2 * sb, INK, 0.3, opacity=0.6))
    # neck and head, as they were: the head names the bird
    neck_len = {"swan": 90, "heron": 80}.get(kind, 30)
    hx, hy = x + f * 30 * sb, y + (top - 70 - neck_len) * sb
    if neck_len > 30:
        neck = [(x + f * 24 * s, y + (top - 60) * s), (x + f * 40 * s, y + (top - 100) * s), (hx, hy)]
        out.append(stroke(d, neck, 16 * s, INK, 0.5))
        out.append(stroke(d, neck, 11 * s, body, 0.5))
    hr = 26 * sb
    out.append(circle(d, hx, hy, hr, body, INK, 3 * s, shade=darker(body, 0.12)))
    beak = {"crow": "#3a3435", "swan": C["orange"], "heron": C["mustard"]}.get(kind, C["mustard"])
    blen = {"heron": 44, "crow": 30}.get(kind, 20) * sb
    out.append(shape(d, [(hx + f * hr * 0.7, hy - 6 * s), (hx + f * (hr + blen), hy + 2 * s), (hx + f * hr * 0.7,
                                                                                               hy + 8 * s)],
                     beak, INK, 2 * s, 0.2, shade=False))
    out.append(eye(d, hx + f * 6 * s, hy - 6 * s, 6 * sb + 1, look))
    if brow is not None:
        inner = (hx + f * 16 * s, hy - 16 * s)
        outer = (inner[0] - f * 20 * s * math.cos(math.radians(brow)), inner[1] - 20 * s * math.sin(math.radians(brow)))
        out.append(stroke(d, [inner, outer], 3.4 * s, INK, 0.1))
    if kind == "hen":
        out.append(shape(d, [(hx - 8 * s, hy - hr + 2), (hx, hy - hr - 14 * s), (hx + 8 * s, hy - hr + 2)], C["red"],
                         INK, 2 * s, 0.2, shade=False))
        out.append(oval(d, hx + f * hr * 0.8, hy + 16 * s, 6 * s, 10 * s, C["red"], INK, 2 * s, shade=False))
        bonnet_pts = [(hx - 30 * s, hy - 6 * s), (hx - 24 * s, hy - 30 * s), (hx + 6 * s, hy - 36 * s),
                  (hx + 28 * s, hy - 20 * s), (hx + 12 * s, hy - 14 * s)]
        if bonnet:
            out.append(shape(d, bonnet_pts, "#9ccbd9", INK, 2.6 * s, 0.4, shade=False))
    elif kind == "peacock":
        for k in (-8, 0, 8):
            out.append(stroke(d, [(hx + k * s, hy - hr), (hx + k * 1.4 * s, hy - hr - 16 * s)], 2 * s, "#3a5fa8", 0.2))
            out.append(dot(hx + k * 1.4 * s, hy - hr - 18 * s, 3 * s, "#3a5fa8"))
        out.append(shape(d, scaled([(-30, top - 40), (20, top - 44), (18, top - 30), (-26, top - 26)], x, y, s, flip),
                         C["red"], INK, 2 * s, 0.3, shade=False))
    elif kind == "swan":
        out.append(circle(d, hx - f * 4 * s, hy - hr - 12 * s, 14 * s, C["white"], INK, 2.5 * s, shade=False))
        out.append(circle(d, hx + f * 10 * s, hy - hr - 16 * s, 14 * s, C["white"], INK, 2.5 * s, shade=False))
        out.append(stroke(d, [(hx - 2 * s, hy - 16 * s), (hx + f * 14 * s, hy - 20 * s)], 2.5 * s, INK, 0.2))
    elif kind == "crow":
        out.append(shape(d, [(hx - 24 * s, hy - 16 * s), (hx + 24 * s, hy - 16 * s), (hx + 14 * s, hy - 40 * s),
                             (hx - 14 * s, hy - 40 * s)], "#6b3a2a", INK, 2.5 * s, 0.3, shade=False, straight=True))
        out.append(stroke(d, [(hx - 30 * s, hy - 16 * s), (hx + 30 * s, hy - 16 * s)], 4 * s, "#6b3a2a", 0.3))
    return Figure("".join(out), _face(BIRD_NAMES.get(kind, "the bird"), ellipse_pts(hx, hy, hr, hr)))


# ---------------------------------------------------------------- beasts on two legs

# Body (half width, half height, how much wider it is below), limb colour, paw colour, by kind.
BEASTS = {
    "mole": (52, 44, 0.25, None, C["pink"]),
    "hamster": (54, 46, 0.2, None, C["pink"]),
    "sloth": (48, 46, 0.1, None, "#e9dcc0"),
    "hedgehog": (46, 42, 0.2, None, "#5b3b34"),
    "badger": (62, 46, 0.15, "#3a3435", "#2b2527"),
    "cat": (38, 46, 0.15, None, None),
    "rat": (40, 44, 0.3, None, "#e6a9a0"),
}
BEAST_NAMES = {"mole": "the mole", "hamster": "the hamster", "sloth": "the sloth", "hedgehog": "the hedgehog",
               "badger": "the badger", "cat": "the cat", "rat": "a rat", "sheep": "the sheep"}
# Where each paw hangs when it holds nothing (the near one; the other is its mirror), from the feet.
PAWS = {"mole": (56, -62), "hamster": (16, -78), "sloth": (58, -14), "hedgehog": (40, -50), "badger": (62, -42),
        "cat": (40, -40), "rat": (22, -70)}
BODY_Y = -62  # the middle of the body; the head sits on it at -128


def _pear(cx, cy, rx, ry, pear, n=28, shag=0.0):
    """A body outline, `pear` wider below than above; `shag` makes its edge a fringe of tufts."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + (shag if i % 2 else 0) * (0.4 + 0.6 * max(0.0, math.sin(a)))
        pts.append((cx + rx * k * math.cos(a) * (1 + pear * math.sin(a)), cy + ry * k * math.sin(a)))
    return pts


def grip(d, x, y, s, fur, kind, flip=False):
    """A villager's paw (or wing tip) alone at (x, y), drawn over the handle it holds."""
    f = -1 if flip else 1
    if kind == "bird":
        return Figure("".join(shape(d, [(x - 6 * s, y - 6 * s + k * 7 * s), (x + f * 22 * s, y + k * 9 * s),
                                         (x - 4 * s, y + 6 * s + k * 7 * s)], fur, INK, 2.2 * s, 0.3, shade=False)
                              for k in (-1, 0, 1)))
    color = BEASTS.get(kind, (0, 0, 0, None, None))[4] or fur
    out = [circle(d, x, y, 10 * s, color, INK, 2.6 * s, shade=darker(color, 0.2))]
    if kind in ("sloth", "mole"):  # claws hooked over the handle, curling back under it
        claw = "#f6ecd6" if kind == "sloth" else "#fffaf0"
        length = 14 if kind == "sloth" else 10
        for k in (-1, 0, 1):
            hook = [(x + f * 6 * s + k * 4 * s, y + k * 6 * s - 4 * s),
                    (x + f * (8 + length) * s, y + k * 7 * s - 2 * s),
                    (x + f * (6 + length) * s, y + k * 7 * s + 6 * s)]
            out.append(stroke(d, hook, 4 * s, INK, 0.2))
            out.append(stroke(d, hook, 2.4 * s, claw, 0.2))
    return Figure("".join(out))


def _arm(d, x, y, s, side, hand, fur, limb_c, kind):
    """One arm from its shoulder to `hand` (picture point), with its paw."""
    shoulder = (x + side * 34 * s, y - 94 * s)
    width = {"sloth": 22, "badger": 22, "mole": 20}.get(kind, 16)
    mid = ((shoulder[0] + hand[0]) / 2 + side * 12 * s, (shoulder[1] + hand[1]) / 2)
    out = [limb(d, [shoulder, mid, hand], width * s, limb_c, INK, 3 * s, width * 0.75 * s, shade=darker(limb_c, 0.2))]
    if kind == "mole":  # broad pink digging paws
        out.append(oval(d, hand[0] + side * 4 * s, hand[1], 14 * s, 11 * s, C["pink"], INK, 2.6 * s,
                        shade=darker(C["pink"], 0.2)))
    out.append(grip(d, *hand, s, fur, kind, side < 0))
    return "".join(out)


def critter(d, x, y, s=1.0, fur="#8b6b55", kind="mole", flip=False, look=0.0, hat=None, hold=None):
    """Mole, hamster, sloth, hedgehog, badger, cat, rat (standing on two legs) or sheep (on four). `hold` sends
    the paw on that side of the body to a picture point."""
    if kind == "sheep":
        return _sheep(d, x, y, s, flip)
    f = -1 if flip else 1
    rx, ry, pear, limb_c, paw_c = BEASTS[kind]
    limb_c = limb_c or darker(fur, 0.08)
    out = []
    # what stands out behind the body: tails, the hedgehog's spines
    if kind == "cat":
        tail = [(-f * 30, -30), (-f * 70, -40), (-f * 84, -84), (-f * 70, -118)]
        out.append(stroke(d, scaled(tail, x, y, s), 16 * s, INK, 0.5))
        out.append(stroke(d, scaled(tail, x, y, s), 11 * s, fur, 0.5))
    elif kind == "rat":
        tail = [(-f * 26, -24), (-f * 64, -12), (-f * 92, -4), (-f * 110, -18)]
        out.append(stroke(d, scaled(tail, x, y, s), 7 * s, INK, 0.4))
        out.append(stroke(d, scaled(tail, x, y, s), 4 * s, paw_c, 0.4))
    elif kind == "badger":
        out.append(shape(d, scaled([(-f * 40, -40), (-f * 80, -30), (-f * 76, -16), (-f * 40, -24)], x, y, s), fur,
                         INK, 3 * s, 0.4, shade=darker(fur, 0.25)))
    elif kind == "hedgehog":
        spikes = []
        for i in range(23):
            a = math.radians(170 + i * 200 / 22)
            r = 84 if i % 2 else 62
            spikes.append((math.cos(a) * r * 1.05, -84 + math.sin(a) * r))
        spikes += [(50, -30), (-50, -30)]
        out.append(shape(d, scaled(spikes, x, y, s), "#6b4a38", INK, 3 * s, 0.4, shade="#4e3426", straight=True))
        for i in range(1, 22, 2):
            a = math.radians(170 + i * 200 / 22)
            out.append(stroke(d, scaled([(math.cos(a) * 66, -84 + math.sin(a) * 64),
                                      (math.cos(a) * 80, -84 + math.sin(a) * 78)], x, y, s), 2 * s, "#c9a27a", 0.2))
    # legs and feet
    for sx in (-1, 1):
        bow = 8 if kind == "sloth" else 0
        out.append(limb(d, scaled([(sx * 20, -36), (sx * (22 + bow), -20), (sx * 22, -8)], x, y, s), 22 * s, limb_c, INK,
                        3 * s, 18 * s, shade=darker(limb_c, 0.2)))
        out.append(oval(d, x + sx * 26 * s, y - 6 * s, 16 * s, 8 * s, paw_c or darker(fur, 0.2), INK, 2.6 * s,
                        shade=False))
    # the body, and the lighter fur of the belly; a sloth's coat hangs in a shaggy fringe
    body = _pear(x, y + BODY_Y * s, rx * s, ry * s, pear, 30 if kind == "sloth" else 24, 0.1 if kind == "sloth" else 0)
    out.append(shape(d, body, fur, INK, 3.5 * s, 1.0, shade=darker(fur, 0.2), light=lighter(fur, 0.3)))
    belly = "#f3e6c8" if kind in ("hedgehog", "hamster") else lighter(fur, 0.45)
    out.append(shape(d, _pear(x, y + (BODY_Y + 8) * s, rx * 0.58 * s, ry * 0.7 * s, pear, 18), belly, None, 0, 0.6,
                     shade=False))
    if kind == "sloth":
        for i in range(14):
            a = 2 * math.pi * i / 14
            px, py = x + math.cos(a) * rx * 0.75 * s, y + (BODY_Y + math.sin(a) * ry * 0.75) * s
            out.append(stroke(d, [(px, py), (px + 3 * s, py + 12 * s)], 2 * s, darker(fur, 0.3), 0.3, opacity=0.7))
    # arms: hanging, or the near one reaching for what it holds
    for sx in (-1, 1):
        px, py = PAWS[kind]
        hand = (x + sx * px * s, y + py * s)
        if hold and (hold[0] - x) * sx > 0:
            hand = hold
        out.append(_arm(d, x, y, s, sx, hand, fur, limb_c, kind))
    out.append(_head(d, x, y, s, fur, kind, f, look, hat))
    hy = y - 128 * s
    return Figure("".join(out), _face(BEAST_NAMES[kind], ellipse_pts(x, hy, 44 * s, 38 * s)))


def _head(d, x, y, s, fur, kind, f, look, hat):
    """The head as the villagers have always had it, centred 128 units up."""
    out = []
    hy = y - 128 * s
    ears = {"mole": 0, "hamster": 14, "sloth": 0, "hedgehog": 8, "badger": 12, "cat": 22, "rat": 18}.get(kind, 10)
    if ears:
        for sx in (-1, 1):
            if kind == "cat":
                out.append(shape(d, [(x + sx * 22 * s, hy - 24 * s), (x + sx * 36 * s, hy - 58 * s),
                                     (x + sx * 40 * s, hy - 14 * s)], fur, INK, 3 * s, 0.3, shade=False))
            else:
                out.append(circle(d, x + sx * 32 * s, hy - 26 * s, ears * s, fur, INK, 3 * s, shade=False))
    out.append(oval(d, x, hy, 44 * s, 38 * s, fur, INK, 3.5 * s, shade=darker(fur, 0.15)))
    if kind == "badger":
        out.append(shape(d, scaled([(-10, -166), (10, -166), (8, -110), (-8, -110)], x, y, s), "#fffaf0", None, 0, 0.4,
                         shade=False))
    if kind == "sloth":
        for sx in (-1, 1):
            out.append(oval(d, x + sx * 16 * s, hy - 2 * s, 14 * s, 10 * s, "#5a4636", None, 0, shade=False,
                            rot=sx * 20))
    eye_r = 5 * s if kind != "mole" else 3 * s
    for sx in (-1, 1):
        out.append(eye(d, x + sx * 16 * s + f * look * 3 * s, hy - 4 * s, eye_r + 1, look))
    if kind == "mole":
        for sx in (-1, 1):
            out.append(circle(d, x + sx * 16 * s, hy - 4 * s, 11 * s, "none", INK, 2.5 * s, shade=False, amp=0.2))
        out.append(oval(d, x, hy + 12 * s, 12 * s, 9 * s, C["pink"], INK, 2 * s, shade=False))
    elif kind in ("cat", "rat", "hamster"):
        out.append(dot(x, hy + 10 * s, 5 * s, C["pink"]))
        for sx in (-1, 1):
            out.append(stroke(d, [(x + sx * 10 * s, hy + 12 * s), (x + sx * 40 * s, hy + 8 * s)], 1.6 * s, INK, 0.2))
    else:
        out.append(dot(x, hy + 10 * s, 5 * s, INK))
    out.append(stroke(d, [(x - 8 * s, hy + 20 * s), (x, hy + 24 * s), (x + 8 * s, hy + 20 * s)], 2.4 * s, INK, 0.2))
    if hat == "witch":
        out.append(shape(d, [(x - 60 * s, hy - 28 * s), (x + 60 * s, hy - 28 * s), (x + 10 * s, hy - 42 * s),
                             (x - 6 * s, hy - 130 * s), (x - 24 * s, hy - 40 * s)], C["purple_dark"], INK, 3.5 * s, 0.6,
                         shade=False))
        out.append(stroke(d, [(x - 22 * s, hy - 46 * s), (x + 12 * s, hy - 46 * s)], 6 * s, C["gold"], 0.3))
    elif hat == "hardhat":
        out.append(shape(d, [(x - 42 * s, hy - 20 * s), (x - 30 * s, hy - 50 * s), (x + 30 * s, hy - 50 * s),
                             (x + 42 * s, hy - 20 * s)], C["mustard"], INK, 3 * s, 0.4, shade=C["mustard_dark"]))
    return "".join(out)


def _sheep(d, x, y, s, flip):
    """A sheep on four legs: a fleece of curls, dark legs with hooves, her dark face looking out of the wool."""
    f = -1 if flip else 1
    wool, wool_shade, skin = "#f6f1e6", "#ddd3c2", "#3a3435"
    out = []
    for bx in (-34, -16, 18, 36):
        far = bx in (-16, 36)
        top, foot = (x + f * bx * s, y - 50 * s), (x + f * (bx + 2) * s, y - 6 * s)
        out.append(limb(d, [top, foot], 11 * s, darker(skin, 0.2) if far else skin, INK, 2.6 * s, 9 * s,
                        shade=False))
        out.append(shape(d, [(foot[0] - 6 * s, foot[1]), (foot[0] + 6 * s, foot[1]), (foot[0] + 7 * s, y),
                             (foot[0] - 7 * s, y)], "#262022", INK, 2 * s, 0.2, shade=False, straight=True))
    out.append(circle(d, x - f * 58 * s, y - 82 * s, 12 * s, wool, INK, 2.6 * s, shade=False))  # the tail
    for i in range(12):
        a = 2 * math.pi * i / 12
        out.append(circle(d, x + math.cos(a) * 48 * s, y - 70 * s + math.sin(a) * 30 * s, 20 * s, wool, INK, 2.6 * s,
                          shade=wool_shade))
    out.append(oval(d, x, y - 70 * s, 52 * s, 32 * s, wool, None, 0, shade=False))
    for i in range(6):  # the curls of the fleece
        cx, cy = x + (i % 3 - 1) * 28 * s, y - (80 - (i // 3) * 20) * s
        out.append(stroke(d, [(cx - 8 * s, cy), (cx, cy - 6 * s), (cx + 8 * s, cy)], 2 * s, wool_shade, 0.3))
    hx, hy = x + f * 54 * s, y - 86 * s
    for k in (-1, 1):  # ears out to the sides of the face
        out.append(oval(d, hx + k * 20 * s, hy - 14 * s, 11 * s, 5 * s, skin, INK, 2.2 * s, shade=False, rot=k * 25))
    out.append(oval(d, hx, hy, 18 * s, 24 * s, skin, INK, 2.6 * s, shade=False))
    for k in (-1, 0, 1):  # a tuft of wool on her brow
        out.append(circle(d, hx + k * 9 * s, hy - 24 * s, 8 * s, wool, INK, 2 * s, shade=False))
    out.append(dot(hx + f * 4 * s, hy - 4 * s, 3 * s, "#fffaf0"))
    return Figure("".join(out), _face(BEAST_NAMES["sheep"], ellipse_pts(hx, hy, 18 * s, 24 * s)))


def goat_mouth(x, y, s=1.0, flip=False):
    """Where the mouth of the goat goat() draws with the same arguments is, to feed her what she eats."""
    f = -1 if flip else 1
    return x + f * 112 * s, y - 108 * s


def goat(d, x, y, s=1.0, flip=False, look=0.0):
    """Gertrude the goat on four legs, facing right (left when flipped): a brown-patched white coat, a tuft of a
    tail held up, her long head held forward with its swept-back horns, floppy ears and a beard."""
    f = -1 if flip else 1
    coat, coat_shade, patch, horn = "#f3ead8", "#d9ccb2", "#b98c5a", "#cdbb96"
    out = []
    for bx in (-40, -22, 28, 46):
        far = bx in (-22, 46)
        top, knee, foot = (bx, -62), (bx + 2, -30), (bx + 2, -6)
        out.append(limb(d, scaled([top, knee, foot], x, y, s, flip), 13 * s, darker(coat, 0.1) if far else coat, INK,
                        2.6 * s, 9 * s, shade=False))
        fx, fy = x + f * (bx + 2) * s, y - 6 * s
        out.append(shape(d, [(fx - 6 * s, fy), (fx + 6 * s, fy), (fx + 7 * s, y), (fx - 7 * s, y)], "#4a3a33", INK,
                         2 * s, 0.2, shade=False, straight=True))
    out.append(shape(d, scaled([(-56, -88), (-74, -116), (-62, -118), (-48, -96)], x, y, s, flip), coat, INK, 2.6 * s,
                     0.3, shade=False))  # the tail, held up
    barrel = scaled([(-62, -90), (-30, -102), (30, -102), (58, -92), (64, -70), (50, -54), (-40, -52), (-64, -64)],
                    x, y, s, flip)
    out.append(shape(d, barrel, coat, INK, 3.4 * s, 1.0, shade=coat_shade, light="#ffffff"))
    out.append(shape(d, scaled([(-30, -98), (6, -100), (12, -76), (-10, -64), (-34, -72)], x, y, s, flip), patch, None,
                     0, 0.6, shade=False))
    neck = scaled([(40, -96), (70, -128), (92, -132), (86, -98), (62, -74)], x, y, s, flip)
    out.append(shape(d, neck, coat, INK, 3 * s, 0.6, shade=coat_shade))
    hx, hy = x + f * 96 * s, y - 136 * s
    for k in (-1, 1):  # horns sweeping back over her neck
        base = (hx + f * (-6 + 6 * k) * s, hy - 14 * s)
        tip = [base, (base[0] - f * 10 * s, base[1] - 18 * s), (base[0] - f * 28 * s, base[1] - 20 * s)]
        out.append(stroke(d, tip, 8 * s, INK, 0.3))
        out.append(stroke(d, tip, 5 * s, horn, 0.3))
    head = [(hx - f * 16 * s, hy - 16 * s), (hx + f * 10 * s, hy - 18 * s), (hx + f * 26 * s, hy + 8 * s),
            (hx + f * 24 * s, hy + 26 * s), (hx + f * 10 * s, hy + 30 * s), (hx - f * 12 * s, hy + 10 * s)]
    out.append(shape(d, [(hx + f * 8 * s, hy + 26 * s), (hx + f * 18 * s, hy + 28 * s), (hx + f * 10 * s,
                                                                                         hy + 50 * s)],
                     "#e9dcc6", INK, 2.4 * s, 0.2, shade=False))  # the beard
    out.append(shape(d, head, coat, INK, 3 * s, 0.6, shade=coat_shade))
    out.append(oval(d, hx - f * 20 * s, hy - 4 * s, 16 * s, 6 * s, patch, INK, 2.4 * s, shade=False, rot=f * 24))
    out.append(dot(hx + f * 20 * s, hy + 18 * s, 2.2 * s, INK))  # her nostril
    out.append(eye(d, hx + f * 2 * s, hy - 4 * s, 6 * s, look if look else f * 0.6))
    return Figure("".join(out), _face("Gertrude", ellipse_pts(hx + f * 4 * s, hy + 6 * s, 20 * s, 22 * s)))


WITCH_FUR, WITCH_ROBE, WITCH_SHAWL = "#9b8fa3", "#2f5d5a", "#b0894a"


def witch(d, x, y, s=1.0, flip=False, look=0.0, hold=None, reach=None):
    """Auntie Grizelda, an old grey hamster of a witch: a long robe flaring to its hem over pointed boots, a moss
    shawl about her shoulders with its ends hanging in front, wide sleeves, her hat. `hold` and `reach` send the
    paw on their side of her to a picture point."""
    f = -1 if flip else 1
    out = []
    for sx in (-1, 1):  # pointed boots peeping out under the hem
        out.append(shape(d, scaled([(sx * 10, 0), (sx * 40, 0), (sx * 58, -10), (sx * 34, -14), (sx * 12, -12)], x, y,
                                   s), "#2b2527", INK, 2.6 * s, 0.3, shade=False))
    robe = scaled([(-30, -104), (30, -104), (48, -60), (64, -10), (40, -4), (14, -10), (-12, -4), (-40, -10),
                   (-64, -6), (-48, -60)], x, y, s)
    out.append(shape(d, robe, WITCH_ROBE, INK, 3.5 * s, 1.0, shade=darker(WITCH_ROBE, 0.25),
                     light=lighter(WITCH_ROBE, 0.3)))
    for sx, sy in ((-26, -40), (20, -62), (30, -24), (-8, -80)):  # little stars sewn on
        out.append(dot(x + sx * s, y + sy * s, 2.6 * s, C["gold"]))
    for sx in (-1, 1):  # the shawl's ends hanging down in front
        out.append(shape(d, scaled([(sx * 6, -104), (sx * 30, -100), (sx * 20, -58), (sx * 10, -62)], x, y, s),
                         WITCH_SHAWL, INK, 2.6 * s, 0.4, shade=darker(WITCH_SHAWL, 0.2)))
    out.append(shape(d, scaled([(-40, -102), (0, -112), (40, -102), (26, -86), (0, -82), (-26, -86)], x, y, s),
                     WITCH_SHAWL, INK, 3 * s, 0.4, shade=darker(WITCH_SHAWL, 0.2)))
    out.append(circle(d, x, y - 86 * s, 6 * s, C["gold"], INK, 2 * s, shade=False))  # the brooch
    for sx in (-1, 1):
        hand = (x + sx * 30 * s, y - 52 * s)
        for point in (hold, reach):
            if point and (point[0] - x) * sx > 0:
                hand = point
        shoulder = (x + sx * 34 * s, y - 98 * s)
        mid = ((shoulder[0] + hand[0]) / 2 + sx * 10 * s, (shoulder[1] + hand[1]) / 2 + 4 * s)
        out.append(limb(d, [shoulder, mid, hand], 20 * s, WITCH_ROBE, INK, 3 * s, 30 * s,
                        shade=darker(WITCH_ROBE, 0.25)))
        out.append(grip(d, *hand, s, WITCH_FUR, "hamster", sx < 0))
    out.append(_head(d, x, y + 6 * s, s, WITCH_FUR, "hamster", f, look, None))
    hy = y - 122 * s
    for sx in (-1, 1):  # grey curls escaping under the hat
        out.append(circle(d, x + sx * 40 * s, hy - 26 * s, 10 * s, "#d6d0da", INK, 2 * s, shade=False))
        out.append(circle(d, x + sx * 16 * s, hy - 4 * s, 12 * s, "none", INK, 2 * s, shade=False, amp=0.2))  # glasses
    out.append(stroke(d, [(x - 4 * s, hy - 4 * s), (x + 4 * s, hy - 4 * s)], 2 * s, INK, 0.2))
    hat = [(-62, -24), (62, -24), (12, -40), (f * 30, -140), (-24, -40)]
    out.append(shape(d, [(x + px * s, hy + py * s) for px, py in hat], C["purple_dark"], INK, 3.5 * s, 0.6,
                     shade=False))
    out.append(stroke(d, [(x - 24 * s, hy - 44 * s), (x + 14 * s, hy - 44 * s)], 6 * s, C["gold"], 0.3))
    return Figure("".join(out), _face("Grizelda", ellipse_pts(x, hy, 44 * s, 38 * s)))
