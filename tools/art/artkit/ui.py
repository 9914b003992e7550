"""Shared pieces of the screens: boards, parchment, ribbons, button sheets, backdrops."""

import math

from .sketch import (C, INK, circle, darker, flat, grain, lettering, lighter, rect_pts, round_rect_pts, shape,
                     stroke, wash)
from .svg import group


def planks(d, x, y, w, h, color=None, n=None, radius=18, vertical=False, nails=True):
    """A board of planks with an outline, wood grain and nails."""
    color = color or C["wood"]
    pts = round_rect_pts(x, y, w, h, radius)
    out = [shape(d, pts, color, INK, 5, 1.5, shade=darker(color, 0.25),
                 light=lighter(color, 0.2) if w * h < 300000 else None)]
    cid = d.clip_polygon(pts)
    lines = []
    n = n or max(2, int((w if vertical else h) / 70))
    for i in range(1, n):
        if vertical:
            px = x + w * i / n
            lines.append(stroke(d, [(px, y), (px, y + h)], 3.5, darker(color, 0.4), 1.2, curvy=False))
        else:
            py = y + h * i / n
            lines.append(stroke(d, [(x, py), (x + w, py)], 3.5, darker(color, 0.4), 1.2, curvy=False))
    for _ in range(int(w * h / 9000)):
        gx = d.rng.uniform(x, x + w)
        gy = d.rng.uniform(y, y + h)
        ln = d.rng.uniform(30, 90)
        if vertical:
            lines.append(stroke(d, [(gx, gy), (gx + 3, gy + ln)], 1.6, darker(color, 0.3), 1.0, opacity=0.5))
        else:
            lines.append(stroke(d, [(gx, gy), (gx + ln, gy + 3)], 1.6, darker(color, 0.3), 1.0, opacity=0.5))
    out.append(f'<g clip-path="url(#{cid})">{"".join(lines)}</g>')
    if nails:
        for nx, ny in ((x + 24, y + 24), (x + w - 24, y + 24), (x + 24, y + h - 24), (x + w - 24, y + h - 24)):
            out.append(circle(d, nx, ny, 5, "#bfb3a0", INK, 2, shade=False))
    return "".join(out)


def torn_pts(d, x, y, w, h, amp=6.0, step=26.0):
    """A sheet's outline with slightly torn edges."""
    pts = []
    for side in range(4):
        n = int((w if side % 2 == 0 else h) / step)
        for i in range(n):
            t = i / n
            if side == 0:
                px, py = x + w * t, y
            elif side == 1:
                px, py = x + w, y + h * t
            elif side == 2:
                px, py = x + w * (1 - t), y + h
            else:
                px, py = x, y + h * (1 - t)
            jitter = d.rng.uniform(-amp, amp)
            if side % 2 == 0:
                py += jitter
            else:
                px += jitter
            pts.append((px, py))
    return pts


def parchment(d, x, y, w, h, color=None, amp=6.0, grain_on=True, shadow=True):
    color = color or C["paper"]
    pts = torn_pts(d, x, y, w, h, amp)
    out = []
    if shadow:
        out.append(flat(d, [(px + 10, py + 12) for px, py in pts], "#2a160c", 0.5, opacity=0.25, straight=True))
    out.append(shape(d, pts, color, INK, 4, 0.4, shade=darker(color, 0.1), straight=True))
    cid = d.clip_polygon(pts)
    inner = wash(d, x, y, w, h, [darker(color, 0.12), lighter(color, 0.3)], 10, 0.25)
    if grain_on:
        inner += grain(d, x, y, w, h, 0.2)
    edge = d.radial([(0.6, color, 0), (1.0, darker(color, 0.3), 0.5)], 0.5, 0.5, 0.72)
    inner += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#{edge})"/>'
    out.append(f'<g clip-path="url(#{cid})">{inner}</g>')
    return "".join(out)


def ribbon(d, cx, cy, w, h, color=None, text=None, size=None, text_color=None, tails=True):
    color = color or C["red"]
    out = []
    if tails:
        for s in (-1, 1):
            tx = cx + s * w / 2
            tail = [(tx - s * 30, cy - h / 2 + 12), (tx + s * 60, cy - h / 2 + 12), (tx + s * 36, cy + 12),
                    (tx + s * 60, cy + h / 2 + 12), (tx - s * 30, cy + h / 2 + 12)]
            out.append(shape(d, tail, darker(color, 0.25), INK, 4, 0.8, shade=False, straight=True))
    body = [(cx - w / 2, cy - h / 2), (cx, cy - h / 2 - h * 0.12), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2),
            (cx, cy + h / 2 - h * 0.12), (cx - w / 2, cy + h / 2)]
    out.append(shape(d, body, color, INK, 4.5, 0.8, shade=darker(color, 0.2), light=lighter(color, 0.3)))
    if text:
        size = size or h * 0.55
        out.append(lettering(text, cx, cy + size * 0.34, size, text_color or C["cream"], outline=darker(color, 0.5),
                             outline_w=4, spacing=1))
    return "".join(out)


def lit(d, art, rim_width, lift=0.22):
    """The hover look of a picture: brightened, with a gilded edge."""
    return group(art, extra=f'filter="url(#{d.highlight(rim_width=rim_width, lift=lift)})"')


