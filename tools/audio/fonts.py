#!/usr/bin/env python3
"""Puts the game's fonts in place: copies a packaged font file, optionally under a new family name,
or builds a TrueType pixel font from a console bitmap font plus a few hand-drawn glyphs.

Usage: fonts.py copy SRC OUT [--family NAME --style NAME [--ascender UNITS]]
       fonts.py pixel PSF OUT --family NAME --style NAME --notice COPYRIGHT [--extra GLYPHS]

Standard library only. Renaming rewrites just the name table (licence and copyright records stay), and the ascent when asked;
every table checksum and the head adjustment are recomputed, so font loaders accept the file.
A console font carries no notice of its own: a pixel font takes its copyright lines and licence text
from the glyphs' Debian copyright file (COPYRIGHT), whose licence asks that they go with every copy.
"""

import argparse
import gzip
import os
import shutil
import struct
import sys
import tempfile


class FontError(Exception):
    pass


# ---- sfnt container -------------------------------------------------------------------------------

def checksum(data):
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def read_tables(blob, path):
    if len(blob) < 12:
        raise FontError(f"{path}: too short to be a font")
    tag = blob[:4]
    if tag not in (b"\0\1\0\0", b"OTTO", b"true"):
        raise FontError(f"{path}: not a TrueType or OpenType font")
    count = struct.unpack_from(">H", blob, 4)[0]
    tables = {}
    for i in range(count):
        t, _, off, length = struct.unpack_from(">4sIII", blob, 12 + 16 * i)
        if off + length > len(blob):
            raise FontError(f"{path}: table {t.decode('latin-1')} runs past the end")
        tables[t.decode("latin-1")] = blob[off:off + length]
    return tag, tables


