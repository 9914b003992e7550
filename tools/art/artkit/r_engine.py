"""The engine's built-in pictures: button sheet, logos, cursor, virtual pad and debugger icons."""

from .common import canvas, drawing
from .pngfile import write_rgba
from .recipes import recipe
from .sketch import SANS, line_d

B = "__ASSET__:bitmap_"

# The engine logo's five polygons in a 100x100 box (the same figure the engine draws as vectors).
LOGO = [
    ("#00B922", [(50, 13), (51, 13), (87, 50), (87, 51), (51, 87), (50, 87), (13, 51), (13, 50)]),
    ("#FFC132", [(0, 0), (25, 0), (50, 13), (13, 50), (0, 25)]),
    ("#F5274E", [(100, 0), (75, 0), (51, 13), (87, 50), (100, 25)]),
    ("#3641FF", [(0, 100), (25, 100), (50, 87), (13, 51), (0, 75)]),
    ("#04CDFB", [(100, 100), (75, 100), (51, 87), (87, 51), (100, 75)]),
]


def _logo(d, scale):
    out = []
    for color, pts in LOGO:
        path = "M" + " L".join(f"{x * scale:.3f},{y * scale:.3f}" for x, y in pts) + "Z"
        out.append(f'<path d="{path}" fill="{color}"/>')
    return "".join(out)


recipe(B + "gx_system_GraphicLogo")(drawing(_logo, 1.0))
recipe(B + "__ASSET__gx_images_logo_default_png")(drawing(_logo, 0.16))


@recipe(B + "__ASSET__gx_images_ui_button_png")
def default_button(entry):
    """Three 80x20 states stacked: normal, highlight, pressed."""
    d = canvas(entry)
    looks = [("#d9d4cb", "#f2efe9", "#8c867c", 0), ("#ece8e0", "#ffffff", "#b8a67a", 0),
             ("#bdb7ad", "#d4cfc6", "#7a746b", 1)]
    for i, (fill, top, edge, push) in enumerate(looks):
        y = i * 20
        d.add(f'<rect x="0.5" y="{y + 0.5 + push}" width="79" height="{19 - push}" rx="3" fill="{fill}" '
              f'stroke="{edge}" stroke-width="1"/>')
        d.add(f'<rect x="2" y="{y + 2 + push}" width="76" height="6" rx="2" fill="{top}" opacity="0.8"/>')
    return d


@recipe(B + "gx_input_mouse__GxMouse_GraphicCursor")
def default_cursor(entry):
    """An arrow whose tip is the top-left pixel: dark outline, light fill."""
    d = canvas(entry)
    arrow = [(0, 0), (0, 26), (6.5, 20.5), (11, 31), (16, 29), (11.5, 18.5), (19.5, 18.5)]
    d.add(f'<path d="{line_d(arrow, True)}" fill="#202020" stroke="#202020" stroke-width="1.2" '
          f'stroke-linejoin="miter"/>')
    inner = [(1.8, 4.2), (1.8, 21.6), (7.1, 17), (11.9, 28.4), (14.2, 27.5), (9.6, 16.8), (15.4, 16.8)]
    d.add(f'<path d="{line_d(inner, True)}" fill="#f4f4f4"/>')
    d.add('<rect x="0" y="0" width="1.5" height="1.5" fill="#202020"/>')
    return d


# The virtual pad's atlas; frame name -> (x, y, w, h), as its atlas description lists them.
PAD_FRAMES = [("base", 266, 46, 84, 84), ("thumb", 266, 131, 52, 52), ("a", 0, 0, 132, 45), ("b", 0, 46, 132, 45),
              ("c", 0, 92, 132, 45), ("down", 0, 138, 132, 45), ("left", 133, 0, 132, 45),
              ("right", 133, 46, 132, 45), ("up", 133, 92, 132, 45), ("x", 266, 0, 132, 45), ("y", 133, 138, 132, 45)]

_ARROWS = {"up": "M0,-11 L12,7 L-12,7Z", "down": "M0,11 L12,-7 L-12,-7Z", "left": "M-11,0 L7,-12 L7,12Z",
           "right": "M11,0 L-7,-12 L-7,12Z"}


@recipe(B + "gx_system_GraphicVirtualInput")
def virtual_input(entry):
    d = canvas(entry)
    for name, x, y, w, h in PAD_FRAMES:
        cx, cy = x + w / 2, y + h / 2
        if name in ("base", "thumb"):
            r = w / 2 - 2
            fill = 0.35 if name == "base" else 0.7
            d.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff" fill-opacity="{fill}" '
                  f'stroke="#ffffff" stroke-width="3"/>')
            continue
        d.add(f'<rect x="{x + 2}" y="{y + 2}" width="{w - 4}" height="{h - 4}" rx="10" fill="#ffffff" '
              f'fill-opacity="0.45" stroke="#ffffff" stroke-width="2.5"/>')
        if name in _ARROWS:
            d.add(f'<path d="{_ARROWS[name]}" transform="translate({cx},{cy})" fill="#ffffff"/>')
        else:
            d.add(f'<text x="{cx}" y="{cy + 10}" font-family="{SANS}" font-size="28" font-weight="bold" '
                  f'text-anchor="middle" fill="#ffffff">{name.upper()}</text>')
    return d


@recipe("__ASSET__:file_gx_system_VirtualInputData")
def virtual_input_data(entry):
    text = "".join(f"{n} = {x} {y} {w} {h}\r\n" for n, x, y, w, h in PAD_FRAMES)
    return text.encode("ascii")


