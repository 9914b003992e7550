"""Title screen, credits page, player selection and the introduction."""

import math

from . import chars as CH
from . import places as PL
from . import props as P
from . import ui
from .common import button_sheet, canvas, drawing
from .recipes import recipe
from .sketch import (C, INK, circle, darker, flat, grain, lettering, rect_pts, round_rect_pts, shape, stroke,
                     transform_pts)
from .svg import group

T = "assets/images/titleState/"
S = "assets/images/psState/"
I = "assets/images/introState/"


# ---------------------------------------------------------------- title

@recipe(T + "title_bg.png")
def title_bg(entry):
    d = canvas(entry)
    w, h = 1920, 1080
    d.add(ui.warm_sky(d, w, h, "#f0b27a", "#f8dca6"))
    d.add(P.sun(d, 1560, 230, 90))
    for x, y, s in ((300, 170, 1.3), (820, 120, 1.0), (1250, 90, 0.9), (1800, 380, 0.8)):
        d.add(P.cloud(d, x, y, s))
    d.add(ui.hills(d, w, 640, "#b7c27a", 60, 3, 0.6))
    d.add(ui.hills(d, w, 760, C["grass"], 50, 4, 2.0))
    # the village on the far hill
    for x, s in ((180, 0.45), (330, 0.38), (1180, 0.4)):
        d.add(group(PL.neighborhood(d), transform=f"translate({x},{690}) scale({s})"))
    # the restaurant on the right, its chef in front
    d.add(group(PL.marrowick(d), transform="translate(1600,720) scale(1.05)"))
    d.add(CH.vava_at(d, 1390, 830, 0.95, pose="wave", left_pose="hip", expr="happy"))
    d.add(ui.hills(d, w, 900, "#93b454", 30, 5, 1.0))
    for x, y, s, k in ((90, 900, 1.4, "round"), (1840, 930, 1.2, "pine"), (560, 880, 0.9, "round")):
        d.add(P.tree(d, x, y, s, k))
    d.add(grain(d, 0, 0, w, h, 0.14, density=0.7))
    return d


@recipe(T + "title_logo.png")
def title_logo(entry):
    d = canvas(entry)
    w = 745
    # signboard
    board = [(40, 120), (372, 70), (705, 120), (725, 300), (372, 350), (20, 300)]
    d.add(flat(d, [(x + 10, y + 14) for x, y in board], "#2a160c", 1.0, opacity=0.3))
    d.add(shape(d, board, C["wood"], INK, 6, 1.6, shade=C["wood_dark"], light=C["wood_light"], straight=True))
    inner = [(70, 138), (372, 94), (675, 138), (692, 286), (372, 328), (52, 286)]
    d.add(shape(d, inner, "#7a4a2b", INK, 3, 1.0, shade=False, straight=True))
    d.add(lettering("MARROWICK", w / 2 + 4, 258, 100, "#2a160c", spacing=1))
    d.add(lettering("MARROWICK", w / 2, 252, 100, C["cream"], outline=C["red_dark"], outline_w=14, spacing=1))
    d.add(ui.ribbon(d, w / 2, 120, 240, 58, C["red"], "THE", 40))
    # toque on the corner and crossed cutlery
    d.add(group(CH.toque(d, 0, 0, 1.0), transform="translate(96,112) rotate(-18) scale(0.95)"))
    d.add(P.whisk(d, 660, 96, 1.2, 25))
    d.add(P.spoon(d, 690, 104, 1.2, 35))
    d.add(ui.ribbon(d, w / 2, 384, 470, 56, C["teal"], "PIGS  VERSUS  THE  BIG  BAD  VAVA", 26))
    return d