def write_font(tag, tables):
    """Builds the file: sorted directory, 4-byte aligned tables, head checksum adjustment last."""
    tags = sorted(tables)
    n = len(tags)
    pow2 = 1
    while pow2 * 2 <= n:
        pow2 *= 2
    header = tag + struct.pack(">HHHH", n, pow2 * 16, pow2.bit_length() - 1, n * 16 - pow2 * 16)
    offset = 12 + 16 * n
    directory = b""
    body = b""
    head_at = None
    for t in tags:
        data = tables[t]
        if t == "head":
            data = data[:8] + b"\0\0\0\0" + data[12:]
            tables[t] = data
            head_at = offset + len(body)
        directory += struct.pack(">4sIII", t.encode("latin-1"), checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    blob = bytearray(header + directory + body)
    if head_at is not None:
        adjust = (0xB1B0AFBA - checksum(bytes(blob))) & 0xFFFFFFFF
        struct.pack_into(">I", blob, head_at + 8, adjust)
    return bytes(blob)


def name_table(family, style, keep):
    """Names for both Windows (UTF-16) and Mac (Roman) platforms; 'keep' holds records to carry over."""
    full = f"{family} {style}" if style not in ("Regular", "") else family
    ps = (family + "-" + style).replace(" ", "")
    strings = dict(keep)
    strings.update({1: family, 2: style, 3: f"{ps};generated", 4: full, 6: ps})
    if 5 not in strings:
        strings[5] = "Version 1.000"
    records = []
    for pid, eid, lid, enc in ((1, 0, 0, "mac_roman"), (3, 1, 0x409, "utf-16-be")):
        for nid in sorted(strings):
            records.append((pid, eid, lid, nid, strings[nid].encode(enc, errors="replace")))
    store = b""
    recs = b""
    for pid, eid, lid, nid, raw in records:
        recs += struct.pack(">HHHHHH", pid, eid, lid, nid, len(raw), len(store))
        store += raw
    return struct.pack(">HHH", 0, len(records), 6 + 12 * len(records)) + recs + store


def read_names(data):
    """English Windows names by id (falls back to Mac Roman), for the records a rename keeps."""
    _, count, start = struct.unpack_from(">HHH", data, 0)
    found = {}
    for i in range(count):
        pid, eid, lid, nid, length, off = struct.unpack_from(">HHHHHH", data, 6 + 12 * i)
        raw = data[start + off:start + off + length]
        if pid == 3 and eid in (0, 1) and lid == 0x409:
            found[nid] = raw.decode("utf-16-be", errors="replace")
        elif pid == 1 and eid == 0 and nid not in found:
            found[nid] = raw.decode("mac_roman", errors="replace")
    return found


def renamed(blob, path, family, style, ascender=None):
    """The font under a new name; with `ascender` (font units) its ascent is set to that height, so that a text
    box, which is as tall as ascent and descent, starts that much closer above the letters."""
    tag, tables = read_tables(blob, path)
    if "name" not in tables:
        raise FontError(f"{path}: has no name table")
    old = read_names(tables["name"])
    # Copyright, version, licence text and licence URL travel with the font.
    keep = {k: v for k, v in old.items() if k in (0, 5, 13, 14)}
    tables["name"] = name_table(family, style, keep)
    if ascender is not None:
        if "hhea" not in tables or len(tables["OS/2"] if "OS/2" in tables else b"") < 78:
            raise FontError(f"{path}: has no hhea or full OS/2 table to set the ascent in")
        if not 0 < ascender < 0x8000:
            raise FontError(f"{path}: ascender {ascender} is out of range")
        hhea, os2 = bytearray(tables["hhea"]), bytearray(tables["OS/2"])
        struct.pack_into(">h", hhea, 4, ascender)  # ascender
        struct.pack_into(">h", os2, 68, ascender)  # sTypoAscender
        struct.pack_into(">H", os2, 74, ascender)  # usWinAscent
        tables["hhea"], tables["OS/2"] = bytes(hhea), bytes(os2)
    return write_font(tag, tables)


# ---- pixel font from a console font ---------------------------------------------------------------

def debian_notice(path):
    """The copyright lines and licence text of the upstream files ("Files: *") of a Debian machine-readable
    copyright file: ("Copyright YEARS HOLDER", ...), "licence text". A licence named there without its text
    takes the text of the stand-alone paragraph of that name."""
    with open(path, encoding="utf-8") as f:
        paragraphs = [p for p in f.read().split("\n\n") if p.strip()]

    def fields(paragraph):
        out, key = {}, None
        for line in paragraph.splitlines():
            if line[:1] in (" ", "\t") and key:
                out[key].append("" if line.strip() == "." else line.strip())
            elif ":" in line:
                key, _, value = line.partition(":")
                key = key.strip().lower()
                out[key] = [value.strip()]
        return out

    parsed = [fields(p) for p in paragraphs]
    files = next((p for p in parsed if p.get("files", [""])[0] == "*"), None)
    if not files or not files.get("copyright") or not files.get("license"):
        raise FontError(f"{path}: names no copyright and licence for 'Files: *'")
    holders = tuple("Copyright " + c for c in files["copyright"] if c)
    name, *text = files["license"]
    if not any(text):
        text = next((p["license"][1:] for p in parsed if "files" not in p and p.get("license", [""])[0] == name), [])
    if not any(text):
        raise FontError(f"{path}: has no text for the licence '{name}'")
    return holders, "\n".join(text).strip()


def read_psf2(path):
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:2] == b"\x1f\x8b":
        blob = gzip.decompress(blob)
    if len(blob) < 32:
        raise FontError(f"{path}: too short to be a console font")
    magic, _, hsize, flags, count, size, height, width = struct.unpack_from("<8I", blob)
    if magic != 0x864AB572:
        raise FontError(f"{path}: not a PSF2 console font")
    if not flags & 1:
        raise FontError(f"{path}: has no Unicode table")
    row_bytes = (width + 7) // 8
    glyphs = []
    for g in range(count):
        raw = blob[hsize + g * size:hsize + (g + 1) * size]
        rows = []
        for r in range(height):
            bits = int.from_bytes(raw[r * row_bytes:(r + 1) * row_bytes], "big")
            rows.append([(bits >> (row_bytes * 8 - 1 - c)) & 1 for c in range(width)])
        glyphs.append(rows)
    cmap = {}
    table = blob[hsize + count * size:].split(b"\xff")
    for g, entry in enumerate(table[:count]):
        single = entry.split(b"\xfe")[0]
        for ch in single.decode("utf-8", errors="ignore"):
            cmap.setdefault(ord(ch), g)
    return width, height, glyphs, cmap


