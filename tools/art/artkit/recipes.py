"""Which recipe draws which picture.

Recipe modules register their functions here by exact path (or resource name); the ending
pictures, whose paths the story content chooses, share one recipe that reads their names.
"""

import importlib

_RECIPES = {}
_FIGURES = {}
_FACES = {}
_MODULES = ("r_map", "r_title", "r_story", "r_news", "r_screens", "r_engine")
_loaded = False


def recipe(*keys):
    def register(fn):
        for k in keys:
            if k in _RECIPES:
                raise ValueError(f"two recipes for {k}")
            _RECIPES[k] = fn
        return fn
    return register


def _register(table, keys):
    def register(fn):
        for k in keys:
            table[k] = fn
        return fn
    return register


def figures(*keys):
    """Registers the drawing of a full picture's figures alone, for pictures whose backdrop fills the canvas:
    the art test checks that the figures keep off the picture's edges."""
    return _register(_FIGURES, keys)


def figures_for(key):
    _load()
    return _FIGURES.get(key)


def faces(*keys):
    """Registers, for a picture with figures, what covers their faces: fn(entry) gives an Svg and (who, fragment)
    for each face, the fragment being the props drawn over that face and nothing else. The art test wants them
    empty."""
    return _register(_FACES, keys)


def faces_for(key):
    _load()
    return _FACES.get(key)


def _load():
    global _loaded
    if not _loaded:
        for m in _MODULES:
            importlib.import_module(f"{__package__}.{m}")
        _loaded = True


def recipe_for(key):
    _load()
    if key in _RECIPES:
        return _RECIPES[key]
    from .r_screens import ending_picture
    if key.startswith("assets/images/"):
        return ending_picture
    raise KeyError(f"no recipe draws {key}")
