"""The nine places of the village, each drawn standing on y = 0 around x = 0.

The same drawings serve the map's region pictures, the story screen's region headers and the
backdrops of the story scenes, so a place looks the same wherever it appears.
"""

import math

from . import props as P
from .sketch import C, INK, circle, darker, dot, flat, hatch, lettering, oval, rect_pts, shape, stroke


def _window(d, x, y, w, h, lit=False, shutters=None, arch=False, cross=True, board=False):
    glass = "#fbe08a" if lit else "#8fb7c4"
    out = []
    if shutters:
        out.append(shape(d, rect_pts(x - w * 0.45, y, w * 0.42, h), shutters, INK, 2.2, 0.5, shade=False,
                         straight=True))
        out.append(shape(d, rect_pts(x + w * 1.03, y, w * 0.42, h), shutters, INK, 2.2, 0.5, shade=False,
                         straight=True))
    if arch:
        pts = [(x, y + h), (x, y + w / 2)] + [(x + w / 2 - math.cos(math.pi * i / 8) * w / 2,
                                                y + w / 2 - math.sin(math.pi * i / 8) * w / 2) for i in range(1, 8)] + \
              [(x + w, y + w / 2), (x + w, y + h)]
    else:
        pts = rect_pts(x, y, w, h)
    out.append(shape(d, pts, glass, INK, 2.6, 0.6, shade=darker(glass, 0.15), straight=not arch))
    if cross:
        out.append(stroke(d, [(x + w / 2, y + (w / 2 if arch else 0)), (x + w / 2, y + h)], 2.2, INK, 0.3,
                          curvy=False))
        out.append(stroke(d, [(x, y + h * 0.55), (x + w, y + h * 0.55)], 2.2, INK, 0.3, curvy=False))
    if board:
        out.append(shape(d, [(x - 4, y + h * 0.2), (x + w + 4, y + h * 0.45), (x + w + 4, y + h * 0.62),
                             (x - 4, y + h * 0.37)], C["wood_light"], INK, 2, 0.4, shade=False, straight=True))
        out.append(shape(d, [(x - 4, y + h * 0.62), (x + w + 4, y + h * 0.48), (x + w + 4, y + h * 0.64),
                             (x - 4, y + h * 0.78)], C["wood"], INK, 2, 0.4, shade=False, straight=True))
    return "".join(out)


def _roof(d, pts, color, tiles=True):
    out = [shape(d, pts, color, INK, 4, 1.2, shade=darker(color, 0.25), straight=True)]
    if tiles:
        out.append(hatch(d, pts, 14, 0, darker(color, 0.3), 1.6, 0.5))
    return "".join(out)


def _bricks(d, pts, color):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    cid = d.clip_polygon(pts)
    marks = []
    row = 0
    y = y1 - 12
    while y > y0:
        off = 0 if row % 2 == 0 else 14
        x = x0 + off
        while x < x1:
            if d.rng.random() < 0.45:
                marks.append(f"M{x:.1f},{y:.1f} h{d.rng.uniform(14, 22):.1f}")
            x += 28
        y -= 14
        row += 1
    return (f'<g clip-path="url(#{cid})"><path d="{"".join(marks)}" stroke="{color}" stroke-width="2.2" '
            f'stroke-linecap="round" fill="none" opacity="0.8"/></g>')


# ---------------------------------------------------------------- buildings

