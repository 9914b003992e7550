"""Hand-drawn primitives: wobbly outlines, cel shading, hatching, lettering.

Every shape is drawn from a list of points; the jitter comes from the picture's own
seeded random source, so a picture renders the same way every time.
"""

import math

from .svg import esc, fmt

INK = "#3b2416"
PAPER = "#f6e7c8"
PAPER_DARK = "#e7cf9f"
CREAM = "#fbf3e0"

# The warm storybook palette every picture draws from.
C = {
    "ink": INK, "paper": PAPER, "paper_dark": PAPER_DARK, "cream": CREAM,
    "wood": "#a86b3c", "wood_dark": "#6e4226", "wood_light": "#cf9356",
    "roof": "#c4553a", "roof_dark": "#93392a", "brick": "#b65a3c", "brick_dark": "#8a3f2a",
    "stone": "#d9cbb1", "stone_dark": "#a99a82", "plaster": "#f1dfbd",
    "grass": "#a3bf5f", "grass_dark": "#6f9442", "grass_light": "#c9d98a",
    "field": "#e6c46e", "field_dark": "#c99f45", "dirt": "#d8b27a", "dirt_dark": "#b98c56",
    "water": "#78b8c6", "water_dark": "#4f8ea5", "water_light": "#b9e0e2",
    "sky": "#f9dfae", "sky_low": "#f6bf8e", "sun": "#fce4a0",
    "fur": "#978a82", "fur_dark": "#6a5e58", "fur_light": "#dcd1c3",
    "pig": "#f3aaa1", "pig_dark": "#d77f7a", "pig_light": "#fbd0c6",
    "white": "#fdf8ee", "white_shade": "#e3d7c2",
    "red": "#d24a39", "red_dark": "#9d3327", "mustard": "#e8ab3c", "mustard_dark": "#bd8121",
    "teal": "#4f928b", "teal_dark": "#356b66", "blue": "#5a86b5", "blue_dark": "#3e6289",
    "purple": "#8a5d8f", "purple_dark": "#603e66", "green": "#6fa451", "green_dark": "#4d7a37",
    "gold": "#f2c14e", "gold_dark": "#c48f22", "night": "#3d3552", "grey": "#8e8a86", "grey_dark": "#605b57",
    "orange": "#e8793a", "orange_dark": "#b9552a", "pink": "#e98b9a",
}

SERIF = "FreeSerif, 'DejaVu Serif', serif"
SANS = "'DejaVu Sans', FreeSans, sans-serif"


def mix(a, b, t):
    """Blends two #rrggbb colours."""
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(pa, pb))


def lighter(c, t=0.35):
    return mix(c, "#fff6e0", t)


def darker(c, t=0.3):
    return mix(c, "#2a160c", t)


# ---------------------------------------------------------------- geometry

def rect_pts(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def ellipse_pts(cx, cy, rx, ry, n=None, start=0.0):
    if n is None:
        n = max(10, min(48, int((rx + ry) / 6)))
    return [(cx + rx * math.cos(start + 2 * math.pi * i / n), cy + ry * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def round_rect_pts(x, y, w, h, r, per=4):
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, a0 in corners:
        for i in range(per + 1):
            a = math.radians(a0 + 90 * i / per)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def mirror(pts, axis=0.0):
    """The points mirrored about x = axis, in reverse order (so a half outline closes)."""
    return [(2 * axis - x, y) for x, y in reversed(pts)]


def transform_pts(pts, dx=0.0, dy=0.0, s=1.0, rot=0.0, ox=0.0, oy=0.0):
    a = math.radians(rot)
    ca, sa = math.cos(a), math.sin(a)
    out = []
    for x, y in pts:
        x0, y0 = (x - ox) * s, (y - oy) * s
        out.append((ox + x0 * ca - y0 * sa + dx, oy + x0 * sa + y0 * ca + dy))
    return out


def _subdivide(pts, closed, step):
    out = []
    n = len(pts)
    edges = n if closed else n - 1
    for i in range(edges):
        a, b = pts[i], pts[(i + 1) % n]
        seg = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / step))
        for k in range(seg):
            t = k / seg
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, k == 0))
    if not closed:
        out.append((pts[-1][0], pts[-1][1], True))
    return out


