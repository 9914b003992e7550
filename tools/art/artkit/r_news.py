"""The daily newspaper (page, paws, day pictures, side pictures) and the turn banner."""

from . import cast as CAST
from . import chars as CH
from . import places as PL
from . import props as P
from . import ui
from .common import canvas
from .recipes import figures, recipe
from .sketch import C, INK, SERIF, circle, darker, flat, grain, lettering, rect_pts, shape, stroke
from .svg import group

N = "assets/images/newsState/"
PAPER = "#f1ead8"
# The printed columns, in the paper's pixels: the side columns start below the headline band. The rules stand
# alike either side of the paper's middle, which is the day picture's (placed at 453 on the screen, 339 here,
# 1014 wide); the right one clears the article's field and the side picture, which end at 1406.
COLUMN_TOP = 340
LEFT_RULE = 275
RIGHT_RULE = 1416


@recipe(N + "newspaper.png")
def newspaper(entry):
    d = canvas(entry)
    w, h = entry["size"]
    pts = ui.torn_pts(d, 12, 12, w - 30, h - 32, 3)
    d.add(flat(d, [(x + 8, y + 10) for x, y in pts], "#1e110a", 0.5, opacity=0.3, straight=True))
    d.add(shape(d, pts, PAPER, INK, 4, 0.4, shade="#ddd2b8", straight=True))
    d.add(grain(d, 12, 12, w - 30, h - 32, 0.18))
    d.add(lettering("THE DAILY CRUMB", w / 2, 128, 104, INK, font=SERIF, spacing=4))
    d.add(stroke(d, [(60, 158), (w - 60, 158)], 4, INK, 0.8, curvy=False))
    d.add(lettering("ALL THE NEWS THAT’S FIT TO EAT  *  ONE PENNY", w / 2, 186, 24, INK, weight="normal"))
    d.add(stroke(d, [(60, 202), (w - 60, 202)], 2, INK, 0.8, curvy=False))
    # The page (placed at 114, 60) writes its headline right across the paper below the masthead and its
    # article 1060 px wide from x 346 of the paper; the side columns and their rules keep out of both.
    for x0, x1, rule in ((48, LEFT_RULE - 20, LEFT_RULE), (RIGHT_RULE + 20, w - 52, RIGHT_RULE)):
        for i in range(22):
            y = COLUMN_TOP + 14 + i * 27
            if i % 8 == 0:
                d.add(lettering("* * *", (x0 + x1) / 2, y + 6, 18, INK, weight="normal"))
                continue
            d.add(stroke(d, [(x0, y), (x0 + (x1 - x0) * d.rng.uniform(0.78, 1.0), y)], 5, "#8f8372", 0.8,
                         opacity=0.6))
        d.add(stroke(d, [(rule, COLUMN_TOP), (rule, h - 60)], 2, INK, 0.8, curvy=False))
    return d


@recipe(N + "wolfpaws.png")
def wolf_paws(entry):
    """The Vava's paws holding the paper at both sides."""
    d = canvas(entry)
    w, h = entry["size"]
    for side in (-1, 1):
        cx = 76 if side < 0 else w - 76
        group_parts = []
        # a rolled-up cuff: the arm itself is behind the paper
        sleeve = [(-30, 450), (20, 420), (60, 560), (-24, 640)]
        group_parts.append(shape(d, sleeve, C["white"], INK, 5, 1.5, shade=C["white_shade"]))
        palm = P.blob_pts(30, 560, 70, 80, 0.06, 20, 0.3)
        group_parts.append(shape(d, palm, C["fur"], INK, 5, 1.5, shade=C["fur_dark"]))
        for i, y in enumerate((500, 548, 596, 640)):
            finger = [(40, y - 18), (110, y - 14), (124, y), (110, y + 16), (40, y + 18)]
            group_parts.append(shape(d, finger, C["fur"], INK, 4.5, 0.8, shade=C["fur_dark"]))
            group_parts.append(shape(d, [(118, y - 6), (140, y), (118, y + 6)], "#f3ece0", INK, 2.5, 0.3, shade=False))
        t = f"translate({cx},0) scale({-side},1)" if side > 0 else f"translate({cx},0)"
        d.add(group("".join(group_parts), transform=t))
    return d