def barn(d):
    out = []
    # silo
    silo = rect_pts(108, -200, 64, 200)
    out.append(shape(d, silo, C["stone"], INK, 4, 1.0, shade=C["stone_dark"], straight=True))
    for y in (-160, -120, -80, -40):
        out.append(stroke(d, [(108, y), (172, y)], 2, C["stone_dark"], 0.6))
    dome = [(104, -200)] + [(140 - 36 * math.cos(math.pi * i / 10), -200 - 34 * math.sin(math.pi * i / 10))
                            for i in range(1, 10)] + [(176, -200)]
    out.append(shape(d, dome, C["roof"], INK, 4, 0.8, shade=C["roof_dark"]))
    body = [(-120, 0), (120, 0), (120, -122), (0, -196), (-120, -122)]
    out.append(shape(d, body, C["roof"], INK, 5, 1.4, shade=C["roof_dark"], straight=True))
    out.append(hatch(d, body, 16, 90, C["roof_dark"], 1.8, 0.45))
    roof_l = [(-134, -116), (0, -204), (0, -188), (-124, -106)]
    out.append(shape(d, roof_l, C["white"], INK, 3.5, 0.6, shade=False, straight=True))
    out.append(shape(d, [(134, -116), (0, -204), (0, -188), (124, -106)], C["white"], INK, 3.5, 0.6, shade=False,
                     straight=True))
    # doors with their white cross
    door = rect_pts(-56, -104, 112, 104)
    out.append(shape(d, door, C["roof_dark"], INK, 4, 0.8, shade=False, straight=True))
    for a, b in (((-56, -104), (56, 0)), ((56, -104), (-56, 0)), ((0, -104), (0, 0))):
        out.append(stroke(d, [a, b], 7, C["white"], 0.6, curvy=False))
    out.append(shape(d, door, "none", INK, 4, 0.8, shade=False, straight=True))
    # hayloft
    out.append(shape(d, rect_pts(-24, -168, 48, 40), "#6e3a22", INK, 3.5, 0.6, shade=False, straight=True))
    out.append(shape(d, [(-20, -132), (-14, -146), (-4, -138), (6, -150), (14, -138), (20, -134)], C["field"], INK,
                     2, 0.4, shade=False))
    out.append(P.hay_bale(d, -150, 0, 0.9))
    out.append(P.hay_bale(d, 178, 0, 0.7))
    return "".join(out)


def city_hall(d):
    out = []
    # dome and flag
    out.append(stroke(d, [(0, -300), (0, -352)], 3.5, INK, 0.3))
    out.append(shape(d, [(0, -352), (44, -342), (0, -330)], C["red"], INK, 2.6, 0.6, shade=False))
    dome = [(-56, -232)] + [(-56 * math.cos(math.pi * i / 12), -232 - 62 * math.sin(math.pi * i / 12))
                            for i in range(1, 12)] + [(56, -232)]
    out.append(shape(d, dome, C["teal"], INK, 4, 0.8, shade=C["teal_dark"], light="#a7d3c9"))
    out.append(shape(d, rect_pts(-64, -240, 128, 14), C["stone"], INK, 3.5, 0.6, shade=False, straight=True))
    # pediment
    ped = [(-140, -184), (140, -184), (0, -246)]
    out.append(shape(d, ped, C["stone"], INK, 4, 1.0, shade=C["stone_dark"], straight=True))
    out.append(circle(d, 0, -208, 16, "#fbf3e0", INK, 3, shade=False))
    out.append(stroke(d, [(0, -208), (0, -220)], 2.4, INK, 0.2))
    out.append(stroke(d, [(0, -208), (8, -204)], 2.4, INK, 0.2))
    body = rect_pts(-130, -184, 260, 164)
    out.append(shape(d, body, C["plaster"], INK, 4.5, 1.2, shade="#d7c29c", straight=True))
    out.append(shape(d, rect_pts(-140, -190, 280, 12), C["stone"], INK, 3.5, 0.6, shade=False, straight=True))
    for x in (-104, -52, 28, 80):
        out.append(shape(d, rect_pts(x, -176, 24, 150), "#fbf3e0", INK, 3, 0.6, shade="#ddd0b6", straight=True))
    out.append(shape(d, [(-22, -20), (-22, -86), (0, -104), (22, -86), (22, -20)], C["wood_dark"], INK, 3.5, 0.6,
                     shade=False, straight=True))
    # steps
    for i, w in enumerate((240, 270, 300)):
        out.append(shape(d, rect_pts(-w / 2, -24 + i * 8, w, 8), C["stone"], INK, 2.6, 0.4, shade=False,
                         straight=True))
    return "".join(out)


