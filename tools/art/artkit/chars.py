"""The cast: the Vava (a big wolf chef) and the three little pigs.

Figures are drawn in their own coordinates, feet at (0, 0), facing the viewer; the caller
places them with a transform. The Vava stands about 480 units tall, a pig about 240.
"""

from .sketch import C, INK, circle, dot, ellipse_pts, hatch, limb, line_d, mirror, oval, shape, stroke
from .svg import Figure, figure, group

# Arm poses: (elbow, wrist) of the figure's right arm (viewer's left), relative to the shoulder.
VAVA_ARMS = {
    "down": ((-26, 62), (-30, 122)),
    "up": ((-40, -52), (-46, -118)),
    "wave": ((-58, -10), (-70, -86)),
    "point": ((-62, 8), (-128, 0)),
    "hold": ((-30, 62), (12, 94)),
    "hip": ((-52, 42), (-16, 86)),
    "shrug": ((-52, 26), (-92, -14)),
    "chin": ((-26, 60), (32, -4)),
    "fist": ((-46, 30), (-54, -36)),
    "tray": ((-50, 40), (-96, 16)),
}

PIG_ARMS = {
    "down": ((-12, 26), (-16, 52)),
    "up": ((-22, -24), (-26, -56)),
    "wave": ((-28, -6), (-34, -44)),
    "point": ((-30, 4), (-62, 0)),
    "hold": ((-16, 28), (8, 40)),
    "hip": ((-26, 18), (-8, 38)),
    "shrug": ((-26, 10), (-46, -8)),
    "chin": ((-12, 26), (14, -2)),
    "fist": ((-22, 12), (-26, -18)),
    "tray": ((-24, 18), (-46, 6)),
}

PIG_OUTFITS = ("hardhat", "overalls", "glasses")
PIG_NAMES = ("Barnaby", "Hamish", "Pip")


def _arm_points(shoulder, pose, side, table):
    (ex, ey), (wx, wy) = table[pose]
    sx, sy = shoulder
    if side > 0:  # the figure's left arm is the mirror image
        ex, wx = -ex, -wx
    return [(sx, sy), (sx + ex, sy + ey), (sx + wx, sy + wy)]


def wrist_of(kind, pose, side):
    """Where a figure's hand ends up, for placing held props."""
    if kind == "vava":
        shoulder = (62 if side > 0 else -62, -300)
        return _arm_points(shoulder, pose, side, VAVA_ARMS)[2]
    shoulder = (44 if side > 0 else -44, -128)
    return _arm_points(shoulder, pose, side, PIG_ARMS)[2]


# ---------------------------------------------------------------- faces

def _brows(d, lx, rx, y, expr, size, sw):
    if expr in ("angry", "sly"):
        a = [(lx - size, y - size * 0.45), (lx + size * 0.8, y + size * 0.15)]
        b = [(rx + size, y - size * 0.45), (rx - size * 0.8, y + size * 0.15)]
        if expr == "sly":
            b = [(rx + size, y - size * 0.6), (rx - size * 0.8, y - size * 0.35)]
    elif expr in ("sad", "worried"):
        a = [(lx - size, y + size * 0.05), (lx + size * 0.7, y - size * 0.5)]
        b = [(rx + size, y + size * 0.05), (rx - size * 0.7, y - size * 0.5)]
    elif expr == "surprised":
        a = [(lx - size, y - size * 0.45), (lx, y - size * 0.85), (lx + size, y - size * 0.5)]
        b = [(rx + size, y - size * 0.45), (rx, y - size * 0.85), (rx - size, y - size * 0.5)]
    else:
        a = [(lx - size, y - size * 0.1), (lx, y - size * 0.45), (lx + size * 0.8, y - size * 0.2)]
        b = [(rx + size, y - size * 0.1), (rx, y - size * 0.45), (rx - size * 0.8, y - size * 0.2)]
    return stroke(d, a, sw, INK, 0.5) + stroke(d, b, sw, INK, 0.5)