# ---------------------------------------------------------------- debugger icons, drawn pixel by pixel

W = (255, 255, 255, 255)
S = (255, 255, 255, 130)   # smoothing
G = (160, 160, 160, 255)   # grey
E = (244, 244, 244, 255)   # the eraser's light grey
K = (0, 0, 0, 166)         # resize grip, dark
L = (255, 255, 255, 166)   # resize grip, light
_ = (0, 0, 0, 0)

ICON_KEYS = {"#": W, "+": S, "g": G, "e": E, "k": K, "l": L, ".": _,
             "y": (255, 193, 50, 255), "r": (245, 39, 78, 255), "n": (0, 185, 34, 255), "b": (54, 65, 255, 255),
             "c": (4, 205, 251, 255)}

ICONS = {
    "gx_system_debug_GraphicArrowLeft": [
        "...........", "......#....", ".....##....", "....###....", "...####....", "..#####....",
        "...####....", "....###....", ".....##....", "......#....", "..........."],
    "gx_system_debug_GraphicArrowRight": [
        "...........", "....#......", "....##.....", "....###....", "....####...", "....#####..",
        "....####...", "....###....", "....##.....", "....#......", "..........."],
    "gx_system_debug_GraphicBitmapLog": [
        "...........", ".........+#", "........+#+", ".......+#+.", "......+#+..", ".....+#+...",
        "...+##+....", "..+###.....", ".+####.....", ".####+.....", ".+#+......."],
    "gx_system_debug_GraphicCloseButton": [
        "#+....+#", "+#+..+#+", ".+#++#+.", "..+##+..", "..+##+..", ".+#++#+.", "+#+..+#+", "#+....+#"],
    "gx_system_debug_GraphicConsole": [
        "...........", "...........", "...+#......", "....+#+....", ".....+#+...", "......+#...",
        ".....+#+...", "....+#+....", "...+#......", "...........", "..........."],
    "gx_system_debug_GraphicInteractive": [
        "........++.", ".......+##+", "......+###+", ".....+###+.", "....+###+..", "...+###+...",
        "..+###+....", "..####+....", ".g##+......", ".gg+.......", "..........."],
    "gx_system_debug_GraphicLog": [
        "...........", "..#######..", "...........", "..#######..", "...........", "..#######..",
        "...........", "..#######..", "...........", "..#######..", "..........."],
    "gx_system_debug_GraphicStats": [
        "...........", "...........", "........##.", "........##.", ".....##.##.", ".....##.##.",
        ".....##.##.", "..##.##.##.", "..##.##.##.", "..##.##.##.", "..........."],
    "gx_system_debug_GraphicWatch": [
        "..+###+....", ".+#+.+#+...", ".#+...+#...", ".#.....#...", ".#+...+#...", ".+#+.+##+..",
        "..+###+##+.", ".......+##+", "........+##", ".........+#", "..........."],
    "gx_system_debug__GxDebugger_GraphicDrawDebug": [
        "...........", "...#######.", "..##....##.", ".#.#...#.#.", ".#######..#", ".#.....#..#",
        ".#.....#..#", ".#.....#.#.", ".#.....###.", ".#######...", "..........."],
    "gx_system_debug__GxDebugger_GraphicEngine": [
        "yyy......rrr", "yyyy....rrrr", "yyy.nnnn.rrr", "yy.nnnnnn.rr", "..nnnnnnnn..", "..nnnnnnnn..",
        "..nnnnnnnn..", "..nnnnnnnn..", "bb.nnnnnn.cc", "bbb.nnnn.ccc", "bbbb....cccc", "bbb......ccc"],
    "gx_system_debug__Window_GraphicWindowHandle": [
        "..........", ".........l", "........lk", ".......lkl", "......lklk", ".....lklkl", "....lklklk",
        "...lklklkl", "..lklklklk", ".lklklklkl"],
    "gx_system_debug_interaction_tools_GraphicCursorCross": [
        ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#.....", "###########",
        ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#....."],
    "gx_system_debug_interaction_tools_GraphicEraserTool": [
        "......e....", ".....eee...", "....eeeee..", "...eeeeeee.", "..eeeeeeee.", ".e.eeeeee..",
        "e...eeee...", ".e...ee....", "..e..e.....", "...ee......", "..........."],
    "gx_system_debug_interaction_tools_GraphicMoverTool": [
        ".....#.....", "....###....", "...#.#.#...", ".....#.....", ".#...#...#.", "###########",
        ".#...#...#.", ".....#.....", "...#.#.#...", "....###....", ".....#....."],
    "gx_system_debug_stats__Stats_GraphicMaximizeButton": [
        "###....###", "##......##", "#.#....#.#", "..........", "..........", "..........", "..........",
        "#.#....#.#", "##......##", "###....###"],
    "gx_system_debug_stats__Stats_GraphicMinimizeButton": [
        "#.#....#.#", ".##....##.", "###....###", "..........", "..........", "..........", "..........",
        "###....###", ".##....##.", "#.#....#.#"],
}


def icon_png(rows):
    pixels = [[ICON_KEYS[ch] for ch in row] for row in rows]
    h = len(pixels)
    w = len(pixels[0])
    if any(len(r) != w for r in pixels):
        raise ValueError("ragged icon rows")
    return write_rgba(w, h, pixels)


def _icon_recipe(rows):
    return lambda entry: icon_png(rows)


for _name, _rows in ICONS.items():
    recipe(B + _name)(_icon_recipe(_rows))