def culinary(d):
    out = []
    # the great toque roof
    puffs = [(-44, -318, 38), (0, -344, 44), (44, -318, 38), (-22, -292, 34), (22, -292, 34)]
    for px, py, r in puffs:
        out.append(circle(d, px, py, r, C["white"], INK, 4, shade=C["white_shade"]))
    out.append(shape(d, rect_pts(-62, -292, 124, 34), C["white"], INK, 4, 0.8, shade=C["white_shade"],
                     straight=True))
    body = rect_pts(-84, -258, 168, 258)
    out.append(shape(d, body, "#e7c9a2", INK, 4.5, 1.2, shade="#c8a47a", straight=True))
    out.append(_bricks(d, body, "#c8a47a"))
    for y in (-236, -170):
        for x in (-62, -12, 38):
            out.append(_window(d, x, y, 26, 48, arch=True))
    # crest: crossed spoon and whisk
    out.append(P.whisk(d, -12, -94, 0.7, -30))
    out.append(P.spoon(d, 12, -96, 0.7, 30))
    out.append(shape(d, [(-34, -56), (-34, 0), (34, 0), (34, -56), (0, -78)], C["wood_dark"], INK, 3.5, 0.6,
                     shade=False, straight=True))
    out.append(shape(d, rect_pts(-96, -6, 192, 8), C["stone_dark"], INK, 3, 0.4, shade=False, straight=True))
    return "".join(out)


def grocery(d):
    out = []
    body = rect_pts(-130, -170, 260, 170)
    out.append(shape(d, body, "#a9cf9a", INK, 4.5, 1.2, shade="#7fae72", straight=True))
    roof = [(-146, -170), (146, -170), (120, -222), (-120, -222)]
    out.append(_roof(d, roof, C["roof"]))
    out.append(P.sign(d, 0, -176, 170, 40, "GROCER", post=False, board=C["cream"], ink_color=C["red_dark"]))
    # striped awning
    aw = [(-134, -124), (134, -124), (146, -90), (-146, -90)]
    out.append(shape(d, aw, C["cream"], INK, 3.5, 0.6, shade=False, straight=True))
    for i in range(7):
        x0 = -134 + i * 268 / 7
        if i % 2 == 0:
            out.append(shape(d, [(x0, -124), (x0 + 268 / 7, -124), (x0 + 268 / 7 + 4, -90), (x0 - 4, -90)], C["red"],
                             None, 0, 0.4, shade=False, straight=True))
    for i in range(8):
        cx = -146 + 292 * (i + 0.5) / 8
        out.append(shape(d, [(cx - 18, -90), (cx + 18, -90), (cx, -76)], C["red"] if i % 2 == 0 else C["cream"], INK,
                         2.2, 0.3, shade=False))
    out.append(shape(d, aw, "none", INK, 3.5, 0.6, shade=False, straight=True))
    out.append(_window(d, -110, -74, 90, 56, lit=True))
    out.append(shape(d, rect_pts(22, -76, 44, 76), C["wood_dark"], INK, 3.5, 0.6, shade=False, straight=True))
    out.append(_window(d, 78, -74, 40, 40, lit=True, cross=False))
    out.append(P.crate(d, -92, 6, 0.8, "apple"))
    out.append(P.crate(d, -28, 8, 0.7, "carrot"))
    out.append(P.crate(d, 98, 8, 0.75, "cabbage"))
    return "".join(out)


def lake(d, w=330, h=190, boat=True):
    out = []
    rim = P.blob_pts(0, -h / 2, w / 2, h / 2, 0.06, 30, 1.2)
    out.append(shape(d, rim, C["water"], INK, 4.5, 1.5, shade=C["water_dark"]))
    inner = P.blob_pts(-w * 0.08, -h * 0.56, w * 0.36, h * 0.3, 0.08, 20, 2.1)
    out.append(flat(d, inner, C["water_light"], 1.0, opacity=0.55))
    for i in range(5):
        x = -w * 0.3 + i * w * 0.14
        y = -h * 0.3 - (i % 2) * h * 0.25
        out.append(stroke(d, [(x, y), (x + 16, y - 3), (x + 32, y)], 2.4, "#ffffff", 0.4, opacity=0.8))
    for lx, ly in ((-w * 0.3, -h * 0.7), (w * 0.2, -h * 0.25)):
        out.append(oval(d, lx, ly, 14, 7, C["green"], INK, 2, shade=False))
    if boat:
        out.append(P.boat(d, w * 0.16, -h * 0.56, 0.8))
        out.append(P.duck(d, -w * 0.2, -h * 0.36, 0.9))
    return "".join(out)