def _eyes(d, lx, rx, y, r, expr, look=0.0):
    out = []
    if expr in ("happy", "laugh"):
        for x in (lx, rx):
            out.append(stroke(d, [(x - r, y + r * 0.2), (x, y - r * 0.7), (x + r, y + r * 0.2)], r * 0.42, INK, 0.3))
        return "".join(out)
    ry = r * (1.25 if expr == "surprised" else 1.0)
    for x in (lx, rx):
        out.append(oval(d, x, y, r, ry, "#fffaf0", INK, r * 0.22, shade=False, amp=0.2))
        px = x + look * r * 0.4
        pr = r * (0.42 if expr == "surprised" else 0.55)
        py = y + (r * 0.15 if expr in ("sad", "worried") else 0)
        out.append(dot(px, py, pr, INK))
        out.append(dot(px - pr * 0.35, py - pr * 0.4, pr * 0.32, "#ffffff"))
        if expr in ("angry", "sly"):
            # heavy upper lid
            out.append(f'<path d="M{x - r * 1.1},{y - r * 0.2} Q{x},{y - r * 1.3} {x + r * 1.1},{y - r * 0.2} '
                       f'L{x + r * 1.1},{y - r * 1.2} L{x - r * 1.1},{y - r * 1.2}Z" fill="{C["fur"]}"/>')
    return "".join(out)


_HEAD_HALF = [(0, -468), (-46, -462), (-84, -434), (-100, -396), (-118, -372), (-100, -364), (-114, -340),
              (-90, -334), (-94, -312), (-62, -310), (-36, -300)]
VAVA_HEAD = _HEAD_HALF + [(0, -298)] + mirror(_HEAD_HALF)[:-1]


def vava_head(d, expr="happy", hat=True, look=0.0):
    """The Vava's head, centred on (0, -390): ears, fur, snout, chef's toque."""
    out = []
    fur, fur_dark, fur_light = C["fur"], C["fur_dark"], C["fur_light"]
    # ears
    for s in (-1, 1):
        ear = [(s * 52, -420), (s * 92, -512), (s * 100, -500), (s * 96, -430)]
        out.append(shape(d, ear, fur, INK, 4.5, 1.2, shade=fur_dark))
        inner = [(s * 62, -428), (s * 88, -492), (s * 88, -440)]
        out.append(shape(d, inner, "#c98f86", None, 0, 0.8, shade=False))
    # head with cheek tufts
    out.append(shape(d, VAVA_HEAD, fur, INK, 5, 1.4, shade=fur_dark, light=fur_light))
    # fur marks on the brow
    out.append(stroke(d, [(-6, -458), (0, -440), (6, -458)], 3, fur_dark, 0.6))
    # muzzle
    muzzle_half = [(0, -404), (-30, -398), (-46, -360), (-40, -326), (-20, -306)]
    muzzle = muzzle_half + [(0, -300)] + mirror(muzzle_half)[:-1]
    out.append(shape(d, muzzle, fur_light, INK, 3.5, 1.0, shade="#c5b8a8"))
    out.append(_eyes(d, -40, 40, -410, 13, expr, look))
    out.append(_brows(d, -40, 40, -428, expr, 20, 6))
    # nose
    out.append(shape(d, [(-20, -372), (20, -372), (12, -352), (0, -346), (-12, -352)], "#2c1d16", INK, 2.5, 0.6,
                     shade=False))
    out.append(dot(-6, -366, 4, "#8d7a70"))
    out.append(_vava_mouth(d, expr))
    if hat:
        out.append(toque(d, 0, -466, 1.0))
    return "".join(out)