@recipe(T + "title_top.png")
def title_top(entry):
    d = canvas(entry)
    d.add(ui.bunting(d, -20, 600, 10, 60, 9))
    d.add(ui.bunting(d, 1320, 1940, 10, 60, 9))
    # leafy corners
    for cx, cy, flip in ((0, 0, 1), (1920, 0, -1)):
        for i in range(9):
            a = math.radians(10 + i * 9)
            lx = cx + flip * math.cos(a) * (90 + (i % 3) * 50)
            ly = cy + math.sin(a) * (90 + (i % 3) * 50)
            leaf = transform_pts([(-36, 0), (0, -16), (36, 0), (0, 16)], lx, ly, 1.4, flip * (20 + i * 17))
            d.add(shape(d, leaf, [C["green"], C["grass_dark"], "#8fb45a"][i % 3], INK, 3, 1.0, shade=False))
    # frame line all around
    d.add(stroke(d, [(14, 14), (1906, 14), (1906, 1066), (14, 1066), (14, 14)], 8, C["wood_dark"], 1.5, curvy=False))
    d.add(stroke(d, [(26, 26), (1894, 26), (1894, 1054), (26, 1054), (26, 26)], 3, C["wood_light"], 1.5, curvy=False,
                 opacity=0.8))
    return d


@recipe(T + "title_board.png")
def title_board(entry):
    d = canvas(entry)
    w, h = entry["size"]
    for x in (180, w - 180):  # hooks, not ropes: nothing above the board would hold them
        d.add(circle(d, x, 16, 9, "none", "#c9a66b", 5, amp=0.3))
        d.add(stroke(d, [(x, 25), (x, 40)], 8, "#c9a66b", 0.6))
    d.add(ui.planks(d, 20, 24, w - 40, h - 10, C["wood"], n=6))
    d.add(shape(d, round_rect_pts(60, 44, w - 120, 70, 20), "#2e3a33", INK, 4, 0.8, shade=False))
    d.add(lettering("~ TODAY’S MENU ~", w / 2, 94, 42, C["cream"], spacing=2))
    return d


def _button(entry, text, color=None, size=None):
    return button_sheet(entry, ui.plank_face(text, color, size))


@recipe(T + "title_play_btn.png")
def title_play(entry):
    return _button(entry, "PLAY", C["red"], 72)


@recipe(T + "title_options_btn.png")
def title_options(entry):
    return _button(entry, "OPTIONS", C["teal"], 52)


@recipe(T + "title_exit_btn.png")
def title_exit(entry):
    return _button(entry, "EXIT", C["wood_dark"], 54)


@recipe(T + "credits_btn.png")
def credits_btn(entry):
    def face(d, x, y, w, h, look):
        c = C["gold"] if look == "normal" else ("#ffe27a" if look == "highlight" else C["gold_dark"])
        out = [circle(d, x + w / 2, y + h / 2, min(w, h) / 2 - 5, c, INK, 4, shade=darker(c, 0.2), amp=0.5)]
        out.append(P.star(d, x + w / 2, y + h / 2 + 1, 20, C["cream"], INK, 2.5))
        return "".join(out)
    return button_sheet(entry, face)


@recipe(T + "pigsA.png")
def pigs_a(entry):
    d = canvas(entry)
    d.add(flat(d, P.blob_pts(360, 690, 330, 40, 0.05, 20), C["grass_dark"], 1.0, opacity=0.6))
    d.add(CH.pig_at(d, 230, 700, 2.6, 0, pose="hip", left_pose="wave", expr="sly"))
    d.add(CH.pig_at(d, 500, 700, 2.25, 2, pose="point", left_pose="down", expr="happy", look=0.5))
    return d


@recipe(T + "pigsB.png")
def pigs_b(entry):
    d = canvas(entry)
    d.add(CH.pig_at(d, 190, 432, 1.75, 1, flip=True, pose="wave", left_pose="hip", expr="laugh"))
    return d


# What the game is made with, under whose licence: the faces it ships (see assets/audio/outputs.txt for
# what each game font really is), the libraries it links and the tools that make its pictures and sounds.
CREDIT_FACES = [
    ("Dosis", "The Dosis Project Authors – SIL Open Font Licence 1.1"),
    ("Archivo Black", "The Archivo Black Project Authors – SIL Open Font Licence 1.1"),
    ("TeX Gyre Termes and Bonum", "B. Jackowski and J. M. Nowacki (GUST) – GUST Font Licence"),
    ("Averia and Averia Serif", "Dan Sayers – SIL Open Font Licence 1.1"),
    ("DejaVu Sans", "The DejaVu fonts team – Bitstream Vera Fonts Licence"),
    ("Spleen", "Frederic Cambus – BSD 2-Clause Licence"),
    ("FreeSerif, in the pictures", "GNU FreeFont – GPL 3 with the font exception"),
]
CREDIT_LIBRARIES = [
    ("SDL2", "zlib Licence"), ("Mesa (OpenGL ES, EGL)", "MIT Licence"), ("cairo", "LGPL 2.1 or MPL 1.1"),
    ("FreeType", "FreeType Licence"), ("stb_image, stb_vorbis", "public domain or MIT Licence"),
    ("PCRE2", "BSD 3-Clause Licence"), ("nlohmann/json", "MIT Licence"), ("pugixml", "MIT Licence"),
    ("zlib", "zlib Licence"), ("and what they load", "each named in NOTICES.md"),
]
CREDIT_TOOLS = [
    "Pictures drawn as SVG by Python and rendered with librsvg (LGPL 2.1) and ImageMagick (ImageMagick Licence)",
    "Music and sounds synthesised by Python and encoded with vorbis-tools (GPL 2)",
]