def read_extra(path, width, height):
    """Hand-drawn glyphs: a 'U+XXXX' line, then height rows of width characters, '#' for ink."""
    extra = {}
    with open(path, encoding="utf-8") as f:
        lines = [ln.rstrip("\n") for ln in f]
    i = 0
    while i < len(lines):
        ln = lines[i].strip()
        i += 1
        if not ln or ln.startswith("#"):
            continue
        if not ln.upper().startswith("U+"):
            raise FontError(f"{path}: line {i}: expected U+XXXX, found '{ln}'")
        try:
            cp = int(ln[2:], 16)
        except ValueError:
            raise FontError(f"{path}: line {i}: bad code point '{ln}'")
        rows = []
        for _ in range(height):
            if i >= len(lines) or len(lines[i]) != width or set(lines[i]) - set("#."):
                raise FontError(f"{path}: line {i + 1}: glyph U+{cp:04X} needs {height} rows of {width} '#' or '.'")
            rows.append([1 if c == "#" else 0 for c in lines[i]])
            i += 1
        extra[cp] = rows
    return extra


def rectangles(rows):
    """Ink as rectangles (x0, row0, x1, row1): runs per row, merged down while they repeat."""
    runs_by_row = []
    for row in rows:
        runs, x = [], 0
        while x < len(row):
            if row[x]:
                s = x
                while x < len(row) and row[x]:
                    x += 1
                runs.append((s, x))
            else:
                x += 1
        runs_by_row.append(runs)
    rects, open_ = [], {}
    for r, runs in enumerate(runs_by_row + [[]]):
        still = {}
        for run in runs:
            still[run] = open_.pop(run, r)
        for (x0, x1), r0 in open_.items():
            rects.append((x0, r0, x1, r))
        open_ = still
    return rects


def glyf_entry(rects, unit, descent, height):
    if not rects:
        return b"", (0, 0, 0, 0)
    pts, ends = [], []
    for x0, r0, x1, r1 in rects:
        top = (height - descent - r0) * unit
        bottom = (height - descent - r1) * unit
        # Clockwise: up the left side, across the top, down the right side.
        pts += [(x0 * unit, bottom), (x0 * unit, top), (x1 * unit, top), (x1 * unit, bottom)]
        ends.append(len(pts) - 1)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    box = (min(xs), min(ys), max(xs), max(ys))
    out = struct.pack(">hhhhh", len(ends), *box)
    out += struct.pack(f">{len(ends)}H", *ends) + struct.pack(">H", 0)
    out += bytes([1] * len(pts))
    px = py = 0
    xd = b""
    yd = b""
    for x, y in pts:
        xd += struct.pack(">h", x - px)
        yd += struct.pack(">h", y - py)
        px, py = x, y
    out += xd + yd
    return out + b"\0" * (-len(out) % 4), box