def _vava_mouth(d, expr):
    out = []
    if expr in ("happy", "laugh", "sly"):
        grin = [(-38, -338), (-18, -318), (0, -314), (18, -318), (38, -338)]
        if expr == "sly":
            grin = [(-30, -330), (-8, -322), (12, -324), (36, -342)]
        lower = [(28, -330), (0, -302), (-28, -330)] if expr != "sly" else [(30, -334), (6, -314), (-22, -326)]
        out.append(shape(d, grin + lower, "#7a2e2a", INK, 3, 0.5, shade=False))
        # teeth
        for x in (-22, 22):
            out.append(f'<path d="M{x - 5},{-333 + abs(x) * 0.1} L{x},{-320} L{x + 5},{-333 + abs(x) * 0.1}Z" '
                       f'fill="#fffaf0" stroke="{INK}" stroke-width="1.5"/>')
        if expr == "laugh":
            out.append(oval(d, 0, -310, 12, 6, "#d9645a", None, 0, shade=False))
    elif expr in ("sad", "worried"):
        out.append(stroke(d, [(-26, -318), (0, -330), (26, -318)], 4.5, INK, 0.4))
    elif expr == "angry":
        snarl = [(-34, -326), (0, -336), (34, -326), (26, -306), (0, -312), (-26, -306)]
        out.append(shape(d, snarl, "#7a2e2a", INK, 3, 0.5, shade=False))
        for x in (-24, -8, 8, 24):
            out.append(f'<path d="M{x - 5},-330 L{x},-318 L{x + 5},-330Z" fill="#fffaf0" stroke="{INK}" '
                       f'stroke-width="1.3"/>')
    elif expr == "surprised":
        out.append(oval(d, 0, -318, 12, 14, "#7a2e2a", INK, 3, shade=False))
    else:
        out.append(stroke(d, [(-24, -326), (0, -322), (26, -330)], 4.5, INK, 0.4))
    return "".join(out)


def toque(d, x, y, s):
    """A chef's hat whose band sits at (x, y)."""
    out = []
    puffs = [(-34, -52, 30), (0, -70, 34), (34, -52, 30), (-16, -34, 28), (18, -34, 28)]
    for px, py, r in puffs:
        out.append(circle(d, x + px * s, y + py * s, r * s, C["white"], INK, 4 * s, shade=C["white_shade"]))
    band = [(x - 46 * s, y - 26 * s), (x + 46 * s, y - 26 * s), (x + 42 * s, y + 6 * s), (x - 42 * s, y + 6 * s)]
    out.append(shape(d, band, C["white"], INK, 4 * s, 1.0, shade=C["white_shade"], straight=True))
    out.append(stroke(d, [(x - 30 * s, y - 20 * s), (x - 30 * s, y)], 2 * s, C["white_shade"], 0.3))
    out.append(stroke(d, [(x + 4 * s, y - 22 * s), (x + 4 * s, y + 2 * s)], 2 * s, C["white_shade"], 0.3))
    return "".join(out)


# ---------------------------------------------------------------- the Vava

# How far the Vava's body drops for each way of standing: sitting lowers it onto a seat at his knees' height.
VAVA_DROP = {"stand": 0, "stride": 6, "sit": 84}


def _vava_legs(d, legs):
    """The checked trousers and feet: standing, striding (one foot forward, one back) or sitting (knees towards
    the viewer, feet under the seat)."""
    out = []
    cloth, cloth_dark, check = "#55506a", "#3f3a52", "#8f89a8"
    fur_dark = C["fur_dark"]
    if legs == "stand":
        trousers = [(-92, -134), (92, -134), (86, -18), (16, -18), (6, -96), (-6, -96), (-16, -18), (-86, -18)]
        out.append(shape(d, trousers, cloth, INK, 4.5, 1.2, shade=cloth_dark, straight=True))
        out.append(hatch(d, trousers, 14, 0, check, 2.0, 0.5))
        out.append(hatch(d, trousers, 14, 90, check, 2.0, 0.5))
        for s in (-1, 1):
            out.append(oval(d, s * 52, -12, 44, 16, fur_dark, INK, 4, shade="#4e4440"))
        return "".join(out)
    if legs == "stride":
        for hip, knee, foot in (((44, -128), (70, -70), (112, -18)), ((-44, -128), (-66, -70), (-104, -18))):
            out.append(limb(d, [hip, knee, foot], 78, cloth, INK, 4.5, 60, shade=cloth_dark))
            out.append(oval(d, foot[0] + (10 if foot[0] > 0 else -10), -12, 44, 16, fur_dark, INK, 4, shade="#4e4440"))
        return "".join(out)
    # sitting: the thighs come towards us, the shins hang down to the feet
    for sx in (-1, 1):
        out.append(limb(d, [(sx * 50, -60), (sx * 54, -40), (sx * 56, -16)], 72, cloth, INK, 4.5, 60,
                        shade=cloth_dark))
        out.append(oval(d, sx * 58, -12, 44, 16, fur_dark, INK, 4, shade="#4e4440"))
    lap = [(-96, -100), (96, -100), (100, -52), (-100, -52)]
    out.append(shape(d, lap, cloth, INK, 4.5, 1.2, shade=cloth_dark, straight=True))
    out.append(hatch(d, lap, 14, 0, check, 2.0, 0.5))
    return "".join(out)