@recipe(T + "credits.png")
def credits_page(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(ui.parchment(d, 20, 20, w - 40, h - 40))
    d.add(lettering("CREDITS", w / 2, 112, 76, C["red_dark"], spacing=6))
    d.add(stroke(d, [(w / 2 - 260, 134), (w / 2 + 260, 134)], 4, INK, 1.5))
    d.add(lettering("Story, pictures, music, sounds and code by the Marrowick team", w / 2, 172, 28, INK,
                    weight="normal", style="italic"))
    d.add(lettering("Every library and its licence: NOTICES.md in the game’s folder, with the Debian copyright "
                    "files it names in the licences folder", w / 2, 204, 21, INK, weight="normal"))
    left, right = 110, 900
    d.add(lettering("TYPEFACES", left, 254, 32, C["wood_dark"], anchor="start", spacing=2))
    d.add(lettering("LIBRARIES", right, 254, 32, C["wood_dark"], anchor="start", spacing=2))
    for i, (name, who) in enumerate(CREDIT_FACES):
        y = 298 + i * 64
        d.add(lettering(name, left, y, 26, INK, anchor="start"))
        d.add(lettering(who, left + 18, y + 26, 21, INK, weight="normal", anchor="start"))
    for i, (name, lic) in enumerate(CREDIT_LIBRARIES):
        y = 298 + i * 41
        d.add(lettering(name, right, y, 25, INK, anchor="start"))
        d.add(lettering(lic, right + 300, y, 23, INK, weight="normal", anchor="start"))
    d.add(stroke(d, [(left, 738), (w - left, 738)], 2, INK, 1.0, opacity=0.6))
    d.add(lettering("TOOLS", w / 2, 782, 30, C["wood_dark"], spacing=2))
    for i, line in enumerate(CREDIT_TOOLS):
        d.add(lettering(line, w / 2, 818 + i * 32, 22, INK, weight="normal"))
    d.add(lettering("Thank you for playing!", w / 2, 902, 36, C["red_dark"], style="italic"))
    d.add(CH.vava_head_at(d, 150, 860, 0.36, "happy"))
    d.add(CH.pig_head_at(d, w - 150, 860, 0.7, 0, "happy"))
    return d


# ---------------------------------------------------------------- player selection

@recipe(S + "select_bg.jpg")
def select_bg(entry):
    d = canvas(entry)
    w, h = 1920, 1080
    d.add(f'<rect width="{w}" height="{h}" fill="{C["wood"]}"/>')
    d.add(ui.planks(d, -30, -30, w + 60, h + 60, C["wood"], n=9, radius=0, vertical=True, nails=False))
    lamp = d.radial([(0, "#fff1c4", 0.55), (1, "#3b2416", 0.0)], 0.5, 0.4, 0.6)
    d.add(f'<rect width="{w}" height="{h}" fill="url(#{lamp})"/>')
    d.add(P.soup_pot(d, 1800, 1000, 1.2, C["red"]))
    d.add(P.rolling_pin(d, 110, 980, 1.6, 30))
    d.add(P.whisk(d, 1830, 220, 1.6, -40))
    d.add(P.apple(d, 90, 160, 1.8))
    vid = d.radial([(0.6, "#000000", 0), (1.0, "#1e110a", 0.55)], 0.5, 0.5, 0.75)
    d.add(f'<rect width="{w}" height="{h}" fill="url(#{vid})"/>')
    return d


def _book(d, heading):
    out = [flat(d, rect_pts(150, 80, 1640, 950), "#1e110a", 1.0, opacity=0.35, straight=True)]
    cover = round_rect_pts(110, 40, 1700, 980, 30)
    out.append(shape(d, cover, "#7a3b2b", INK, 6, 1.2, shade="#5a2a1e", straight=True))
    for x0 in (140, 960):
        page = ui.torn_pts(d, x0, 64, 820, 930, 2.0)
        out.append(shape(d, page, C["paper"], INK, 3.5, 0.4, shade="#e5cfa0", straight=True))
    out.append(stroke(d, [(960, 64), (960, 994)], 6, "#b8975f", 0.6, opacity=0.8))
    out.append(grain(d, 140, 64, 1640, 930, 0.14))
    for y in range(200, 980, 56):
        out.append(stroke(d, [(180, y), (920, y)], 1.5, "#b7c7d6", 1.0, opacity=0.55))
    out.append(lettering(heading, 545, 170, 70, C["red_dark"], style="italic", spacing=1))
    return "".join(out)


@recipe(S + "s_page_player.png")
def page_player(entry):
    d = canvas(entry)
    d.add(_book(d, "How many players?"))
    d.add(lettering("Pick one, then", 545, 300, 44, INK, weight="normal", style="italic"))
    d.add(lettering("pick your side!", 545, 356, 44, INK, weight="normal", style="italic"))
    d.add(CH.vava_at(d, 400, 900, 0.95, pose="point", left_pose="hip", expr="sly", look=1.0))
    d.add(CH.pig_at(d, 700, 900, 1.15, 2, pose="fist", left_pose="hip", expr="angry", flip=True))
    d.add(P.heart(d, 560, 470, 1.2))
    return d


@recipe(S + "s_page_vava.png")
def page_vava(entry):
    d = canvas(entry)
    d.add(_book(d, "Choose your side"))
    # In the gap between the two pictures: the Vava's, tilted, reaches past the spine.
    d.add(lettering("VS", 992, 650, 100, C["red"], outline=C["cream"], outline_w=14, rot=-8))
    d.add(lettering("VS", 992, 650, 100, C["red"], rot=-8))
    return d


@recipe(S + "s_player0.png")
def clipping(entry):
    d = canvas(entry)
    w, h = entry["size"]
    pts = ui.torn_pts(d, 10, 10, w - 20, h - 20, 5)
    d.add(shape(d, pts, "#efe6cf", INK, 3, 0.4, shade="#d7c9a6", straight=True))
    d.add(lettering("WOLF OPENS RESTAURANT!", w / 2, 62, 27, INK))
    for y in (88, 104, 120):
        d.add(stroke(d, [(40, y), (w - 40, y)], 3, "#9b8f7b", 1.0, opacity=0.7))
    return d


@recipe(S + "clip.png")
def paper_clip(entry):
    d = canvas(entry)
    path = "M30,140 L30,30 Q30,10 45,10 Q60,10 60,30 L60,120 Q60,136 47,136 Q36,136 36,120 L36,44"
    d.add(f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>')
    d.add(f'<path d="{path}" fill="none" stroke="#c9c6c0" stroke-width="5" stroke-linecap="round"/>')
    return d


def _player_card(d, x, y, w, h, title, sub, heads):
    out = [ui.photo_frame(d, x, y, w, h)]
    out.append(lettering(title, x + w / 2, y + 84, 58, C["red_dark"]))
    out.append(lettering(sub, x + w / 2, y + h - 30, 32, INK, weight="normal", style="italic"))
    out.append(heads)
    return "".join(out)


@recipe(S + "s_player1.png")
def player_one(entry):
    d = canvas(entry)
    heads = CH.vava_head_at(d, 150, 170, 0.26, "happy") + lettering("vs", 250, 190, 40, INK) + \
        P.computer(d, 350, 220, 1.0)
    d.add(_player_card(d, 4, 4, 476, 270, "1 PLAYER", "against the computer", heads))
    return d


@recipe(S + "s_player2.png")
def player_two(entry):
    d = canvas(entry)
    heads = CH.vava_head_at(d, 190, 210, 0.28, "happy") + lettering("vs", 285, 230, 40, INK) + \
        CH.pig_head_at(d, 380, 218, 0.62, 0, "happy")
    d.add(_player_card(d, 40, 40, 484, 290, "2 PLAYERS", "take turns at one table", heads))
    return d


@recipe(S + "s_player1_marker.png")
def marker_one(entry):
    d = canvas(entry)
    d.add(P.wobble_ring(d, 250, 150, 212, 122, C["red"], 9))
    return d


@recipe(S + "s_player2_marker.png")
def marker_two(entry):
    d = canvas(entry)
    d.add(P.wobble_ring(d, 235, 180, 204, 138, C["red"], 9))
    return d


def _side_card(d, who, hover):
    w, h = d.w, d.h
    out = [ui.photo_frame(d, 8, 8, w - 24, h - 24, "THE VAVA" if who == "vava" else "THE PIGS")]
    out.append(shape(d, rect_pts(34, 34, w - 76, h - 150), "#f3d9a4" if who == "vava" else "#cfe0e8", INK, 3, 0.5,
                     shade=False, straight=True))
    if who == "vava":
        out.append(CH.vava_at(d, w / 2 - 10, h - 112, 0.82, pose="tray" if hover else "hip", left_pose="wave"
                              if hover else "down", expr="happy" if hover else "sly"))
    else:
        out.append(CH.pigs_trio(d, w / 2 - 8, h - 120, 1.25, "happy" if hover else "sly",
                                poses=("wave", "up", "hip") if hover else ("hip", "down", "fist"), spread=130))
    art = "".join(out)
    return ui.lit(d, art, 7, 0.12) if hover else art


for _who in ("vava", "pigs"):
    recipe(f"{S}s_{_who}00.png")(drawing(_side_card, _who, False))
    recipe(f"{S}s_{_who}01.png")(drawing(_side_card, _who, True))


# ---------------------------------------------------------------- introduction

@recipe(I + "intro1.jpg")
def intro_one(entry):
    """The Vava huffs and puffs at a brick house that does not fall: his demolition days end."""
    d = canvas(entry)
    w, h = 1920, 1080
    d.add(ui.warm_sky(d, w, h, "#e9a877", "#f6d6a2"))
    d.add(P.cloud(d, 400, 160, 1.4))
    d.add(P.cloud(d, 1500, 120, 1.1))
    d.add(ui.hills(d, w, 700, C["grass"], 40, 3))
    # straw and sticks lie scattered: those houses fell
    for x, y, a in ((300, 760, 20), (360, 790, -10), (420, 770, 40), (250, 800, 70)):
        d.add(stroke(d, transform_pts([(0, 0), (90, 0)], x, y, 1, a), 8, C["field"], 1.0))
    for x, y, a in ((560, 800, -20), (620, 780, 15), (520, 820, 55)):
        d.add(stroke(d, transform_pts([(0, 0), (110, 0)], x, y, 1, a), 10, C["wood"], 1.0))
    d.add(group(PL.neighborhood(d), transform="translate(1380,820) scale(1.7)"))
    # all three brothers lean out of a wide window of the brick house that held
    d.add(shape(d, rect_pts(1562, 668, 174, 74), "#4a2f24", C["cream"], 6, 0.4, shade=False, straight=True))
    d.add(CH.pig_head_at(d, 1602, 706, 0.42, 0, "laugh"))
    d.add(CH.pig_head_at(d, 1698, 706, 0.42, 2, "sly"))
    d.add(CH.pig_head_at(d, 1650, 698, 0.44, 1, "happy"))
    for x, y, a in ((1100, 600, 30), (1160, 520, -20), (1230, 640, 60)):
        d.add(stroke(d, transform_pts([(0, 0), (60, 0)], x, y, 1, a), 7, C["field"], 1.0))
    d.add(CH.vava_at(d, 860, 830, 1.25, pose="fist", left_pose="hip", expr="angry", apron=False, hat=False))
    # his huff
    for i in range(4):
        d.add(stroke(d, [(990, 420 + i * 30), (1100, 410 + i * 34), (1180, 430 + i * 30)], 8, "#ffffff", 2.0,
                     opacity=0.8))
    d.add(P.sign(d, 160, 850, 300, 90, "DEMOLITION", board=C["mustard"], size=38))
    d.add(shape(d, transform_pts(rect_pts(90, 700, 160, 50), rot=-12, ox=170, oy=725), C["red"], INK, 3, 0.5,
                shade=False, straight=True))
    d.add(lettering("CLOSED", 170, 740, 40, C["cream"], rot=-12))
    d.add(ui.text_band(d, w, 826, 260))
    d.add(grain(d, 0, 0, w, h, 0.14))
    return d


@recipe(I + "intro2.jpg")
def intro_two(entry):
    """The pigs plot against the new restaurant by candlelight."""
    d = canvas(entry)
    w, h = 1920, 1080
    d.add(f'<rect width="{w}" height="{h}" fill="#5a3a2c"/>')
    d.add(ui.planks(d, -30, -30, w + 60, 900, "#6e4a36", n=8, radius=0, vertical=True, nails=False))
    d.add(ui.photo_frame(d, 1320, 120, 360, 260))
    d.add(shape(d, rect_pts(1340, 140, 320, 180), "#f3d9a4", INK, 3, 0.5, shade=False, straight=True))
    d.add(group(PL.marrowick(d), transform="translate(1500,318) scale(0.45)"))
    d.add(P.wobble_ring(d, 1500, 230, 170, 110, C["red"], 8))
    glow = d.radial([(0, "#ffd98a", 0.7), (1, "#ffd98a", 0)], 0.5, 0.5, 0.5)
    d.add(f'<circle cx="960" cy="560" r="700" fill="url(#{glow})"/>')
    d.add(CH.pigs_trio(d, 960, 760, 1.9, exprs=("sly", "sly", "angry"), poses=("point", "chin", "fist"), spread=280))
    table = [(300, 740), (1620, 740), (1700, 860), (220, 860)]
    d.add(shape(d, table, C["wood"], INK, 5, 1.0, shade=C["wood_dark"], straight=True))
    d.add(P.scroll(d, 820, 800, 2.0))
    d.add(P.newspaper_prop(d, 1180, 790, 1.8, 8, "MARROWICK"))
    d.add(shape(d, rect_pts(480, 700, 26, 70), C["cream"], INK, 3, 0.5, shade=False, straight=True))
    d.add(shape(d, [(493, 650), (508, 690), (493, 700), (478, 690)], C["gold"], INK, 2, 0.3, shade=False))
    d.add(ui.text_band(d, w, 826, 260))
    d.add(grain(d, 0, 0, w, h, 0.14))
    return d


@recipe(I + "intro3.jpg")
def intro_three(entry):
    """Grand opening: the village turns out, the Vava cuts the ribbon, the pigs watch from a bush."""
    d = canvas(entry)
    w, h = 1920, 1080
    d.add(ui.warm_sky(d, w, h, "#9fd0e0", "#f9e6b8"))
    d.add(P.sun(d, 300, 180, 80))
    d.add(P.cloud(d, 1400, 140, 1.2))
    d.add(ui.hills(d, w, 720, C["grass"], 30, 2))
    d.add(group(PL.marrowick(d), transform="translate(960,780) scale(1.9)"))
    d.add(ui.bunting(d, 640, 1280, 250, 50, 12))
    d.add(stroke(d, [(560, 700), (1360, 700)], 10, C["red"], 1.0))
    d.add(P.heart(d, 960, 690, 1.6))
    # the Vava at the ribbon's end, clear of the inn's name board
    d.add(CH.vava_at(d, 470, 840, 1.0, pose="up", left_pose="hip", expr="laugh", flip=True))
    for i, (x, c) in enumerate(((160, C["red"]), (220, C["gold"]), (1640, C["teal"]), (1700, C["pink"]))):
        d.add(stroke(d, [(x, 820), (x + 10, 520)], 2, INK, 1.0))
        d.add(circle(d, x + 10, 490, 38, c, INK, 3, shade=darker(c, 0.2), light="#ffffff"))
    for i, x in enumerate((1520, 1600, 1680)):
        d.add(CH.pig_head_at(d, x, 690, 0.9, i, "sly"))
    d.add(P.bush(d, 1600, 860, 4.0, C["green"], flowers=C["pink"]))
    # the crowd stands above the text band, either side of the Vava and clear of the pigs' bush
    d.add(P.crowd(d, 40, 330, 786, 0.95))
    d.add(P.crowd(d, 640, 1450, 786, 0.95))
    d.add(ui.text_band(d, w, 826, 260))
    d.add(grain(d, 0, 0, w, h, 0.14))
    return d