def _photo(d, w, h, sky, parts):
    """A day picture: a little scene in a thin black rule, like a printed photograph."""
    out = [ui.warm_sky(d, w, h, *sky)]
    out.extend(parts)
    out.append(grain(d, 0, 0, w, h, 0.2))
    tone = d.linear([(0, "#f1ead8", 0.12), (1, "#6b584f", 0.18)])
    out.append(f'<rect width="{w}" height="{h}" fill="url(#{tone})"/>')
    out.append(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" fill="none" stroke="{INK}" stroke-width="4"/>')
    return "".join(out)


def _ground(d, w, h, y, color=None):
    color = color or C["grass"]
    return shape(d, [(-20, y), (w + 20, y - 6), (w + 20, h + 20), (-20, h + 20)], color, INK, 3, 1.5,
                 shade=darker(color, 0.1), step=60)


def critic(d, x, y, s=1.0, expr="neutral"):
    """Vito Brasca, the famous food critic: a stately goat in a beret with a notebook."""
    out = []
    coat = [(-50, 0), (50, 0), (44, -120), (-44, -120)]
    out.append(shape(d, [(x + px * s, y + py * s) for px, py in coat], "#4a4f6a", INK, 4 * s, 1.0,
                     shade="#363a50", straight=True))
    out.append(shape(d, [(x - 16 * s, y - 120 * s), (x + 16 * s, y - 120 * s), (x, y - 70 * s)], C["red"], INK, 3 * s,
                     0.4, shade=False))
    head = P.blob_pts(x, y - 168 * s, 40 * s, 50 * s, 0.04, 20)
    out.append(shape(d, head, "#e9e0d0", INK, 4 * s, 0.8, shade="#c9bda8"))
    for sx in (-1, 1):
        out.append(shape(d, [(x + sx * 20 * s, y - 210 * s), (x + sx * 44 * s, y - 246 * s),
                             (x + sx * 34 * s, y - 204 * s)], "#c9bda8", INK, 3 * s, 0.4, shade=False))
        out.append(circle(d, x + sx * 16 * s, y - 176 * s, 7 * s, "#fffaf0", INK, 2 * s, shade=False))
        out.append(circle(d, x + sx * 16 * s, y - 176 * s, 3 * s, INK, None, 0, shade=False))
    out.append(shape(d, [(x - 8 * s, y - 130 * s), (x + 8 * s, y - 130 * s), (x, y - 96 * s)], "#e9e0d0", INK,
                     3 * s, 0.3, shade=False))
    out.append(shape(d, [(x - 46 * s, y - 206 * s), (x + 40 * s, y - 214 * s), (x + 48 * s, y - 200 * s),
                         (x - 40 * s, y - 190 * s)], "#2b2b33", INK, 3 * s, 0.6, shade=False))
    mouth = {"happy": [(-12, -146), (0, -140), (12, -146)], "sad": [(-12, -140), (0, -146), (12, -140)]}.get(
        expr, [(-10, -143), (10, -143)])
    out.append(stroke(d, [(x + px * s, y + py * s) for px, py in mouth], 3 * s, INK, 0.2))
    out.append(P.clipboard(d, x + 60 * s, y - 80 * s, 0.9 * s, 10))
    return "".join(out)


def _customers(d, x0, x1, y, s=1.0, mood="happy"):
    out = [P.crowd(d, x0, x1, y, s)]
    if mood == "sick":  # queasy green wafts over the diners' heads
        for i in range(4):
            cx = x0 + (x1 - x0) * (i + 0.5) / 4
            out.append(stroke(d, [(cx - 16 * s, y - 84 * s), (cx, y - 100 * s), (cx - 12 * s, y - 118 * s),
                                  (cx + 4 * s, y - 134 * s)], 5 * s, "#7fae45", 0.4, opacity=0.9))
    return "".join(out)


def dumpling(d, x, y, s=1.0, flip=False):
    """An escaped dumpling running off on two little legs."""
    f = -1 if flip else 1
    out = [stroke(d, [(x - 6 * s, y - 12 * s), (x - 12 * s, y)], 3 * s, INK, 0.2),
           stroke(d, [(x + 6 * s, y - 12 * s), (x + 14 * s, y - 2 * s)], 3 * s, INK, 0.2)]
    out.append(shape(d, [(x - 22 * s, y - 12 * s), (x - 14 * s, y - 32 * s), (x, y - 40 * s), (x + 14 * s, y - 32 * s),
                         (x + 22 * s, y - 12 * s)], "#f6efe0", INK, 2.4 * s, 0.4, shade="#e0d3bb"))
    for k in (-8, 0, 8):
        out.append(stroke(d, [(x + k * s, y - 38 * s), (x + k * 0.6 * s, y - 28 * s)], 1.6 * s, "#c9b99c", 0.1))
    out.append(P.motion_lines(d, x - f * 60 * s, y - 26 * s, 0.5 * s))
    return "".join(out)


# Each day picture: its sky, its ground (line and colour) and its figures. The figures stay inside the printed
# rule (4 px) on every side; what they stand on runs out under it.
DAYS = {
    "day01": (("#a9d6e5", "#f7e9c2"), (210, None), lambda d, w, h: [
        group(PL.marrowick(d, smoke=0), transform="translate(620,220) scale(0.62)"),
        critic(d, 260, 236, 0.85, "neutral"), P.camera(d, 420, 190, 1.1),
        P.sign(d, 860, 236, 250, 50, "VITO IS COMING", board=C["cream"])]),
    "day02a": (("#f0b27a", "#f8dca6"), (210, None), lambda d, w, h: [
        group(PL.marrowick(d, smoke=0), transform="translate(620,220) scale(0.62)"),
        P.smoke(d, 520, 140, 0.9, "#bdb6ad"), CH.pigs_trio(d, 190, 240, 0.62, "sly", poses=("point", "chin", "hold")),
        P.banana_peel(d, 400, 236, 1.2), P.rat(d, 860, 236, 1.2, True)]),
    "day02b": (("#a9d6e5", "#f7e9c2"), (210, C["wood_light"]), lambda d, w, h: [
        CH.vava_at(d, 420, 250, 0.4, pose="tray", expr="happy"),
        P.platter(d, 376, 166, 0.75, "roast"), _customers(d, 580, 960, 230, 0.8), P.heart(d, 700, 80, 1.4)]),
    "day03a": (("#8f7aa8", "#f3b98a"), (210, "#b9a48a"), lambda d, w, h: [
        CH.vava_at(d, 400, 250, 0.4, pose="shrug", expr="surprised"),
        # flying saucepans among the fish, as the first-hand accounts have it
        P.fish(d, 600, 120, 1.8), P.pan(d, 720, 170, 1.2, -24), P.motion_lines(d, 620, 190, 0.8, 3, -20),
        P.fish(d, 890, 96, 1.6), P.pan(d, 200, 90, 1.1, 30), P.splat(d, 180, 220, 1.2, "#9fb4c2")]),
    "day03b": (("#f0b27a", "#f8dca6"), (210, C["wood_light"]), lambda d, w, h: [
        # a new dish on the board every day, and the hottest little kitchen in the kingdom has a queue round it
        group(PL.marrowick(d, smoke=0.4), transform="translate(170,220) scale(0.55)"),
        CAST.menu_board(d, 390, 236, 1.0), CH.vava_at(d, 560, 250, 0.4, pose="hold", left_pose="up", expr="laugh"),
        P.cake(d, 580, 190, 0.8), P.star(d, 660, 60, 26), P.star(d, 470, 46, 22), P.star(d, 90, 40, 20),
        P.sign(d, 900, 170, 170, 40, "QUEUE HERE", board=C["cream"], size=20, ink_color=C["red_dark"]),
        _customers(d, 640, 990, 230, 0.7)]),
    "day04": (("#a9d6e5", "#f7e9c2"), (210, None), lambda d, w, h: [
        group(PL.marrowick(d, smoke=0), transform="translate(300,220) scale(0.6)"),
        P.camera(d, 640, 186, 1.25), P.camera(d, 820, 200, 1.0), critic(d, 940, 236, 0.7)]),
    "day05a": (("#8f7aa8", "#f3b98a"), (210, "#b9a48a"), lambda d, w, h: [
        CH.vava_at(d, 500, 250, 0.4, pose="up", left_pose="up", expr="surprised"),
        P.smoke(d, 260, 176, 1.1, "#6d6866"), P.pan(d, 260, 200, 1.4, 0, None), P.smoke(d, 760, 176, 1.0, "#6d6866"),
        P.soup_pot(d, 760, 230, 1.0, steam=False),
        *[dumpling(d, dx, 232, 0.9) for dx in (620, 680, 880)], dumpling(d, 340, 236, 0.9, flip=True)]),
    "day05b": (("#2f3553", "#6b5d85"), (210, "#5d7046"), lambda d, w, h: [
        P.moon(d, 820, 70, 44), group(PL.marrowick(d, smoke=0), transform="translate(300,220) scale(0.6)"),
        CH.vava_at(d, 620, 250, 0.39, pose="up", left_pose="up", expr="laugh"),
        _customers(d, 700, 990, 236, 0.6)]),
    "day06a": (("#c9c3a0", "#e8e0c0"), (210, C["wood_light"]), lambda d, w, h: [
        _customers(d, 60, 560, 230, 0.8, "sick"),
        P.newspaper_prop(d, 700, 120, 1.2, -8, "COMPLAINT"), P.newspaper_prop(d, 820, 160, 1.2, 10, "COMPLAINT"),
        P.newspaper_prop(d, 760, 210, 1.2, 2, "COMPLAINT")]),
    "day06b": (("#2f3553", "#6b5d85"), (230, "#5d7046"), lambda d, w, h: [
        P.moon(d, 520, 110, 70), CH.vava_at(d, 520, 186, 0.29, pose="up", left_pose="up", expr="laugh"),
        P.sparkle(d, 200, 60, 10), P.sparkle(d, 820, 90, 12), P.sparkle(d, 320, 150, 8)]),
    "day07a": (("#f0b27a", "#f8dca6"), (210, None), lambda d, w, h: [
        CH.pigs_trio(d, 300, 244, 0.62, "laugh", poses=("up", "up", "wave")),
        P.star(d, 180, 60, 26), P.star(d, 300, 40, 30), P.star(d, 420, 60, 26), critic(d, 720, 236, 0.85, "happy"),
        P.camera(d, 900, 200, 1.1)]),
    "day07b": (("#f7d77a", "#fbe9a8"), (210, C["wood_light"]), lambda d, w, h: [
        CH.vava_at(d, 440, 250, 0.4, pose="up", left_pose="hold", expr="laugh"),
        P.trophy(d, 468, 180, 0.9), critic(d, 720, 236, 0.85, "happy"), P.camera(d, 220, 200, 1.2)]),
}


def _day_recipe(name):
    def draw(entry):
        d = canvas(entry)
        w, h = entry["size"]
        sky, (ground_y, ground_color), figures = DAYS[name]
        d.add(_photo(d, w, h, sky, [_ground(d, w, h, ground_y, ground_color)] + figures(d, w, h)))
        return d
    return draw


def _day_figures(name):
    """The day picture's figures alone on a clear canvas: what the printed rule must not cut."""
    def draw(entry):
        d = canvas(entry)
        w, h = entry["size"]
        d.add("".join(DAYS[name][2](d, w, h)))
        return d
    return draw


for _n in DAYS:
    recipe(f"{N}{_n}.png")(_day_recipe(_n))
    figures(f"{N}{_n}.png")(_day_figures(_n))


@recipe(N + "sideA.png")
def side_a(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(shape(d, rect_pts(4, 4, w - 8, h - 8), "#f6efdc", INK, 3, 0.4, shade=False, straight=True))
    d.add(P.brick_pile(d, 90, 140, 1.6))
    d.add(lettering("BRICK & MORTAR CO.", 330, 64, 30, INK))
    d.add(lettering("Houses that stand up", 330, 104, 24, INK, weight="normal", style="italic"))
    d.add(lettering("to any huffing!", 330, 134, 24, INK, weight="normal", style="italic"))
    return d


@recipe(N + "sideB.png")
def side_b(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(shape(d, rect_pts(4, 4, w - 8, h - 8), "#f6efdc", INK, 3, 0.4, shade=False, straight=True))
    d.add(lettering("WEATHER", 110, 52, 28, INK))
    d.add(P.sun(d, 110, 116, 30))
    d.add(stroke(d, [(220, 20), (220, h - 20)], 2, INK, 0.5, curvy=False))
    d.add(lettering("DINE AT", 370, 58, 26, INK, weight="normal"))
    d.add(lettering("THE MARROWICK", 368, 98, 28, C["red_dark"]))
    d.add(lettering("open every night", 370, 136, 22, INK, weight="normal", style="italic"))
    return d


# ---------------------------------------------------------------- the turn banner

@recipe("assets/images/hud/banner.png")
def banner(entry):
    # The pause menu and the turn banner rest this picture at y 310 and write on it; the pause menu's texts
    # fill rows 65 to 383 of it. The stitching runs outside those rows and the stars sit in the border beyond
    # the stitching, so no text crosses either.
    d = canvas(entry)
    w, h = entry["size"]
    top, bottom = 8, h - 18
    seam, studs = 48, 29
    pts = [(-30, top + 20)] + [(x, top + 10 * ((x // 240) % 2)) for x in range(0, w + 1, 240)] + [(w + 30, top + 20),
                                                                                                  (w + 30, bottom)] + \
        [(x, bottom - 10 * ((x // 240) % 2)) for x in range(w, -1, -240)] + [(-30, bottom)]
    d.add(flat(d, [(x + 8, y + 14) for x, y in pts], "#1e110a", 1.0, opacity=0.35))
    d.add(shape(d, pts, "#4a2c20", INK, 6, 1.5, shade="#3a2118", step=60))
    for y in (top + seam, bottom - seam):
        d.add(stroke(d, [(0, y), (w, y)], 4, C["gold_dark"], 2.0, opacity=0.9, dash="26,14"))
    for x in range(60, w, 300):
        d.add(P.star(d, x, top + studs, 10, C["gold"], INK, 2))
        d.add(P.star(d, x + 150, bottom - studs, 10, C["gold"], INK, 2))
    d.add(grain(d, 0, top, w, bottom - top, 0.12))
    return d


@recipe("assets/images/hud/vava.png")
def banner_vava(entry):
    d = canvas(entry)
    d.add(CH.vava_at(d, 340, 604, 1.04, pose="wave", left_pose="hip", expr="laugh"))
    return d


@recipe("assets/images/hud/pigs.png")
def banner_pigs(entry):
    d = canvas(entry)
    d.add(CH.pigs_trio(d, 350, 610, 1.55, "laugh", poses=("wave", "up", "hip"), spread=130))
    return d