def jitter(rng, pts, amp, closed=True, step=28.0):
    """Subdivides the outline and nudges each point: the tremble of a hand-drawn line."""
    if amp <= 0:
        return list(pts)
    out = []
    for x, y, corner in _subdivide(pts, closed, step):
        k = 0.5 if corner else 1.0
        out.append((x + rng.uniform(-amp, amp) * k, y + rng.uniform(-amp, amp) * k))
    return out


def curve_d(pts, closed=True, tension=1.0):
    """Catmull-Rom spline through the points, as cubic Bezier path data."""
    n = len(pts)
    if n < 3:
        return line_d(pts, closed)
    d = [f"M{fmt(pts[0][0])},{fmt(pts[0][1])}"]
    edges = n if closed else n - 1
    for i in range(edges):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d.append(f"C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}")
    if closed:
        d.append("Z")
    return "".join(d)


def line_d(pts, closed=False):
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return d + ("Z" if closed else "")


def bowed_d(rng, pts, amp, closed=True):
    """Straight edges drawn as faint bows: architecture by hand."""
    n = len(pts)
    q = [(x + rng.uniform(-amp, amp) * 0.4, y + rng.uniform(-amp, amp) * 0.4) for x, y in pts]
    d = [f"M{fmt(q[0][0])},{fmt(q[0][1])}"]
    edges = n if closed else n - 1
    for i in range(edges):
        a, b = q[i], q[(i + 1) % n]
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        length = math.hypot(b[0] - a[0], b[1] - a[1]) or 1.0
        nx, ny = -(b[1] - a[1]) / length, (b[0] - a[0]) / length
        bow = rng.uniform(-amp, amp) * min(1.0, length / 80.0)
        d.append(f"Q{fmt(mx + nx * bow)},{fmt(my + ny * bow)} {fmt(b[0])},{fmt(b[1])}")
    if closed:
        d.append("Z")
    return "".join(d)


def outline_d(rng, pts, amp, closed=True, straight=False, step=28.0):
    if straight:
        return bowed_d(rng, pts, amp, closed)
    return curve_d(jitter(rng, pts, amp, closed, step), closed)


# ---------------------------------------------------------------- painting

def shape(d, pts, fill, ink=INK, sw=4.0, amp=1.6, shade=None, light=None, straight=False, shade_off=None,
          sketch=True, step=28.0, fill_opacity=None, stroke_opacity=None, extra=""):
    """A filled, outlined shape with a cel-shaded rim towards the lower right.

    `shade` is the rim colour (None: a darker fill); `light` adds a soft highlight at the upper left.
    """
    rng = d.rng
    path = outline_d(rng, pts, amp, True, straight, step)
    parts = []
    fo = "" if fill_opacity is None else f' fill-opacity="{fmt(fill_opacity)}"'
    if fill is None or fill == "none":
        parts.append(f'<path d="{path}" fill="none"/>')
    elif shade is False:
        parts.append(f'<path d="{path}" fill="{fill}"{fo}/>')
    else:
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        size = max(max(xs) - min(xs), max(ys) - min(ys))
        off = shade_off if shade_off is not None else max(2.0, min(26.0, size * 0.09))
        sc = shade if shade else darker(fill, 0.22)
        cid = d.clip(path)
        inner = [f'<path d="{path}" fill="{sc}"/>',
                 f'<path d="{path}" fill="{fill}" transform="translate({fmt(-off)},{fmt(-off * 0.8)})"/>']
        if light:
            cx = min(xs) + (max(xs) - min(xs)) * 0.3
            cy = min(ys) + (max(ys) - min(ys)) * 0.28
            rx = (max(xs) - min(xs)) * 0.22
            ry = (max(ys) - min(ys)) * 0.16
            inner.append(f'<path d="{curve_d(jitter(rng, ellipse_pts(cx, cy, rx, ry, 12), rx * 0.08))}" '
                         f'fill="{light}" opacity="0.55"/>')
        parts.append(f'<g clip-path="url(#{cid})"{fo}>{"".join(inner)}</g>')
    if ink and sw > 0:
        so = "" if stroke_opacity is None else f' stroke-opacity="{fmt(stroke_opacity)}"'
        parts.append(f'<path d="{path}" fill="none" stroke="{ink}" stroke-width="{fmt(sw)}" '
                     f'stroke-linejoin="round" stroke-linecap="round"{so}/>')
        if sketch and sw >= 2.5:
            second = outline_d(rng, pts, amp * 1.6, True, straight, step * 1.3)
            parts.append(f'<path d="{second}" fill="none" stroke="{ink}" stroke-width="{fmt(sw * 0.35)}" '
                         f'stroke-opacity="0.45" stroke-linejoin="round"/>')
    if extra:
        parts.append(extra)
    return "".join(parts)


