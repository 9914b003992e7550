"""Settings overlay, the ending screen's background and the ending pictures."""

import os
import re

from . import chars as CH
from . import places as PL
from . import props as P
from . import ui
from .common import button_sheet, canvas
from .recipes import recipe
from .sketch import C, INK, circle, darker, grain, lettering, rect_pts, shape, stroke
from .svg import group

ST = "assets/images/settingsState/"


@recipe(ST + "settingsBg.png")
def settings_bg(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(ui.planks(d, 6, 6, w - 12, h - 12, C["wood"], n=10, vertical=True))
    d.add(ui.parchment(d, 46, 110, w - 92, h - 170, shadow=False))
    d.add(ui.ribbon(d, w / 2, 78, 420, 76, C["red"], "SETTINGS", 44))
    for y in (376, 456, 612, 692):
        d.add(stroke(d, [(150, y), (w - 150, y)], 2, "#c9ad7c", 1.0, opacity=0.8))
    d.add(P.whisk(d, 110, h - 110, 1.3, -30))
    d.add(P.spoon(d, w - 110, h - 110, 1.3, 30))
    return d


@recipe(ST + "cancelBtn.png")
def cancel_btn(entry):
    def face(d, x, y, w, h, look):
        c = {"normal": C["red"], "highlight": "#e8705c", "pressed": C["red_dark"]}[look]
        cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 6
        out = [circle(d, cx, cy, r, c, INK, 4, shade=darker(c, 0.25), amp=0.5)]
        for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
            k = r * 0.42
            out.append(stroke(d, [(cx + a[0] * k, cy + a[1] * k), (cx + b[0] * k, cy + b[1] * k)], 9, C["cream"], 0.4))
        if look == "highlight":
            out.append(circle(d, cx, cy, r - 5, "none", "#ffe27a", 3, shade=False, amp=0.3))
        return "".join(out)
    return button_sheet(entry, face)


@recipe(ST + "confirmBtn.png")
def confirm_btn(entry):
    """A green plank; the game writes "Confirm" over it."""
    return button_sheet(entry, ui.plank_face("", C["green"]))


@recipe(ST + "slider.png")
def slider_bar(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="6" fill="#5a3520" stroke="{INK}" '
          f'stroke-width="2"/>')
    d.add(f'<rect x="5" y="5" width="{w - 10}" height="3" rx="1.5" fill="#8a5a3a"/>')
    return d


@recipe(ST + "b_slider.png")
def slider_knob(entry):
    d = canvas(entry)
    w, h = entry["size"]
    d.add(f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="8" fill="{C["gold"]}" stroke="{INK}" '
          f'stroke-width="3"/>')
    for x in (10, 14, 18):
        d.add(f'<path d="M{x},9 V{h - 9}" stroke="{C["gold_dark"]}" stroke-width="1.6"/>')
    return d


# Where the arrow's triangle is centred, from the picture's top: the arrows stand 5 px lower than their slider
# bar's picture and are as tall as a label, so the triangle's middle meets the middle of the bar.
ARROW_MIDDLE = 21


@recipe(ST + "b_arrow.png")
def slider_arrow(entry):
    """A white triangle, so that the game's grey tint shows at the end of a range, in a rim as dark as the
    slider's bar, so that it stands out on the cream paper; it points back (left)."""
    d = canvas(entry)
    w, h = entry["size"]
    m, half = ARROW_MIDDLE, 12
    d.add(f'<path d="M4,{m} L{w - 4},{m - half} L{w - 4},{m + half} Z" fill="#ffffff" stroke="#5a3520" '
          f'stroke-width="3.5" stroke-linejoin="round"/>')
    return d


# ---------------------------------------------------------------- ending

@recipe("assets/images/endState/end_bg.png")
def end_bg(entry):
    d = canvas(entry)
    w, h = 1920, 1080
    d.add(ui.warm_sky(d, w, h, "#e48f6a", "#f7d49a"))
    d.add(P.sun(d, 960, 640, 150))
    d.add(ui.hills(d, w, 700, "#9fae62", 40, 3))
    for x, s in ((180, 0.5), (420, 0.45), (1500, 0.5)):
        d.add(group(PL.neighborhood(d), transform=f"translate({x},720) scale({s})"))
    d.add(group(PL.marrowick(d), transform="translate(1760,740) scale(0.6)"))
    d.add(ui.hills(d, w, 800, C["grass"], 30, 4))
    # curtains at both sides: the tale is told
    for side in (-1, 1):
        x0 = 0 if side < 0 else w
        pts = [(x0, -10), (x0 - side * 260, -10), (x0 - side * 200, 400), (x0 - side * 120, 880), (x0, 900)]
        d.add(shape(d, pts, C["red"], INK, 5, 2.0, shade=C["red_dark"], light="#e8705c"))
        for k in (60, 130, 190):
            d.add(stroke(d, [(x0 - side * k, 0), (x0 - side * (k * 0.7), 860)], 3, C["red_dark"], 2.0, opacity=0.7))
    d.add(ui.bunting(d, 200, 1720, -10, 50, 16))
    d.add(ui.text_band(d, w, 868, 212))
    d.add(grain(d, 0, 0, w, h, 0.14))
    return d


_GOOD = ("good", "high", "win", "won", "happy", "rich", "best", "top", "max", "great", "success", "famous")
_BAD = ("bad", "low", "lose", "lost", "sad", "poor", "worst", "min", "broke", "fail", "ruin", "closed")


def read_ending_name(path):
    """What an ending picture shows, read from its file name: who, which stat, good or bad."""
    name = os.path.splitext(os.path.basename(path))[0].lower()
    words = re.findall(r"[a-z]+", re.sub(r"([a-z])([A-Z])", r"\1 \2", os.path.splitext(os.path.basename(path))[0])
                       .lower())
    text = " ".join(words) + " " + name
    who = "vava" if ("vava" in text or "wolf" in text) else ("pigs" if "pig" in text else None)
    stat = None
    for key, hints in (("rep", ("rep", "fame", "popular")), ("wealth", ("wealth", "money", "rich", "poor", "cash")),
                       ("quality", ("quality", "restaurant", "food", "kitchen", "star"))):
        if any(h in text for h in hints):
            stat = key
            break
    mood = "good" if any(g in text for g in _GOOD) else ("bad" if any(b in text for b in _BAD) else "neutral")
    return who, stat, mood


CAPTIONS = {
    ("pigs", "rep", "good"): "The Pigs, heroes of the town", ("pigs", "rep", "bad"): "Nobody trusts the Pigs",
    ("pigs", "wealth", "good"): "The Pigs strike it rich", ("pigs", "wealth", "bad"): "The Pigs are broke",
    ("vava", "rep", "good"): "Everybody loves the Vava", ("vava", "rep", "bad"): "The Vava’s name is mud",
    ("vava", "wealth", "good"): "The Vava rolls in money", ("vava", "wealth", "bad"): "Empty pockets for the Vava",
    (None, "quality", "good"): "Five stars for the Marrowick", (None, "quality", "bad"): "A kitchen in ruins",
}


def ending_picture(entry):
    """An ending's photograph, composed from what its file name says (who, which stat, high or low)."""
    d = canvas(entry)
    w, h = entry["size"]
    who, stat, mood = read_ending_name(entry["path"])
    if stat == "quality":
        who = None
    d.add(ui.photo_frame(d, 8, 8, w - 28, h - 28))
    inner_w, inner_h = w - 76, h - 150
    cid = d.clip(f"M34,34 h{inner_w} v{inner_h} h{-inner_w} Z")
    sky = {"good": ("#f7d77a", "#fbe9a8"), "bad": ("#8a8fa8", "#c9c6d0"), "neutral": ("#a9d6e5", "#f7e9c2")}[mood]
    scene = [ui.warm_sky(d, w, h, *sky)]
    scene.append(shape(d, [(0, 520), (w, 506), (w, h), (0, h)], C["grass"] if mood != "bad" else "#8f9a6a", INK, 4,
                       1.5, shade=False, step=60))
    expr = {"good": "laugh", "bad": "sad", "neutral": "happy"}[mood]
    if stat == "quality":
        scene.append(group(PL.marrowick(d, smoke=0.6 if mood == "good" else 0), transform="translate(370,560)"))
        if mood == "good":
            for i in range(5):
                scene.append(P.star(d, 150 + i * 110, 110 - 24 * (i % 2 == 0), 34))
        else:
            scene.append(P.rat(d, 200, 600, 1.6))
            scene.append(P.rat(d, 560, 610, 1.3, flip=True))
            scene.append(P.trash_can(d, 640, 600, 1.2, tipped=True))
            scene.append(P.sign(d, 370, 500, 200, 60, "CLOSED", post=False, board=C["red"], ink_color=C["cream"]))
            for x, y in ((300, 200), (340, 170), (420, 210)):
                scene.append(P.bug(d, x, y, 1.4))
    elif who in ("vava", "pigs"):
        if stat == "rep":
            scene.append(P.crowd(d, 330, 700, 610, 0.9))
            if mood == "bad":
                for x, y in ((180, 260), (260, 200), (120, 180)):
                    scene.append(P.splat(d, x, y, 0.8, C["red"]))
                scene.append(lettering("BOO!", 560, 170, 70, C["red_dark"], rot=-8))
            else:
                scene.append(P.heart(d, 540, 180, 2.0))
                scene.append(P.heart(d, 640, 260, 1.4))
        elif stat == "wealth":
            if mood == "good":
                scene.append(P.money_bag(d, 520, 600, 2.0))
                scene.append(P.money_bag(d, 640, 610, 1.5))
                scene.append(P.coins(d, 560, 640, 1.6, 6))
            else:
                for x in (520, 600):
                    scene.append(shape(d, [(x - 30, 560), (x + 30, 560), (x + 20, 620), (x - 20, 620)], "#e6d3ad", INK,
                                       3, 0.8, shade=False))
                scene.append(lettering("$0", 580, 200, 80, C["red_dark"], rot=-6))
        if who == "vava":
            pose, left = ("up", "up") if mood == "good" else ("chin", "down")
            scene.append(CH.vava_at(d, 230, 640, 0.95, pose=pose, left_pose=left, expr=expr))
        else:
            poses = ("up", "up", "wave") if mood == "good" else ("down", "chin", "down")
            scene.append(CH.pigs_trio(d, 250, 640, 1.15, expr, poses=poses, spread=125))
    else:
        # the balanced ending: the rivals call it even over dinner
        scene.append(P.table_with_cloth(d, 360, 660, 420, 1.2))
        scene.append(CH.vava_at(d, 180, 600, 0.82, pose="hold", left_pose="wave", expr="happy"))
        scene.append(CH.pigs_trio(d, 520, 610, 0.95, "happy", poses=("wave", "hold", "up"), spread=105))
        scene.append(P.pie(d, 360, 530, 1.4))
    if mood == "good" and stat != "quality":
        for x, y in ((80, 90), (640, 120), (560, 60), (140, 200)):
            scene.append(P.star(d, x, y, 20))
    d.add(f'<g clip-path="url(#{cid})">{"".join(scene)}{grain(d, 0, 0, w, h, 0.14)}</g>')
    d.add(shape(d, rect_pts(34, 34, inner_w, inner_h), "none", INK, 3, 0.4, shade=False, straight=True))
    caption = CAPTIONS.get((who, stat, mood)) or {"good": "A happy ending", "bad": "Well... that went badly",
                                                   "neutral": "Nobody wins, everybody eats"}[mood]
    d.add(lettering(caption, w / 2 - 10, h - 64, 38, INK, style="italic"))
    return d
