"""Helpers shared by the recipe modules."""

import functools
import json

from . import ui
from .pictures import MANIFEST
from .svg import Svg


def canvas(entry):
    w, h = entry["size"]
    return Svg(w, h, entry.get("path") or entry["resource"])


@functools.lru_cache(maxsize=1)
def manifest():
    with open(MANIFEST, encoding="utf-8") as f:
        return json.load(f)


def drawing(draw, *args):
    """A recipe whose whole picture is draw(d, *args) on the entry's canvas."""
    def make(entry):
        d = canvas(entry)
        d.add(draw(d, *args))
        return d
    return make


def button_sheet(entry, draw_face):
    """A button's three looks (see ui.button_frames), each the size of the entry's frames."""
    d = canvas(entry)
    fw, fh = entry["frames"]
    d.add(ui.button_frames(d, fw, fh, draw_face))
    return d


def size_of(path):
    for e in manifest()["pictures"]:
        if e["path"] == path:
            return tuple(e["size"])
    raise KeyError(path)


def region(key):
    return manifest()["regions"][key]