def vava(d, pose="down", expr="happy", left_pose=None, apron=True, look=0.0, hat=True, tail=True, legs="stand"):
    """The Big Bad Vava in his chef's whites. `pose` is his right arm (viewer's left); `legs` is "stand",
    "stride" (walking) or "sit" (on a seat at knee height: his body is VAVA_DROP lower)."""
    left_pose = left_pose or pose
    out = []
    body = []
    fur, fur_dark = C["fur"], C["fur_dark"]
    if tail:
        t = [(60, -150), (120, -210), (170, -250), (196, -238), (186, -196), (160, -150), (120, -112), (70, -100)]
        body.append(shape(d, t, fur, INK, 4.5, 2.0, shade=fur_dark, light=C["fur_light"]))
        body.append(shape(d, [(170, -250), (196, -238), (190, -214), (172, -226)], C["fur_light"], INK, 3, 1.0,
                          shade=False))
    out.append(group("".join(body), transform=f"translate(0,{VAVA_DROP[legs]})"))
    out.append(_vava_legs(d, legs))
    body = []
    # chef's coat
    coat = [(-72, -318), (72, -318), (100, -240), (112, -130), (-112, -130), (-100, -240)]
    body.append(shape(d, coat, C["white"], INK, 5, 1.4, shade=C["white_shade"], straight=True))
    if apron:
        ap = [(-80, -210), (80, -210), (92, -70), (-92, -70)] if legs != "sit" else \
            [(-80, -210), (80, -210), (90, -130), (-90, -130)]
        body.append(shape(d, ap, "#e9d2a8", INK, 4, 1.2, shade="#cdb081", straight=True))
        body.append(stroke(d, [(-80, -210), (-60, -300)], 4, "#cdb081", 0.5))
        body.append(stroke(d, [(80, -210), (60, -300)], 4, "#cdb081", 0.5))
        body.append(shape(d, [(-34, -176), (34, -176), (30, -136), (-30, -136)], "#dcc194", INK, 2.5, 0.8,
                          shade=False, straight=True))
    for y in (-286, -256, -226):
        for x in (-28, 28):
            body.append(circle(d, x, y, 6, "#c9b28c", INK, 2, shade=False))
    # neckerchief
    body.append(shape(d, [(-44, -322), (44, -322), (0, -276)], C["red"], INK, 4, 1.0, shade=C["red_dark"]))
    # arms
    for side, p in ((-1, pose), (1, left_pose)):
        joints = _arm_points((side * 62, -300), p, side, VAVA_ARMS)
        body.append(limb(d, joints, 46, C["white"], INK, 4.5, 40, shade=C["white_shade"]))
        wx, wy = joints[2]
        body.append(circle(d, wx, wy, 22, fur, INK, 4, shade=fur_dark))
        for k in (-1, 0, 1):
            body.append(stroke(d, [(wx + k * 9, wy + 8), (wx + k * 10, wy + 18)], 2.5, INK, 0.3))
    body.append(vava_head(d, expr, hat, look))
    drop = f"translate(0,{VAVA_DROP[legs]})" if VAVA_DROP[legs] else None
    out.append(group("".join(body), transform=drop) if drop else "".join(body))
    return Figure("".join(out), [("the Vava", line_d(VAVA_HEAD, True), drop)])


# ---------------------------------------------------------------- the pigs

