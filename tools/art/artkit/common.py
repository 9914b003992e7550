"""Helpers shared by the recipe modules."""

import functools
import json

from .pictures import MANIFEST
from .svg import Svg


def canvas(entry):
    w, h = entry["size"]
    return Svg(w, h, entry.get("path") or entry["resource"])


@functools.lru_cache(maxsize=1)
def manifest():
    with open(MANIFEST, encoding="utf-8") as f:
        return json.load(f)


def size_of(path):
    for e in manifest()["pictures"]:
        if e["path"] == path:
            return tuple(e["size"])
    raise KeyError(path)


def region(key):
    return manifest()["regions"][key]
