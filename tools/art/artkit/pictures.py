"""The picture catalogue: pictures.json plus the ending pictures that endings.json names."""

import json
import os
import re

MANIFEST = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pictures.json")

# An ending picture path comes from a content file: only plain paths under assets/images/ are made.
_SAFE_PATH = re.compile(r"^assets/images/(?:[A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+)*\.(?:png|jpg)$")


class CatalogueError(Exception):
    pass


def load(source_root, manifest_path=MANIFEST):
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    manifest["ending_pictures"] = ending_paths(source_root, manifest)
    return manifest


def ending_paths(source_root, manifest):
    """Every picture path endings.json names, in file order; the defaults while it does not exist."""
    rule = manifest["endings"]
    path = os.path.join(source_root, rule["file"])
    if not os.path.exists(path):
        return list(rule["default"])
    try:
        with open(path, encoding="utf-8") as f:
            records = json.load(f)
    except ValueError as e:
        raise CatalogueError(f"{path}: not valid JSON: {e}") from e
    if not isinstance(records, list):
        raise CatalogueError(f"{path}: the endings must be a JSON array")
    known = {e["path"] for e in manifest["pictures"]}
    out = []
    for i, rec in enumerate(records):
        if not isinstance(rec, dict):
            raise CatalogueError(f"{path}: ending {i} is not an object")
        for field in rule["fields"]:
            value = rec.get(field)
            if value is None:
                continue
            if not isinstance(value, str) or not _SAFE_PATH.match(value) or ".." in value:
                raise CatalogueError(f"{path}: ending {i} field {field}: {value!r} is not a picture path "
                                     f"under assets/images/")
            if value not in out and value not in known:
                out.append(value)
    return out


def all_pictures(manifest):
    pics = list(manifest["pictures"])
    size = manifest["endings"]["size"]
    for p in manifest["ending_pictures"]:
        pics.append({"path": p, "size": list(size), "ending": True})
    return pics


def asset_relative(path):
    """'assets/images/x.png' -> 'images/x.png' (its place under the asset folder)."""
    if not path.startswith("assets/"):
        raise CatalogueError(f"{path}: asset paths start with assets/")
    return path[len("assets/"):]