def pig_head(d, outfit=0, expr="happy", look=0.0):
    """A pig's head centred on (0, -172)."""
    out = []
    pig, dark, light = C["pig"], C["pig_dark"], C["pig_light"]
    for s in (-1, 1):
        ear = [(s * 30, -206), (s * 62, -238), (s * 70, -222), (s * 52, -196)]
        out.append(shape(d, ear, pig, INK, 3.5, 0.8, shade=dark))
    out.append(oval(d, 0, -172, 58, 50, pig, INK, 4, shade=dark, light=light))
    for s in (-1, 1):
        out.append(dot(s * 36, -156, 10, "#ef8f8c"))
    out.append(_eyes(d, -22, 22, -186, 8, expr, look))
    out.append(_brows(d, -22, 22, -198, expr, 11, 3.5))
    out.append(oval(d, 0, -160, 22, 15, light, INK, 3, shade="#eaa79c"))
    out.append(oval(d, -7, -160, 3.5, 5, "#9a4a48", None, 0, shade=False))
    out.append(oval(d, 7, -160, 3.5, 5, "#9a4a48", None, 0, shade=False))
    if expr in ("happy", "laugh", "sly"):
        out.append(stroke(d, [(-16, -140), (0, -132), (16, -140)], 3.5, INK, 0.3))
        if expr == "laugh":
            out.append(shape(d, [(-14, -140), (14, -140), (0, -128)], "#8a3a3a", INK, 2, 0.3, shade=False))
    elif expr in ("sad", "worried"):
        out.append(stroke(d, [(-13, -132), (0, -139), (13, -132)], 3.5, INK, 0.3))
    elif expr == "angry":
        out.append(stroke(d, [(-14, -134), (0, -138), (14, -134)], 4, INK, 0.3))
    elif expr == "surprised":
        out.append(oval(d, 0, -134, 6, 7, "#8a3a3a", INK, 2, shade=False))
    else:
        out.append(stroke(d, [(-12, -136), (12, -136)], 3.5, INK, 0.3))
    kind = PIG_OUTFITS[outfit % 3]
    if kind == "hardhat":
        hat = [(-56, -196), (-50, -226), (-26, -246), (0, -250), (26, -246), (50, -226), (56, -196)]
        out.append(shape(d, hat, C["mustard"], INK, 4, 0.8, shade=C["mustard_dark"], light="#fbe08a"))
        out.append(shape(d, [(-66, -200), (66, -200), (62, -190), (-62, -190)], C["mustard"], INK, 3.5, 0.6,
                         shade=C["mustard_dark"], straight=True))
        out.append(stroke(d, [(0, -248), (0, -204)], 3, C["mustard_dark"], 0.3))
    elif kind == "overalls":
        brim = [(-70, -206), (70, -206), (54, -196), (-54, -196)]
        crown = [(-40, -204), (-36, -236), (36, -236), (40, -204)]
        out.append(shape(d, crown, "#e6c46e", INK, 3.5, 0.8, shade="#c99f45", straight=True))
        out.append(shape(d, brim, "#e6c46e", INK, 3.5, 0.8, shade="#c99f45"))
        out.append(shape(d, [(-38, -214), (38, -214), (38, -206), (-38, -206)], C["red"], None, 0, 0.3,
                         shade=False))
    else:
        for s in (-1, 1):
            out.append(circle(d, s * 22, -186, 14, "none", INK, 3, shade=False, amp=0.3))
        out.append(stroke(d, [(-8, -188), (8, -188)], 3, INK, 0.2))
        out.append(stroke(d, [(-20, -220), (0, -232), (22, -222)], 4, C["pig_dark"], 0.5))
    return "".join(out)


PIG_FACE = ellipse_pts(0, -172, 58, 50)


