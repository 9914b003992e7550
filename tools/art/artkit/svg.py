"""A tiny SVG document builder: unique ids, shared defs, a seeded random source."""

import hashlib
import random


def fmt(v):
    """Short, stable number text (two decimals at most)."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class Svg:
    """One picture being drawn. Fragments are plain strings; defs are collected once."""

    def __init__(self, width, height, seed):
        self.w = width
        self.h = height
        digest = hashlib.sha256(seed.encode("utf-8")).digest()
        self.rng = random.Random(int.from_bytes(digest[:8], "big"))
        self._defs = []
        self._def_keys = {}
        self._body = []
        self._next = 0

    def uid(self, prefix="i"):
        self._next += 1
        return f"{prefix}{self._next}"

    def define(self, fragment, key=None):
        """Adds a def; a keyed def is added once and its id reused."""
        if key is not None and key in self._def_keys:
            return self._def_keys[key]
        ident = self.uid("d")
        self._defs.append(fragment.replace("@ID@", ident))
        if key is not None:
            self._def_keys[key] = ident
        return ident

    def clip(self, d, transform=None):
        extra = f' transform="{transform}"' if transform else ""
        return self.define(f'<clipPath id="@ID@"><path d="{d}"{extra}/></clipPath>')

    def clip_polygon(self, pts):
        """A clip to the straight-edged polygon through the points."""
        return self.clip("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + "Z")

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        key = ("lin", tuple(_stops(stops)), x1, y1, x2, y2, units)
        return self.define(f'<linearGradient id="@ID@" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" '
                           f'gradientUnits="{units}">{_stop_tags(stops)}</linearGradient>', key)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units="objectBoundingBox"):
        key = ("rad", tuple(_stops(stops)), cx, cy, r, units)
        return self.define(f'<radialGradient id="@ID@" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" '
                           f'gradientUnits="{units}">{_stop_tags(stops)}</radialGradient>', key)

    def highlight(self, rim="#ffd54a", rim_width=5, lift=0.22):
        """A filter that brightens what it is applied to and gilds its edge, keeping its alpha."""
        k = 1 - lift
        return self.define(
            f'<filter id="@ID@" filterUnits="userSpaceOnUse" x="0" y="0" width="{self.w}" height="{self.h}" '
            f'color-interpolation-filters="sRGB">'
            f'<feColorMatrix in="SourceGraphic" type="matrix" values="{fmt(k)} 0 0 0 {fmt(lift)} 0 {fmt(k)} 0 0 '
            f'{fmt(lift * 0.9)} 0 0 {fmt(k)} 0 {fmt(lift * 0.45)} 0 0 0 1 0" result="lit"/>'
            f'<feMorphology in="SourceAlpha" operator="erode" radius="{fmt(rim_width)}" result="core"/>'
            f'<feComposite in="SourceAlpha" in2="core" operator="out" result="edge"/>'
            f'<feFlood flood-color="{rim}"/><feComposite in2="edge" operator="in" result="gold"/>'
            f'<feMerge><feMergeNode in="lit"/><feMergeNode in="gold"/></feMerge></filter>',
            key=("hl", rim, rim_width, lift))

    def add(self, *fragments):
        for f in fragments:
            if f:
                self._body.append(f)

    def text(self, body=None):
        """The document; `body` (fragments) stands in for what was added, under the same defs."""
        body = self._body if body is None else [f for f in body if f]
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">'
                f'<defs>{"".join(self._defs)}</defs>{"".join(body)}</svg>\n')


def _stop_tags(stops):
    tags = []
    for o, c, a in _stops(stops):
        alpha = "" if a is None else f' stop-opacity="{fmt(a)}"'
        tags.append(f'<stop offset="{fmt(o)}" stop-color="{c}"{alpha}/>')
    return "".join(tags)


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], None))
        else:
            out.append((s[0], s[1], s[2]))
    return out


class Figure(str):
    """A figure's drawing that knows where its faces are: (who, path data, transform) for each, in the
    coordinates the fragment is drawn in. A figure without faces is something worn or part of a figure (a paw
    drawn over a handle): neither is a prop, which the art test keeps off the faces drawn before it."""

    def __new__(cls, text, faces=()):
        f = super().__new__(cls, text)
        f.faces = tuple(faces)
        return f


def figure(*fragments, transform=None, faces=None):
    """Figures and worn things drawn as one group: their faces move with the group's transform."""
    found = list(faces or ())
    for f in fragments:
        found.extend(getattr(f, "faces", ()))
    if transform:
        found = [(who, path, f"{transform} {t}" if t else transform) for who, path, t in found]
    return Figure(group(*fragments, transform=transform), found)


def group(*fragments, transform=None, opacity=None, clip=None, extra=""):
    attrs = ""
    if transform:
        attrs += f' transform="{transform}"'
    if opacity is not None:
        attrs += f' opacity="{fmt(opacity)}"'
    if clip:
        attrs += f' clip-path="url(#{clip})"'
    if extra:
        attrs += " " + extra
    return f"<g{attrs}>{''.join(f for f in fragments if f)}</g>"


def place(x, y, s=1.0, flip=False, rot=0.0):
    """Transform that puts a locally drawn figure at (x, y), scaled, mirrored, turned."""
    t = f"translate({fmt(x)},{fmt(y)})"
    if rot:
        t += f" rotate({fmt(rot)})"
    if flip:
        t += f" scale({fmt(-s)},{fmt(s)})"
    elif s != 1.0:
        t += f" scale({fmt(s)})"
    return t