def neighborhood(d):
    out = []

    def house(x, wall, roof_c, w, h, roof_h, kind):
        parts = []
        body = rect_pts(x - w / 2, -h, w, h)
        parts.append(shape(d, body, wall, INK, 4, 1.2, shade=darker(wall, 0.2), straight=True))
        if kind == "brick":
            parts.append(_bricks(d, body, darker(wall, 0.3)))
        elif kind == "sticks":
            for k in range(int(w / 12)):
                xx = x - w / 2 + 6 + k * 12
                parts.append(stroke(d, [(xx, -4), (xx + d.rng.uniform(-3, 3), -h + 4)], 2.6, darker(wall, 0.35), 1))
        else:
            parts.append(hatch(d, body, 7, 80, darker(wall, 0.3), 1.6, 0.6))
        roof = [(x - w / 2 - 16, -h), (x + w / 2 + 16, -h), (x, -h - roof_h)]
        parts.append(shape(d, roof, roof_c, INK, 4, 1.2, shade=darker(roof_c, 0.25), straight=True))
        if kind == "straw":
            parts.append(hatch(d, roof, 6, 70, darker(roof_c, 0.35), 1.6, 0.7))
        elif kind == "brick":
            parts.append(hatch(d, roof, 12, 0, darker(roof_c, 0.3), 1.6, 0.5))
        else:
            parts.append(hatch(d, roof, 10, -60, darker(roof_c, 0.35), 2.0, 0.6))
        parts.append(shape(d, rect_pts(x - 13, -46, 26, 46), C["wood_dark"], INK, 3, 0.6, shade=False,
                           straight=True))
        parts.append(_window(d, x + w / 2 - 32, -h + 22, 22, 22, lit=True))
        return "".join(parts)

    out.append(house(-150, "#ecd27e", "#d9b252", 110, 96, 70, "straw"))
    out.append(house(-10, "#b8875a", "#8c5e38", 120, 104, 76, "sticks"))
    # chimney of the brick house
    out.append(shape(d, rect_pts(150, -190, 22, 50), C["brick"], INK, 3, 0.4, shade=False, straight=True))
    out.append(P.smoke(d, 162, -200, 0.7))
    out.append(house(140, C["brick"], C["roof_dark"], 140, 118, 84, "brick"))
    out.append(P.fence(d, -224, -206, 0, 0.8))
    out.append(P.bush(d, 64, 2, 0.6, flowers=C["pink"]))
    out.append(P.bush(d, -84, 2, 0.5, flowers=C["gold"]))
    return "".join(out)


def witch_hut(d):
    out = []
    out.append(shape(d, rect_pts(40, -196, 26, 64), "#6e6370", INK, 3, 0.8, shade=False, straight=True))
    out.append(P.smoke(d, 54, -206, 0.8, "#c9e7a8"))
    body = [(-96, 0), (96, 0), (88, -110), (-92, -118)]
    out.append(shape(d, body, "#b49a7a", INK, 4.5, 1.6, shade="#8a7258", straight=True))
    out.append(hatch(d, body, 15, 95, "#7a634a", 2.0, 0.5))
    roof = [(-124, -106), (118, -98), (26, -200), (-6, -236), (-20, -204)]
    out.append(shape(d, roof, C["purple"], INK, 4.5, 2.0, shade=C["purple_dark"]))
    out.append(hatch(d, roof, 13, 10, C["purple_dark"], 1.8, 0.5))
    for px, py in ((-50, -140), (30, -150)):
        out.append(shape(d, rect_pts(px, py, 28, 22), "#a57fa9", INK, 2.2, 0.6, shade=False, straight=True))
    out.append(shape(d, [(-30, 0), (-30, -66), (-12, -80), (6, -66), (6, 0)], "#4b3a4f", INK, 3.5, 0.8, shade=False,
                     straight=True))
    out.append(circle(d, 50, -66, 18, "#c9e7a8", INK, 3, shade=False))
    out.append(stroke(d, [(50, -84), (50, -48)], 2, INK, 0.2))
    out.append(stroke(d, [(32, -66), (68, -66)], 2, INK, 0.2))
    out.append(P.cauldron(d, 124, 4, 0.7))
    out.append(P.mushroom(d, -112, 2, 0.8))
    out.append(P.mushroom(d, -138, 2, 0.55, C["purple"]))
    return "".join(out)