def pig(d, outfit=0, pose="down", expr="happy", left_pose=None, look=0.0):
    """One little pig; `outfit` 0 wears a hard hat, 1 dungarees and a straw hat, 2 glasses."""
    left_pose = left_pose or pose
    out = []
    pig_c, dark, light = C["pig"], C["pig_dark"], C["pig_light"]
    # curly tail
    out.append(stroke(d, [(48, -70), (70, -78), (78, -94), (66, -102), (60, -90), (72, -82), (86, -88)], 4, INK,
                      0.4))
    for s in (-1, 1):
        out.append(limb(d, [(s * 22, -44), (s * 24, -12)], 24, pig_c, INK, 3.5, 22, shade=dark))
        out.append(oval(d, s * 25, -7, 15, 8, "#5b3b34", INK, 3, shade=False))
    body = ellipse_pts(0, -82, 56, 62)
    kind = PIG_OUTFITS[outfit % 3]
    out.append(shape(d, body, pig_c, INK, 4, 1.0, shade=dark, light=light))
    if kind == "hardhat":
        vest = [(-46, -122), (-18, -132), (-10, -64), (-34, -48), (-52, -70)]
        out.append(shape(d, vest, C["orange"], INK, 3, 0.8, shade=C["orange_dark"]))
        out.append(shape(d, mirror(vest), C["orange"], INK, 3, 0.8, shade=C["orange_dark"]))
        out.append(stroke(d, [(-44, -92), (-14, -96)], 5, "#f6e27a", 0.3))
        out.append(stroke(d, [(44, -92), (14, -96)], 5, "#f6e27a", 0.3))
    elif kind == "overalls":
        bib = [(-30, -112), (30, -112), (46, -72), (50, -40), (-50, -40), (-46, -72)]
        out.append(shape(d, bib, C["blue"], INK, 3.5, 0.8, shade=C["blue_dark"]))
        out.append(stroke(d, [(-28, -110), (-36, -138)], 5, C["blue"], 0.3))
        out.append(stroke(d, [(28, -110), (36, -138)], 5, C["blue"], 0.3))
        out.append(circle(d, -22, -104, 4, C["gold"], INK, 1.5, shade=False))
        out.append(circle(d, 22, -104, 4, C["gold"], INK, 1.5, shade=False))
        out.append(shape(d, [(-12, -90), (12, -90), (12, -72), (-12, -72)], C["blue_dark"], INK, 2, 0.4,
                         shade=False, straight=True))
    else:
        scarf = [(-40, -132), (40, -132), (34, -116), (-34, -116)]
        out.append(shape(d, scarf, C["green"], INK, 3, 0.6, shade=C["green_dark"]))
        out.append(shape(d, [(20, -122), (34, -86), (22, -84), (12, -118)], C["green"], INK, 3, 0.6,
                         shade=C["green_dark"]))
    for side, p in ((-1, pose), (1, left_pose)):
        joints = _arm_points((side * 44, -128), p, side, PIG_ARMS)
        out.append(limb(d, joints, 22, pig_c, INK, 3.5, 18, shade=dark))
        wx, wy = joints[2]
        out.append(oval(d, wx, wy, 9, 8, "#5b3b34", INK, 2.5, shade=False))
    out.append(pig_head(d, outfit, expr, look))
    return Figure("".join(out), [(PIG_NAMES[outfit % 3], line_d(PIG_FACE, True), None)])


def pig_paw(d, x, y, s=1.0):
    """A pig's trotter alone, drawn over a handle it grips."""
    return Figure(oval(d, x, y, 9 * s, 8 * s, "#5b3b34", INK, 2.5 * s, shade=False))


def pigs_trio(d, x, y, s=1.0, expr="happy", poses=("down", "down", "down"), exprs=None, spread=120, look=0.0,
              left_poses=None):
    """The three brothers side by side, the middle one a step forward."""
    exprs = exprs or (expr, expr, expr)
    left_poses = left_poses or (None, None, None)
    out = []
    order = [(0, -spread, -10), (2, spread, -10), (1, 0, 8)]
    for idx, dx, dy in order:
        out.append(figure(pig(d, idx, poses[idx], exprs[idx], left_poses[idx], look),
                          transform=f"translate({x + dx * s},{y + dy * s}) scale({s})"))
    return figure(*out)


def vava_at(d, x, y, s=1.0, flip=False, lean=0.0, **kw):
    """The Vava standing at (x, y); lean tilts him about his feet, in degrees (negative: to the left)."""
    t = f"translate({x},{y}) rotate({lean}) scale({-s if flip else s},{s})"
    return figure(vava(d, **kw), transform=t)


def pig_at(d, x, y, s=1.0, outfit=0, flip=False, **kw):
    t = f"translate({x},{y}) scale({-s if flip else s},{s})"
    return figure(pig(d, outfit, **kw), transform=t)


def vava_head_at(d, x, y, s=1.0, expr="happy", hat=True, flip=False):
    """The Vava's head with its centre at (x, y)."""
    t = f"translate({x},{y}) scale({-s if flip else s},{s}) translate(0,390)"
    return group(vava_head(d, expr, hat), transform=t)


def pig_head_at(d, x, y, s=1.0, outfit=0, expr="happy", flip=False):
    t = f"translate({x},{y}) scale({-s if flip else s},{s}) translate(0,172)"
    return group(pig_head(d, outfit, expr), transform=t)