def button_frames(d, fw, fh, draw_face):
    """Stacks the three looks of a button (normal, highlight, pressed) top to bottom.

    draw_face(d, x, y, w, h, look) draws one face; look is "normal", "highlight" or "pressed".
    """
    out = []
    for i, look in enumerate(("normal", "highlight", "pressed")):
        cid = d.clip(f"M0,{i * fh} H{fw} V{(i + 1) * fh} H0 Z")
        push = 3 if look == "pressed" else 0
        out.append(group(draw_face(d, 0, i * fh + push, fw, fh - push, look), clip=cid))
    return "".join(out)


def plank_face(text, color=None, size=None, text_color=None):
    color = color or C["wood"]

    def face(d, x, y, w, h, look):
        m = 6
        c = color
        if look == "highlight":
            c = lighter(color, 0.25)
        elif look == "pressed":
            c = darker(color, 0.18)
        out = []
        if look != "pressed":
            out.append(flat(d, round_rect_pts(x + m + 4, y + m + 6, w - 2 * m, h - 2 * m - 2, h * 0.25), "#2a160c",
                            0.5, opacity=0.3))
        pts = round_rect_pts(x + m, y + m, w - 2 * m, h - 2 * m - (0 if look == "pressed" else 4), h * 0.25)
        out.append(shape(d, pts, c, INK, 4.5, 0.8, shade=darker(c, 0.22), light=lighter(c, 0.25)))
        if look == "highlight":
            out.append(shape(d, round_rect_pts(x + m + 7, y + m + 7, w - 2 * m - 14, h - 2 * m - 18, h * 0.2), "none",
                             "#ffe27a", 4, 0.6, shade=False, sketch=False))
        s = size or min(h * 0.48, (w - 60) / (0.66 * max(1, len(text))))
        tc = text_color or C["cream"]
        if look == "highlight":
            tc = "#fff3c4"
        out.append(lettering(text, x + w / 2, y + h / 2 + s * 0.32 - 2, s, tc, outline=INK, outline_w=6, spacing=2))
        return "".join(out)
    return face


def warm_sky(d, w, h, top=None, bottom=None):
    """A graded sky with soft watercolour blooms."""
    top = top or "#f4c98d"
    bottom = bottom or "#f9e2b4"
    sid = d.linear([(0, top), (0.6, bottom), (1, "#fbeac4")])
    return f'<rect width="{w}" height="{h}" fill="url(#{sid})"/>' + \
        wash(d, 0, 0, w, h * 0.65, [lighter(bottom, 0.4), top], 10, 0.16)


def hills(d, w, y, color, amp=40, n=5, phase=0.0, h=None):
    h = h or 2000
    pts = [(-20, y + h)]
    for i in range(41):
        x = -20 + (w + 40) * i / 40
        pts.append((x, y - amp * (0.5 + 0.5 * math.sin(i / 40 * math.pi * n + phase))))
    pts.append((w + 20, y + h))
    return shape(d, pts, color, INK, 4, 1.0, shade=darker(color, 0.15), step=40)


def text_band(d, w, y, h, color="#2b1c16", opacity=0.92):
    """The dark strip at the bottom of a full-screen picture that typed text sits on."""
    pts = [(-20, y + 10), (w * 0.3, y - 6), (w * 0.7, y + 8), (w + 20, y - 4), (w + 20, y + h + 20), (-20, y + h + 20)]
    out = [flat(d, pts, color, 2.0, opacity=opacity)]
    out.append(stroke(d, [(-20, y + 10), (w * 0.3, y - 6), (w * 0.7, y + 8), (w + 20, y - 4)], 5, "#6d4a38", 2))
    return "".join(out)


def photo_frame(d, x, y, w, h, caption=None, color="#fbf5e6"):
    out = [flat(d, rect_pts(x + 10, y + 12, w, h), "#2a160c", 0.5, opacity=0.3, straight=True)]
    out.append(shape(d, rect_pts(x, y, w, h), color, INK, 4, 0.6, shade="#e2d6bd", straight=True))
    if caption:
        out.append(lettering(caption, x + w / 2, y + h - 28, 44, INK))
    return "".join(out)


def tape(d, cx, cy, w=110, h=34, rot=-20):
    from .sketch import transform_pts
    pts = transform_pts(rect_pts(cx - w / 2, cy - h / 2, w, h), rot=rot, ox=cx, oy=cy)
    return flat(d, pts, "#f3e9c9", 0.8, opacity=0.85, straight=True)


def bunting(d, x0, x1, y, sag=40, n=12, colors=None):
    colors = colors or [C["red"], C["gold"], C["teal"], C["cream"], C["orange"]]
    out = []
    pts = [(x0 + (x1 - x0) * i / 20, y + sag * math.sin(math.pi * i / 20)) for i in range(21)]
    out.append(stroke(d, pts, 3, INK, 1.0))
    for i in range(n):
        t = (i + 0.5) / n
        px = x0 + (x1 - x0) * t
        py = y + sag * math.sin(math.pi * t)
        out.append(shape(d, [(px - 20, py), (px + 20, py), (px, py + 46)], colors[i % len(colors)], INK, 3, 0.5,
                         shade=False))
    return "".join(out)