def marrowick(d, sign_text="THE MARROWICK", smoke=0.9, roof_sign=False):
    """The restaurant. With roof_sign its name board stands on the roof, leaving the front free for what the
    map lays over it (the hover label and the stamps), and the chimney moves to the left to make room."""
    out = []
    chimney_x = -130 if roof_sign else 96
    out.append(shape(d, rect_pts(chimney_x, -318, 34, 70), C["brick"], INK, 3.5, 0.6, shade=C["brick_dark"],
                     straight=True))
    if smoke:
        out.append(P.smoke(d, chimney_x + 17, -328, smoke))
    roof = [(-178, -212), (178, -212), (126, -300), (-126, -300)]
    out.append(_roof(d, roof, C["roof"]))
    for x in (-70, 70):
        out.append(shape(d, [(x - 30, -236), (x + 30, -236), (x + 30, -270), (x, -292), (x - 30, -270)],
                         C["plaster"], INK, 3, 0.6, shade=False, straight=True))
        out.append(_window(d, x - 14, -272, 28, 30, lit=True))
    body = rect_pts(-160, -212, 320, 212)
    out.append(shape(d, body, C["plaster"], INK, 5, 1.4, shade="#d8bf92", straight=True))
    beams = [((-160, -150), (160, -150)), ((-110, -212), (-110, -150)), ((110, -212), (110, -150)),
             ((-160, -212), (-110, -150)), ((160, -212), (110, -150))]
    for a, b in beams:
        out.append(stroke(d, [a, b], 6, C["wood_dark"], 0.6, curvy=False))
    for x in (-96, 40):
        out.append(_window(d, x, -206, 56, 46, lit=True, shutters=C["green"]))
    if roof_sign:
        for x in (-60, 104):
            out.append(stroke(d, [(x, -296), (x, -318)], 6, C["wood_dark"], 0.4, curvy=False))
        out.append(shape(d, rect_pts(-88, -352, 220, 40), C["wood_dark"], INK, 4, 0.6, shade=False, straight=True))
        out.append(lettering(sign_text, 22, -324, 21, C["gold"], spacing=0.5))
    else:
        out.append(shape(d, rect_pts(-150, -146, 300, 46), C["wood_dark"], INK, 4, 0.6, shade=False, straight=True))
        out.append(lettering(sign_text, 0, -113, 30, C["gold"], spacing=1.5))
    # awning and door
    aw = [(-150, -98), (150, -98), (166, -66), (-166, -66)]
    out.append(shape(d, aw, C["green"], INK, 3.5, 0.6, shade=C["green_dark"], straight=True))
    for i in range(9):
        cx = -166 + 332 * (i + 0.5) / 9
        out.append(shape(d, [(cx - 18, -66), (cx + 18, -66), (cx, -52)], C["green"], INK, 2.2, 0.3, shade=False))
    out.append(shape(d, [(-30, 0), (-30, -56), (0, -66), (30, -56), (30, 0)], C["red_dark"], INK, 3.5, 0.6,
                     shade=False, straight=True))
    out.append(dot(18, -28, 4, C["gold"]))
    for x in (-128, 62):
        out.append(_window(d, x, -52, 66, 44, lit=True))
    for x in (-48, 48):
        out.append(P.lamp_post(d, x, 0, 0.45))
    return "".join(out)