def flat(d, pts, fill, amp=1.2, straight=False, opacity=None, step=28.0):
    """A filled shape with no outline (washes, shadows, patches)."""
    o = "" if opacity is None else f' opacity="{fmt(opacity)}"'
    return f'<path d="{outline_d(d.rng, pts, amp, True, straight, step)}" fill="{fill}"{o}/>'


def stroke(d, pts, sw=4.0, color=INK, amp=1.2, curvy=True, opacity=None, cap="round", step=26.0, dash=None):
    """A wobbly open line."""
    if curvy:
        path = curve_d(jitter(d.rng, pts, amp, False, step), False)
    else:
        path = bowed_d(d.rng, pts, amp, False)
    o = "" if opacity is None else f' stroke-opacity="{fmt(opacity)}"'
    da = "" if dash is None else f' stroke-dasharray="{dash}"'
    return (f'<path d="{path}" fill="none" stroke="{color}" stroke-width="{fmt(sw)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"{o}{da}/>')


def hatch(d, pts, spacing=10.0, angle=-35.0, color=INK, sw=1.4, opacity=0.35, smooth=False):
    """Pencil hatching clipped to a shape (a polygon, or a smooth outline through the points)."""
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    cid = d.clip(curve_d(pts, True) if smooth else line_d(pts, True))
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    diag = math.hypot(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    lines = []
    k = -diag / 2
    while k <= diag / 2:
        px, py = cx - dy * k, cy + dx * k
        a0 = (px - dx * diag / 2 + d.rng.uniform(-3, 3), py - dy * diag / 2)
        a1 = (px + dx * diag / 2, py + dy * diag / 2 + d.rng.uniform(-3, 3))
        lines.append(f"M{fmt(a0[0])},{fmt(a0[1])} L{fmt(a1[0])},{fmt(a1[1])}")
        k += spacing
    return (f'<g clip-path="url(#{cid})"><path d="{" ".join(lines)}" stroke="{color}" stroke-width="{fmt(sw)}" '
            f'stroke-opacity="{fmt(opacity)}" fill="none" stroke-linecap="round"/></g>')


def circle(d, cx, cy, r, fill, ink=INK, sw=3.0, shade=None, light=None, amp=None):
    return shape(d, ellipse_pts(cx, cy, r, r), fill, ink, sw, amp if amp is not None else r * 0.04 + 0.3,
                 shade=shade, light=light)


def oval(d, cx, cy, rx, ry, fill, ink=INK, sw=3.0, shade=None, light=None, amp=None, rot=0.0):
    pts = ellipse_pts(cx, cy, rx, ry)
    if rot:
        pts = transform_pts(pts, rot=rot, ox=cx, oy=cy)
    return shape(d, pts, fill, ink, sw, amp if amp is not None else (rx + ry) * 0.02 + 0.3, shade=shade,
                 light=light)


def dot(cx, cy, r, fill):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"/>'


def limb_pts(joints, width, end_width=None):
    """The outline of a tapering sleeve or leg along a polyline of joints."""
    if end_width is None:
        end_width = width
    n = len(joints)
    left, right = [], []
    for i, (x, y) in enumerate(joints):
        if i == 0:
            tx, ty = joints[1][0] - x, joints[1][1] - y
        elif i == n - 1:
            tx, ty = x - joints[i - 1][0], y - joints[i - 1][1]
        else:
            tx, ty = joints[i + 1][0] - joints[i - 1][0], joints[i + 1][1] - joints[i - 1][1]
        length = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / length, tx / length
        w = (width + (end_width - width) * i / max(1, n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + list(reversed(right))


def limb(d, joints, width, fill, ink=INK, sw=3.5, end_width=None, shade=None):
    """A tapering sleeve or leg along a polyline of joints."""
    return shape(d, limb_pts(joints, width, end_width), fill, ink, sw, 1.0, shade=shade, step=20)


def lettering(text, x, y, size, fill=INK, font=SERIF, weight="bold", style="normal", anchor="middle",
              outline=None, outline_w=0.0, rot=0.0, spacing=0.0, opacity=None):
    """Painted lettering; an outline colour paints a rim under the letters."""
    tr = f' transform="rotate({fmt(rot)} {fmt(x)} {fmt(y)})"' if rot else ""
    ls = f' letter-spacing="{fmt(spacing)}"' if spacing else ""
    op = f' opacity="{fmt(opacity)}"' if opacity is not None else ""
    common = (f'x="{fmt(x)}" y="{fmt(y)}" font-family="{font}" font-size="{fmt(size)}" font-weight="{weight}" '
              f'font-style="{style}" text-anchor="{anchor}"{ls}')
    parts = []
    if outline:
        parts.append(f'<text {common} fill="{outline}" stroke="{outline}" stroke-width="{fmt(outline_w)}" '
                     f'stroke-linejoin="round">{esc(text)}</text>')
    parts.append(f'<text {common} fill="{fill}">{esc(text)}</text>')
    return f'<g{tr}{op}>{"".join(parts)}</g>'


def curved_lettering(d, text, cx, cy, radius, size, fill=INK, font=SERIF, outline=None, outline_w=0.0,
                     arc_up=True, spacing=0.0):
    """Lettering along an arc (banners, badges)."""
    pid = d.uid("arc")
    if arc_up:
        path = (f"M{fmt(cx - radius)},{fmt(cy)} A{fmt(radius)},{fmt(radius)} 0 0 1 {fmt(cx + radius)},{fmt(cy)}")
    else:
        path = (f"M{fmt(cx - radius)},{fmt(cy)} A{fmt(radius)},{fmt(radius)} 0 0 0 {fmt(cx + radius)},{fmt(cy)}")
    d.define(f'<path id="{pid}" d="{path}"/>'.replace("@ID@", pid))
    ls = f' letter-spacing="{fmt(spacing)}"' if spacing else ""
    common = f'font-family="{font}" font-size="{fmt(size)}" font-weight="bold" text-anchor="middle"{ls}'
    tp = f'<textPath xlink:href="#{pid}" href="#{pid}" startOffset="50%">{esc(text)}</textPath>'
    parts = []
    if outline:
        parts.append(f'<text {common} fill="{outline}" stroke="{outline}" stroke-width="{fmt(outline_w)}" '
                     f'stroke-linejoin="round">{tp}</text>')
    parts.append(f'<text {common} fill="{fill}">{tp}</text>')
    return "".join(parts)


def grain(d, x, y, w, h, opacity=0.18, clip=None, density=1.0):
    """Paper grain: speckles and fibres over a painted area (cheap, no filters)."""
    rng = d.rng
    n = int(w * h / 2600 * density)
    dots = []
    for _ in range(n):
        px, py = rng.uniform(x, x + w), rng.uniform(y, y + h)
        r = rng.uniform(0.6, 1.8)
        dots.append(f"M{fmt(px)},{fmt(py)}h{fmt(r)}")
    fibres = []
    for _ in range(n // 12):
        px, py = rng.uniform(x, x + w), rng.uniform(y, y + h)
        a = rng.uniform(0, math.pi)
        ln = rng.uniform(6, 18)
        fibres.append(f"M{fmt(px)},{fmt(py)}l{fmt(math.cos(a) * ln)},{fmt(math.sin(a) * ln)}")
    c = f' clip-path="url(#{clip})"' if clip else ""
    return (f'<g{c} opacity="{fmt(opacity)}">'
            f'<path d="{"".join(dots)}" stroke="{INK}" stroke-width="1.6" stroke-linecap="round" fill="none"/>'
            f'<path d="{"".join(fibres)}" stroke="#fff8e6" stroke-width="1.2" stroke-linecap="round" fill="none"/>'
            f'</g>')


def wash(d, x, y, w, h, colors, blobs=14, opacity=0.25, rmin=0.08, rmax=0.22):
    """Watercolour blooms: soft translucent blobs of the given colours."""
    rng = d.rng
    out = []
    for i in range(blobs):
        c = colors[i % len(colors)]
        cx, cy = rng.uniform(x, x + w), rng.uniform(y, y + h)
        r = rng.uniform(rmin, rmax) * min(w, h) if min(w, h) > 0 else 1
        pts = jitter(rng, ellipse_pts(cx, cy, r * rng.uniform(1.0, 1.8), r, 14), r * 0.15)
        out.append(f'<path d="{curve_d(pts)}" fill="{c}" opacity="{fmt(opacity)}"/>')
    return "".join(out)