def cmap_table(cmap):
    codes = sorted(c for c in cmap if c < 0xFFFF)
    segs = []
    for c in codes:
        if segs and c == segs[-1][1] + 1 and cmap[c] == cmap[segs[-1][1]] + 1:
            segs[-1][1] = c
        else:
            segs.append([c, c])
    segs.append([0xFFFF, 0xFFFF])
    n = len(segs)
    pow2 = 1
    while pow2 * 2 <= n:
        pow2 *= 2
    ends = b"".join(struct.pack(">H", e) for _, e in segs)
    starts = b"".join(struct.pack(">H", s) for s, _ in segs)
    deltas = b"".join(struct.pack(">h", ((cmap[s] - s + 0x8000) % 0x10000) - 0x8000 if s != 0xFFFF else 1)
                      for s, _ in segs)
    ranges = b"\0\0" * n
    body = struct.pack(">HHHH", 2 * n, 2 * pow2, pow2.bit_length() - 1, 2 * n - 2 * pow2) + ends + b"\0\0" + starts + deltas + ranges
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def pixel_font(psf_path, extra_path, family, style, notice_path):
    holders, licence = debian_notice(notice_path)
    width, height, glyphs, cmap = read_psf2(psf_path)
    extra = read_extra(extra_path, width, height) if extra_path else {}
    h_row = next((r for r in range(height - 1, -1, -1) if any(glyphs[cmap[ord("H")]][r])), height - 2)
    descent = height - 1 - h_row
    unit = 128
    em = height * unit
    order = [None] + sorted(set(cmap) | set(extra))
    glyf, loca, hmtx, boxes = b"", [0], b"", []
    max_pts = max_ct = 0
    gid_of = {}
    for gid, cp in enumerate(order):
        if cp is None:
            rows = [[1 if (r in (0, height - 1) or c in (0, width - 2)) and c < width - 1 else 0
                     for c in range(width)] for r in range(height)]
        else:
            gid_of[cp] = gid
            rows = extra[cp] if cp in extra else glyphs[cmap[cp]]
        rects = rectangles(rows)
        data, box = glyf_entry(rects, unit, descent, height)
        max_pts = max(max_pts, 4 * len(rects))
        max_ct = max(max_ct, len(rects))
        glyf += data
        loca.append(len(glyf))
        if data:
            boxes.append(box)
        hmtx += struct.pack(">Hh", width * unit, box[0])
    x_min = min(b[0] for b in boxes)
    y_min = min(b[1] for b in boxes)
    x_max = max(b[2] for b in boxes)
    y_max = max(b[3] for b in boxes)
    asc = (height - descent) * unit
    desc = descent * unit
    adv = width * unit
    tables = {}
    tables["head"] = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, em,
                                 0, 0, x_min, y_min, x_max, y_max, 0, 8, 2, 1, 0)
    tables["hhea"] = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, asc, -desc, 0, adv, 0, 0, x_max, 1, 0, 0,
                                 0, 0, 0, 0, 0, len(order))
    tables["maxp"] = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(order), max_pts, max_ct, 0, 0, 2, 0, 0,
                                 0, 0, 0, 0, 0, 0)
    codes = [c for c in order if c is not None]
    os2 = struct.pack(">HhHHHhhhhhhhhhhh", 4, adv, 400, 5, 0, em // 2, em // 2, 0, em // 8, em // 2, em // 2,
                      0, em // 3, unit, asc // 2, 0)
    os2 += bytes(10) + struct.pack(">IIII", 0x00000003, 0, 0, 0) + b"NONE"
    os2 += struct.pack(">HHHhhhHHII", 0x0040, min(codes), min(max(codes), 0xFFFF), asc, -desc, 0, asc, desc, 1, 0)
    os2 += struct.pack(">hhHHH", 4 * unit, 6 * unit, 0, 32, 1)
    tables["OS/2"] = os2
    tables["hmtx"] = hmtx
    tables["loca"] = b"".join(struct.pack(">I", x) for x in loca)
    tables["glyf"] = glyf
    tables["cmap"] = cmap_table(gid_of)
    tables["post"] = struct.pack(">IIhhIIIII", 0x00030000, 0, -unit, unit, 1, 0, 0, 0, 0)
    keep = {0: "; ".join(holders) + ". Glyphs from the Spleen console font; outlines generated for this game.",
            5: "Version 1.000", 13: licence}
    tables["name"] = name_table(family, style, keep)
    return write_font(b"\0\1\0\0", tables)


# ---- command line ---------------------------------------------------------------------------------

def write_atomically(path, blob):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(path)))
    with os.fdopen(fd, "wb") as f:
        f.write(blob)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description="Put a font in place.")
    ap.add_argument("mode", choices=("copy", "pixel"))
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--family")
    ap.add_argument("--style", default="Regular")
    ap.add_argument("--extra")
    ap.add_argument("--notice")
    ap.add_argument("--ascender", type=int, help="with --family: the ascent to give the font, in font units")
    a = ap.parse_args(argv)
    try:
        if a.mode == "pixel":
            if not a.family:
                raise FontError("a pixel font needs --family")
            if not a.notice:
                raise FontError("a pixel font needs --notice, the copyright file its licence asks to go with it")
            write_atomically(a.out, pixel_font(a.source, a.extra, a.family, a.style, a.notice))
        elif a.family:
            with open(a.source, "rb") as f:
                blob = f.read()
            write_atomically(a.out, renamed(blob, a.source, a.family, a.style, a.ascender))
        elif a.ascender is not None:
            # A changed font is a derived work, which its licence asks to go under a name of its own.
            raise FontError("--ascender needs --family: a font with other metrics goes under another name")
        else:
            read_tables(open(a.source, "rb").read(), a.source)
            os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
            shutil.copyfile(a.source, a.out)
    except OSError as e:
        print(f"fonts: {e.filename or a.source}: {e.strerror}", file=sys.stderr)
        return 1
    except FontError as e:
        print(f"fonts: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