def bad_side(d, w=560):
    """Crooked tenements of the Bad Side of Town."""
    out = []

    def tenement(x, y0, bw, bh, wall, lean, roof_c):
        parts = []
        body = [(x - bw / 2, y0), (x + bw / 2, y0), (x + bw / 2 + lean, y0 - bh), (x - bw / 2 + lean, y0 - bh)]
        parts.append(shape(d, body, wall, INK, 4, 1.6, shade=darker(wall, 0.22), straight=True))
        parts.append(_bricks(d, body, darker(wall, 0.3)))
        roof = [(x - bw / 2 + lean - 10, y0 - bh), (x + bw / 2 + lean + 10, y0 - bh),
                (x + bw / 2 + lean - 6, y0 - bh - 26), (x - bw / 2 + lean + 8, y0 - bh - 22)]
        parts.append(shape(d, roof, roof_c, INK, 3.5, 1.2, shade=False, straight=True))
        cols = max(1, int(bw / 44))
        rows = max(1, int((bh - 50) / 56))
        for r in range(rows):
            for c in range(cols):
                wx = x - bw / 2 + 14 + c * (bw - 28) / cols + lean * (r + 1) / (rows + 1)
                wy = y0 - bh + 16 + r * 56
                parts.append(_window(d, wx, wy, 24, 32, lit=(r + c) % 3 == 0, board=(r * 3 + c) % 4 == 1))
        parts.append(shape(d, rect_pts(x - 12, y0 - 42, 24, 42), "#4b3a4f", INK, 3, 0.6, shade=False,
                           straight=True))
        return "".join(parts)

    out.append(tenement(-170, 0, 120, 200, "#9c8fa3", 8, "#5d5266"))
    out.append(tenement(-40, 0, 110, 250, "#b09a86", -10, "#6a5346"))
    out.append(tenement(90, 0, 130, 180, "#8f9a94", 12, "#56605a"))
    out.append(P.laundry(d, -104, 20, -150, 0.9))
    out.append(P.trash_can(d, 172, 0, 0.8))
    out.append(P.trash_can(d, 206, 0, 0.7, tipped=True))
    out.append(P.lamp_post(d, -244, 0, 0.8, lit=False, bent=True))
    return "".join(out)


BUILDERS = {
    "BadSide": bad_side, "Barn": barn, "CityHall": city_hall, "CulinaryInstitute": culinary,
    "GroceryStore": grocery, "Lake": lake, "Neighborhood": neighborhood, "WitchsHut": witch_hut,
    "Marrowick": marrowick,
}

NAMES = {
    "BadSide": "The Bad Side of Town", "Barn": "The Barn", "CityHall": "City Hall",
    "CulinaryInstitute": "Culinary Institute", "GroceryStore": "Grocery Store", "Lake": "The Lake",
    "Neighborhood": "The Neighbourhood", "WitchsHut": "The Witch’s Hut", "Marrowick": "The Marrowick",
}


def inside(pts, x, y):
    """Whether (x, y) lies inside the polygon."""
    hit = False
    n = len(pts)
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def ground_patch(d, pts, grass=None, rim=None):
    """A hand-painted plot of ground: grass on a darker rim, with tufts inside it."""
    grass = grass or C["grass"]
    rim = rim or C["grass_dark"]
    out = [shape(d, pts, grass, INK, 4, 1.5, shade=rim, light=C["grass_light"])]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    for _ in range(int((max(xs) - min(xs)) * (max(ys) - min(ys)) / 2500)):
        x = d.rng.uniform(min(xs) + 20, max(xs) - 20)
        y = d.rng.uniform(min(ys) + 20, max(ys) - 20)
        if inside(pts, x, y - 12) and inside(pts, x - 12, y) and inside(pts, x + 12, y):
            out.append(P.grass_tuft(d, x, y, 0.7))
    return "".join(out)
