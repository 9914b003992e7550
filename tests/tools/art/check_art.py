#!/usr/bin/env python3
"""Checks the pictures a build has drawn against the picture list (tools/art/pictures.json).

Run by CTest after a build: every picture exists, decodes and has its size; full-screen and other
opaque pictures have no transparent pixel; a picture's border is clear unless it is listed as
bleeding there by design, the figures of a framed picture (a printed photograph, which fills its
canvas) keep clear of its frame and those of a story picture off its top and sides, and no prop is drawn
over a face in a story picture; button sheets cut into their three frames, which differ; each fill
step of the HUD's stars changes a fair share of the star; pictures the game tests by pixels are
either fully opaque or fully clear and opaque where they must react; hover pictures keep the shape
of the picture they highlight; no point of the map reacts for two regions at once; lettering uses
typographic quotes; the settings arrows stand out on the panel's paper; no picture carries the moment it was
drawn, and one drawn twice a second apart is the same bytes.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import unittest
import zlib

ARGS = None
sys.dont_write_bytecode = True  # the picture list's module is imported from the source tree


def parse_args(argv):
    p = argparse.ArgumentParser()
    p.add_argument("--source-root", required=True)
    p.add_argument("--asset-dir", required=True)
    p.add_argument("--embed-dir", required=True)
    p.add_argument("--convert", default="convert")
    p.add_argument("--rsvg", default="rsvg-convert")
    return p.parse_known_args(argv)


def catalogue():
    sys.path.insert(0, os.path.join(ARGS.source_root, "tools", "art"))
    from artkit import pictures  # the same list the build draws from
    manifest = pictures.load(ARGS.source_root)
    return manifest, pictures.all_pictures(manifest)


def asset_file(path):
    return os.path.join(ARGS.asset_dir, path[len("assets/"):])


# ---------------------------------------------------------------- decoding

def png_info(path):
    """Parses and verifies a PNG: signature, chunk CRCs, and an image stream of the right length."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path}: not a PNG file")
    pos, idat, ihdr, has_trns, ended = 8, [], None, False, False
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(tag + body) & 0xFFFFFFFF != crc:
            raise AssertionError(f"{path}: bad CRC in chunk {tag!r}")
        if tag == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat.append(body)
        elif tag == b"tRNS":
            has_trns = True
        elif tag == b"IEND":
            ended = True
            break
        pos += 12 + length
    if ihdr is None or not idat or not ended:
        raise AssertionError(f"{path}: missing IHDR, IDAT or IEND")
    w, h, depth, ctype, _, _, interlace = ihdr
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(b"".join(idat))
    if interlace == 0 and len(raw) != h * (1 + (w * channels * depth + 7) // 8):
        raise AssertionError(f"{path}: image data is {len(raw)} bytes, not a {w}x{h} picture")
    return {"w": w, "h": h, "depth": depth, "ctype": ctype, "trns": has_trns}


def jpg_size(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8" or not data.rstrip(b"\x00").endswith(b"\xff\xd9"):
        raise AssertionError(f"{path}: not a complete JPEG file")
    pos = 2
    while pos < len(data):
        if data[pos] != 0xFF:
            raise AssertionError(f"{path}: broken JPEG marker at {pos}")
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[pos + 5:pos + 9])
            return w, h
        pos += 2 + length
    raise AssertionError(f"{path}: no frame header")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def time_stamps(path):
    """What in a picture file records when it was drawn: a PNG's tIME chunk and date texts, a JPEG's Exif block."""
    data = read_bytes(path)
    found = []
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        pos = 8
        while pos + 8 <= len(data):
            length, tag = struct.unpack(">I4s", data[pos:pos + 8])
            keyword = data[pos + 8:pos + 8 + length].split(b"\0", 1)[0]
            if tag == b"tIME":
                found.append("tIME")
            elif tag in (b"tEXt", b"zTXt", b"iTXt") and (keyword.startswith(b"date:") or keyword == b"Creation Time"):
                found.append(f"{tag.decode()} {keyword.decode(errors='replace')}")
            pos += 12 + length
    elif data[:2] == b"\xff\xd8":
        pos = 2
        # The segments before the image data; an APP1 segment holds Exif or XMP, with their dates.
        while pos + 4 <= len(data) and data[pos] == 0xFF and data[pos + 1] != 0xDA:
            if data[pos + 1] == 0xE1:
                found.append("APP1 " + data[pos + 4:pos + 8].decode(errors="replace"))
            pos += 2 + struct.unpack(">H", data[pos + 2:pos + 4])[0]
    return found


class Pixels:
    """RGBA pixels of a picture, decoded by ImageMagick."""
    _cache = {}

    def __init__(self, path):
        out = subprocess.run([ARGS.convert, path, "-depth", "8", "rgba:-"], check=True, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE).stdout
        self.w, self.h = png_size_any(path)  # read from the file's header: one decoding process less
        if len(out) != self.w * self.h * 4:
            raise AssertionError(f"{path}: decoded {len(out)} bytes for {self.w}x{self.h}")
        self.data = out
        self.alpha = out[3::4]

    @classmethod
    def of(cls, path):
        if path not in cls._cache:
            cls._cache[path] = cls(path)
        return cls._cache[path]

    def a(self, x, y):
        return self.alpha[y * self.w + x]

    def opaque_set(self):
        return {i for i, v in enumerate(self.alpha) if v == 255}

    def rows(self, y0, y1):
        return self.data[y0 * self.w * 4:y1 * self.w * 4]


# Where the game puts the settings panel and its six arrows, the forward ones flipped (at the end of the opening).
SETTINGS_PANEL = (428, 50)
SETTINGS_ARROWS = [(770, 355, False), (1180, 355, True), (770, 435, False), (1180, 435, True), (845, 665, False),
                   (1150, 665, True)]


def luminance(data, at):
    """Relative luminance of the sRGB pixel starting at byte `at`."""
    def channel(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(data[at]) + 0.7152 * channel(data[at + 1]) + 0.0722 * channel(data[at + 2])


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def iou(a, b):
    if not a and not b:
        return 1.0
    return len(a & b) / len(a | b)


# ---------------------------------------------------------------- tests

class Pictures(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.manifest, cls.pictures = catalogue()
        cls.by_path = {e["path"]: e for e in cls.pictures}

    def test_every_picture_exists_decodes_and_has_its_size(self):
        for e in self.pictures:
            with self.subTest(picture=e["path"]):
                f = asset_file(e["path"])
                self.assertTrue(os.path.isfile(f), f"{e['path']} was not drawn")
                if f.endswith(".png"):
                    info = png_info(f)
                    size = (info["w"], info["h"])
                else:
                    size = jpg_size(f)
                    Pixels.of(f)
                self.assertEqual(tuple(e["size"]), size)

    def test_full_screen_pictures_are_1920_by_1080(self):
        full = [e for e in self.pictures if e.get("opaque") and e["size"][0] >= 1900]
        self.assertEqual(7, len(full))  # title, player selection, three intro pages, map, ending
        for e in full:
            with self.subTest(picture=e["path"]):
                f = asset_file(e["path"])
                self.assertEqual((1920, 1080), png_size_any(f))

    def test_opaque_pictures_have_no_clear_pixel(self):
        for e in self.pictures:
            if not e.get("opaque") or not e["path"].endswith(".png"):
                continue
            with self.subTest(picture=e["path"]):
                f = asset_file(e["path"])
                info = png_info(f)
                if info["ctype"] in (0, 2) and not info["trns"]:
                    continue  # no alpha channel at all
                self.assertEqual(255, min(Pixels.of(f).alpha))

    def test_borders_are_clear_unless_the_picture_bleeds_by_design(self):
        """A drawing that touches its canvas edge is cut there on screen, unless it is meant to run off."""
        for e in self.pictures:
            bleed = e.get("bleed", [])
            with self.subTest(picture=e["path"]):
                if e.get("opaque"):
                    self.assertIs(True, bleed, "an opaque picture fills its canvas: list it as bleeding")
                if bleed is True:
                    continue
                self.assertIsInstance(bleed, list)
                self.assertEqual(set(), set(bleed) - set(SIDES), "unknown side")
                px = Pixels.of(asset_file(e["path"]))
                for side in SIDES:
                    if side in bleed:
                        continue
                    touched = [i for i, a in enumerate(border_alpha(px, side)) if a]
                    self.assertEqual([], touched[:8], f"the {side} border is drawn on ({len(touched)} pixels)")

    def test_framed_pictures_keep_their_figures_inside_the_frame(self):
        """A picture that fills its canvas (a printed photograph) bleeds everywhere, so the border test above
        cannot see a figure cut by its edge: its figures, drawn alone, must keep clear of the printed rule."""
        framed = [e for e in self.pictures if "frame" in e]
        self.assertEqual(12, len(framed))  # the newspaper's day pictures
        for e in framed:
            with self.subTest(picture=e["path"]):
                px = figures_pixels(e)
                self.assertIsNotNone(px, "no drawing of the figures alone")
                self.assertEqual((px.w, px.h), tuple(e["size"]))
                self.assertGreater(max(px.alpha), 0, "the figures drawing is empty")
                for side in SIDES:
                    if side in e.get("figures_bleed", []):
                        continue
                    cut = sum(1 for k in range(e["frame"] + 2) for a in border_alpha(px, side, k) if a > 32)
                    self.assertEqual(0, cut, f"figures reach into the {side} rule ({cut} pixels)")

    def test_story_figures_are_not_cut_by_the_picture_edge(self):
        """A story picture fills its canvas too: its figures and props, drawn without the backdrop, keep off the top
        and the sides. They may stand on the bottom edge, as the ground and the front row do."""
        scenes = [e for e in self.pictures if e["path"].startswith("assets/images/storyArt/") and "frame" not in e]
        import concurrent.futures
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            drawn = [(e, px) for e, px in zip(scenes, pool.map(figures_pixels, scenes)) if px is not None]
        self.assertEqual(36, len(drawn))  # two for each side in each of the nine regions
        for e, px in drawn:
            with self.subTest(picture=e["path"]):
                self.assertGreater(max(px.alpha), 0, "the figures drawing is empty")
                for side in ("top", "left", "right"):
                    if side in e.get("figures_bleed", []):
                        continue
                    cut = sum(1 for k in range(2) for a in border_alpha(px, side, k) if a > 32)
                    self.assertEqual(0, cut, f"figures are cut by the {side} edge ({cut} pixels)")

    def test_no_prop_is_drawn_over_a_face_in_a_story_picture(self):
        """A stick, a sign pole or a pan drawn across a face hides it: for every face in a story picture, the props
        drawn after its figure, clipped to the face, must leave it clear."""
        scenes = [e for e in self.pictures if e["path"].startswith("assets/images/storyArt/") and "frame" not in e]
        sys.path.insert(0, os.path.join(ARGS.source_root, "tools", "art"))
        from artkit.recipes import faces_for
        drawn = [(e, faces_for(e["path"])(e)) for e in scenes if faces_for(e["path"])]
        self.assertEqual(36, len(drawn))  # two for each side in each of the nine regions

        def covered(job):  # all faces of a picture at once; one at a time only to name what is covered
            e, (d, found) = job
            if not found or not covered_pixels(d.text([f for _, f in found]), e["size"]):
                return []
            return [(who, covered_pixels(d.text([f]), e["size"])) for who, f in found]

        import concurrent.futures
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for (e, (_, found)), faces in zip(drawn, pool.map(covered, drawn)):
                with self.subTest(picture=e["path"]):
                    self.assertTrue(found, "the picture knows of no face")
                    self.assertEqual([], [f"{n} pixels of {who}'s face" for who, n in faces if n], "props cover")

    def test_button_sheets_cut_into_three_different_frames(self):
        sheets = [e for e in self.pictures if "frames" in e]
        self.assertEqual(7, len(sheets))  # four title buttons, the back arrow, cancel and confirm
        for e in sheets:
            with self.subTest(picture=e["path"]):
                check_frames(self, asset_file(e["path"]), e)

    def test_pixel_tested_pictures_are_opaque_where_they_react_and_clear_elsewhere(self):
        tested = [e for e in self.pictures if e.get("pixel")]
        self.assertEqual(16, len(tested))  # seven regions and the pin, normal and lit
        for e in tested:
            with self.subTest(picture=e["path"]):
                px = Pixels.of(asset_file(e["path"]))
                self.assertEqual(set(), set(px.alpha) - {0, 255}, "half-transparent pixels")
                self.assertEqual(0, px.a(0, 0), "the corner should be clear")
                self.assertGreater(len(px.opaque_set()), px.w * px.h * 0.15, "too little reacts")
                for x, y in e.get("probe", []):
                    self.assertEqual(255, px.a(x, y), f"({x}, {y}) should react")

    def test_hover_pictures_are_highlighted_versions_of_the_same_shape(self):
        pairs = [e for e in self.pictures if "hover_of" in e]
        self.assertEqual(14, len(pairs))  # nine regions, the pin, two sides, two choice boxes
        for e in pairs:
            with self.subTest(picture=e["path"]):
                base = self.by_path[e["hover_of"]]
                self.assertEqual(base["size"], e["size"])
                a = Pixels.of(asset_file(base["path"]))
                b = Pixels.of(asset_file(e["path"]))
                self.assertGreaterEqual(iou(a.opaque_set(), b.opaque_set()), 0.97 if e.get("pixel") else 0.9)
                diff = sum(abs(x - y) for x, y in zip(a.data[::97], b.data[::97]))
                self.assertGreater(diff / (len(a.data) / 97), 2.0, "the hover picture looks the same")

    def test_each_star_step_reads_at_a_glance(self):
        """The HUD shows quality in fifths of a star: each step fills about a fifth of what a full star fills."""
        steps = [Pixels.of(asset_file(f"assets/images/gameState/hud/star0{i}.png")) for i in range(6)]

        def changed(a, b):
            return sum(1 for p in range(0, len(a.data), 4)
                       if max(abs(a.data[p + c] - b.data[p + c]) for c in range(3)) > 40)

        fill = changed(steps[0], steps[5])
        self.assertGreater(fill, 200, "an empty and a full star look alike")
        for i in range(5):
            with self.subTest(step=i + 1):
                self.assertGreater(changed(steps[i], steps[i + 1]), fill * 0.15,
                                   f"star0{i} and star0{i + 1} look alike")

    def test_baked_texts_use_typographic_quotes(self):
        """Lettering drawn into a picture uses ’ and “ ” as every typed text does, never a straight quote."""
        import make_art  # the generator's own way from a recipe to its SVG
        for e in self.pictures:
            kind, text = make_art.build_source(e)
            if kind != "svg":
                continue
            for a, b in re.findall(r"<text\b[^>]*>(.*?)</text>|<textPath\b[^>]*>(.*?)</textPath>", text, re.S):
                words = re.sub(r"<[^>]+>", "", a + b)
                with self.subTest(picture=e["path"], text=words):
                    self.assertNotIn("'", words)
                    self.assertNotIn("&quot;", words)

    def test_settings_arrows_stand_out_on_the_paper(self):
        """Each arrow of the settings panel, where the game draws it on the panel, reads at 3:1 or more against
        the paper around it (the contrast of its rim, which outlines it, against that paper)."""
        panel = Pixels.of(asset_file("assets/images/settingsState/settingsBg.png"))
        arrow = Pixels.of(asset_file("assets/images/settingsState/b_arrow.png"))
        panel_x, panel_y = SETTINGS_PANEL
        rim = [(x, y) for y in range(arrow.h) for x in range(arrow.w) if arrow.a(x, y) == 255 and any(
            not (0 <= x + dx < arrow.w and 0 <= y + dy < arrow.h) or arrow.a(x + dx, y + dy) < 255
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        self.assertTrue(rim, "the arrow shows nothing")
        rim_lum = median(luminance(arrow.data, (y * arrow.w + x) * 4) for x, y in rim)
        for ax, ay, flipped in SETTINGS_ARROWS:
            with self.subTest(arrow=(ax, ay)):
                around = [luminance(panel.data, ((ay - panel_y + y) * panel.w + ax - panel_x + x) * 4)
                          for y in range(arrow.h) for x in range(arrow.w)
                          if arrow.a(arrow.w - 1 - x if flipped else x, y) == 0]
                paper = median(around)
                ratio = (max(paper, rim_lum) + 0.05) / (min(paper, rim_lum) + 0.05)
                self.assertGreaterEqual(ratio, 3.0, f"the arrow's rim reads at {ratio:.2f}:1 on the paper")

    def test_pointer_hot_spot_is_on_the_arrow(self):
        for e in self.pictures:
            if "hot" in e:
                with self.subTest(picture=e["path"]):
                    x, y = e["hot"]
                    self.assertEqual(255, Pixels.of(asset_file(e["path"])).a(x, y))

    def test_the_picture_list_names_every_picture(self):
        with open(os.path.join(ARGS.asset_dir, "lists", "art.list"), encoding="utf-8") as f:
            listed = [line.rstrip("\n") for line in f if line.strip()]
        self.assertEqual(sorted(e["path"] for e in self.pictures), listed)
        self.assertEqual(len(listed), len(set(listed)))


SIDES = ("top", "bottom", "left", "right")


def border_alpha(px, side, inset=0):
    """The alpha values along one row or column, `inset` pixels in from the border."""
    if side == "top":
        return [px.a(x, inset) for x in range(px.w)]
    if side == "bottom":
        return [px.a(x, px.h - 1 - inset) for x in range(px.w)]
    if side == "left":
        return [px.a(inset, y) for y in range(px.h)]
    return [px.a(px.w - 1 - inset, y) for y in range(px.h)]


def figures_pixels(entry):
    """The picture's figures drawn alone by its recipe, rendered as the build renders, or None."""
    sys.path.insert(0, os.path.join(ARGS.source_root, "tools", "art"))
    from artkit.recipes import figures_for
    draw = figures_for(entry["path"])
    if draw is None:
        return None
    return rendered(draw(entry).text(), entry["size"])


def covered_pixels(text, size):
    """How many pixels of an SVG document, rendered as the build renders it, are more than an eighth opaque."""
    w, h = size
    png = subprocess.run([ARGS.rsvg, "-w", str(w), "-h", str(h)], input=text.encode("utf-8"), check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
    out = subprocess.run([ARGS.convert, "png:-", "-alpha", "extract", "-threshold", "12.6%", "-format",
                          "%[fx:round(mean*w*h)]", "info:"], input=png, check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE).stdout
    return int(out)


def rendered(text, size):
    """An SVG document rendered as the build renders it."""
    import tempfile
    w, h = size
    with tempfile.TemporaryDirectory() as tmp:
        svg, png = os.path.join(tmp, "in.svg"), os.path.join(tmp, "out.png")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run([ARGS.rsvg, "-w", str(w), "-h", str(h), "-o", png, svg], check=True, stderr=subprocess.PIPE)
        return Pixels(png)


def png_size_any(path):
    if path.endswith(".png"):
        info = png_info(path)
        return info["w"], info["h"]
    return jpg_size(path)


def check_frames(tc, path, e):
    fw, fh = e["frames"]
    size = png_size_any(path)
    tc.assertEqual((fw, fh * 3), size, "three frames stacked")
    px = Pixels.of(path)
    frames = [px.rows(i * fh, (i + 1) * fh) for i in range(3)]
    for i in range(3):
        tc.assertGreater(max(frames[i][3::4]), 0, f"frame {i} is empty")
        for j in range(i + 1, 3):
            tc.assertNotEqual(frames[i], frames[j], f"frames {i} and {j} are the same")


class Map(unittest.TestCase):
    """The nine regions over the 1920x1080 map, as the map screen places them."""

    @classmethod
    def setUpClass(cls):
        cls.manifest, _ = catalogue()
        cls.regions = cls.manifest["regions"]

    def reactive(self, key):
        r = self.regions[key]
        x, y = r["at"]
        hit = r["hit"]
        w, h = _size_of(self.manifest, r["picture"])
        if hit == "pixels":
            px = Pixels.of(asset_file(r["picture"]))
            return {(x + i % px.w, y + i // px.w) for i in px.opaque_set()}
        if "rect" in hit:
            rx, ry, rw, rh = hit["rect"]
        else:
            bw, bh = hit["centred"]
            sx, sy = hit["shift"]
            rx, ry, rw, rh = x + (w - bw) / 2 + sx, y + (h - bh) / 2 + sy, bw, bh
        return {(int(rx) + i, int(ry) + j) for i in range(int(rw)) for j in range(int(rh))}

    def test_no_point_reacts_for_two_regions(self):
        areas = {k: self.reactive(k) for k in self.regions}
        keys = sorted(areas)
        for i, a in enumerate(keys):
            for b in keys[i + 1:]:
                with self.subTest(regions=(a, b)):
                    self.assertEqual(0, len(areas[a] & areas[b]))

    def test_no_pin_lies_on_another_region(self):
        pin = Pixels.of(asset_file(self.manifest["pin"]))
        areas = {k: self.reactive(k) for k in self.regions}
        for key, r in self.regions.items():
            px, py = r["pin"]
            spots = {(px + i % pin.w, py + i // pin.w) for i in pin.opaque_set()}
            for other, area in areas.items():
                if other != key:
                    with self.subTest(pin=key, region=other):
                        self.assertEqual(0, len(spots & area))

    def test_every_region_reacts_on_screen(self):
        for key in self.regions:
            with self.subTest(region=key):
                on_screen = [p for p in self.reactive(key) if 0 <= p[0] < 1920 and 0 <= p[1] < 1080]
                self.assertGreater(len(on_screen), 20000)


def _size_of(manifest, path):
    for e in manifest["pictures"]:
        if e["path"] == path:
            return e["size"]
    raise KeyError(path)


class Embedded(unittest.TestCase):
    """The engine's built-in pictures and the virtual pad's atlas text."""

    @classmethod
    def setUpClass(cls):
        cls.manifest, _ = catalogue()

    def test_every_built_in_picture_exists_with_its_size(self):
        for e in self.manifest["embedded"]:
            with self.subTest(resource=e["resource"]):
                f = os.path.join(ARGS.embed_dir, e["file"])
                info = png_info(f)
                self.assertEqual(tuple(e["size"]), (info["w"], info["h"]))
                if e.get("rgba"):
                    self.assertEqual((8, 6), (info["depth"], info["ctype"]), "8-bit RGBA")
                self.assertGreater(max(Pixels.of(f).alpha), 0, "nothing drawn")
                if "frames" in e:
                    check_frames(self, f, e)
                if "hot" in e:
                    self.assertEqual(255, Pixels.of(f).a(*e["hot"]))

    def test_virtual_pad_atlas_text(self):
        for e in self.manifest["embedded_files"]:
            with open(os.path.join(ARGS.embed_dir, e["file"]), "rb") as f:
                data = f.read()
            self.assertEqual(e["bytes"], len(data))
            lines = data.split(b"\r\n")
            self.assertEqual(b"", lines[-1], "every line ends with CR LF")
            self.assertEqual(11, len(lines) - 1)
            names = [ln.split(b" = ")[0] for ln in lines[:-1]]
            self.assertEqual([b"base", b"thumb", b"a", b"b", b"c", b"down", b"left", b"right", b"up", b"x", b"y"],
                             names)

    def test_the_built_in_list_names_every_resource(self):
        with open(os.path.join(ARGS.embed_dir, "lists", "art.list"), encoding="utf-8") as f:
            rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
        expected = sorted([e["resource"], e["file"]] for e in self.manifest["embedded"] +
                          self.manifest["embedded_files"])
        self.assertEqual(expected, rows)


class EndingPaths(unittest.TestCase):
    """The ending pictures come from a content file: only plain paths under assets/images/ are drawn."""

    def ending_paths(self, text):
        import tempfile
        sys.path.insert(0, os.path.join(ARGS.source_root, "tools", "art"))
        from artkit import pictures
        manifest, _ = catalogue()
        with tempfile.TemporaryDirectory() as root:
            if text is not None:
                os.makedirs(os.path.join(root, "assets", "story"))
                with open(os.path.join(root, "assets", "story", "endings.json"), "w", encoding="utf-8") as f:
                    f.write(text)
            return pictures.ending_paths(root, manifest), manifest

    def test_paths_are_taken_in_order_once_each(self):
        paths, _ = self.ending_paths('[{"statOneImg": "assets/images/endState/a.png", "statTwoImg": null},'
                                     ' {"statOneImg": "assets/images/endState/b.png",'
                                     '  "statTwoImg": "assets/images/endState/a.png"}]')
        self.assertEqual(["assets/images/endState/a.png", "assets/images/endState/b.png"], paths)

    def test_a_missing_file_gives_the_default_pictures(self):
        paths, manifest = self.ending_paths(None)
        self.assertEqual(manifest["endings"]["default"], paths)

    def test_unsafe_or_malformed_entries_are_refused_naming_the_file(self):
        sys.path.insert(0, os.path.join(ARGS.source_root, "tools", "art"))
        from artkit import pictures
        cases = [
            ('[{"statOneImg": "assets/images/../../x.png"}]', "statOneImg"),
            ('[{"statOneImg": "/etc/x.png"}]', "statOneImg"),
            ('[{"statOneImg": "assets/images/x.gif"}]', "statOneImg"),
            ('[{"statOneImg": 7}]', "statOneImg"),
            ('{"statOneImg": "assets/images/x.png"}', "array"),
            ('[{"statOneImg": ', "not valid JSON"),
        ]
        for text, words in cases:
            with self.subTest(text=text):
                with self.assertRaises(pictures.CatalogueError) as ctx:
                    self.ending_paths(text)
                self.assertIn("endings.json", str(ctx.exception))
                self.assertIn(words, str(ctx.exception))


class Incremental(unittest.TestCase):
    """A second run of the drawing step over unchanged sources draws nothing."""

    def test_unchanged_pictures_are_not_drawn_again(self):
        import tempfile
        tool = os.path.join(ARGS.source_root, "tools", "art", "make_art.py")
        with tempfile.TemporaryDirectory() as tmp:
            cmd = [sys.executable, tool, "--source-root", ARGS.source_root, "--asset-dir", os.path.join(tmp, "a"),
                   "--embed-dir", os.path.join(tmp, "e"), "--work-dir", os.path.join(tmp, "w"),
                   "--only", "hud/star0", "--convert", ARGS.convert]
            first = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, text=True).stdout
            star = os.path.join(tmp, "a", "images", "gameState", "hud", "star03.png")
            stamp = os.stat(star).st_mtime_ns
            second = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, text=True).stdout
            self.assertIn("6 rendered", first)
            self.assertIn("0 rendered", second)
            self.assertEqual(stamp, os.stat(star).st_mtime_ns)
            os.remove(star)
            third = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, text=True).stdout
            self.assertIn("1 rendered", third)


class TimeStamps(unittest.TestCase):
    """The same commit draws the same bytes: no picture carries the moment it was drawn, so two builds of one commit
    match, and so does everything that embeds a picture."""

    def test_no_built_picture_carries_a_time_stamp(self):
        manifest, pictures = catalogue()
        files = [asset_file(e["path"]) for e in pictures]
        files += [os.path.join(ARGS.embed_dir, e["file"]) for e in manifest["embedded"]]
        stamped = []
        for f in files:
            found = time_stamps(f)
            if found:
                stamped.append(f"{f}: {', '.join(found)}")
        self.assertEqual([], stamped, f"{len(stamped)} of {len(files)} pictures carry a time stamp")

    def test_a_picture_drawn_twice_a_second_apart_is_the_same_bytes(self):
        """ImageMagick's clock reads in whole seconds: drawn a second apart, the pictures it writes (the logo made
        opaque, the pin made fully opaque or clear) differ by any time stamp they keep."""
        import tempfile
        import time
        tool = os.path.join(ARGS.source_root, "tools", "art", "make_art.py")
        drawn = []
        for run in range(2):
            if run:
                time.sleep(1.1)
            with tempfile.TemporaryDirectory() as tmp:
                subprocess.run([sys.executable, tool, "--source-root", ARGS.source_root, "--asset-dir",
                                os.path.join(tmp, "a"), "--embed-dir", os.path.join(tmp, "e"), "--work-dir",
                                os.path.join(tmp, "w"), "--only", "GraphicLogo", "--only", "hud/pin00",
                                "--convert", ARGS.convert, "--rsvg", ARGS.rsvg], check=True, stdout=subprocess.PIPE)
                paths = [os.path.join(tmp, "e", "bitmap_gx_system_GraphicLogo.png"),
                         os.path.join(tmp, "a", "images", "gameState", "hud", "pin00.png")]
                drawn.append([read_bytes(p) for p in paths])
        for name, first, second in zip(["the logo", "the pin"], *drawn):
            with self.subTest(picture=name):
                self.assertTrue(first == second, f"{name} differs between two drawings a second apart")


if __name__ == "__main__":
    ARGS, rest = parse_args(sys.argv[1:])
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
