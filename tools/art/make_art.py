#!/usr/bin/env python3
"""Renders every picture named in pictures.json (and the ending pictures endings.json names).

Each picture is drawn as SVG by its recipe (artkit), then rendered with rsvg-convert; JPGs and
pictures tested by pixels go through ImageMagick. A cache of source hashes keeps the step
incremental: a picture whose SVG and render settings are unchanged is not rendered again.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The generator runs from the source tree: keep it free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artkit import pictures as catalogue  # noqa: E402
from artkit.pngfile import png_size  # noqa: E402
from artkit.recipes import recipe_for  # noqa: E402

# Bump when the rendering pipeline itself changes, so every picture is rendered anew.
PIPELINE = "4"

# ImageMagick stamps each PNG it writes with the moment (a tIME chunk, date:create and date:modify texts): left out,
# the same commit draws the same bytes, and what embeds a picture is not rebuilt for a clock.
NO_TIME_STAMPS = ["-define", "png:exclude-chunks=date,time"]


def parse_args():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--source-root", required=True, help="project root (assets/story/endings.json is read there)")
    p.add_argument("--asset-dir", required=True, help="where the game's assets go (assets/... -> ASSET_DIR/...)")
    p.add_argument("--embed-dir", required=True, help="where the engine's built-in pictures go")
    p.add_argument("--work-dir", required=True, help="scratch folder for SVG sources and the cache")
    p.add_argument("--stamp", help="file touched when everything is up to date")
    # The cores this process may run on (a CI box pinned to two sees two), not every core of the machine.
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 2)
    p.add_argument("--only", action="append", default=[], help="render only paths containing this text")
    p.add_argument("--list-outputs", action="store_true", help="print every output file and stop")
    p.add_argument("--rsvg", default=shutil.which("rsvg-convert") or "rsvg-convert")
    p.add_argument("--convert", default=shutil.which("convert") or "convert")
    return p.parse_args()


def jobs_for(args):
    manifest = catalogue.load(args.source_root)
    jobs = []
    for entry in catalogue.all_pictures(manifest):
        out = os.path.join(args.asset_dir, catalogue.asset_relative(entry["path"]))
        jobs.append((entry, out))
    for entry in manifest["embedded"]:
        jobs.append((entry, os.path.join(args.embed_dir, entry["file"])))
    for entry in manifest["embedded_files"]:
        jobs.append((entry, os.path.join(args.embed_dir, entry["file"])))
    return manifest, jobs


def key_of(entry):
    return entry.get("path") or entry["resource"]


def build_source(entry):
    """The recipe's output: ('svg', text) or ('bytes', data)."""
    made = recipe_for(key_of(entry))(entry)
    if isinstance(made, (bytes, bytearray)):
        return "bytes", bytes(made)
    return "svg", made.text()


def render(job, args, work):
    entry, out, kind, source = job
    w, h = entry.get("size", (0, 0))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp_dir = tempfile.mkdtemp(dir=work)
    try:
        if kind == "bytes":
            tmp = os.path.join(tmp_dir, "out")
            with open(tmp, "wb") as f:
                f.write(source)
        else:
            svg = os.path.join(tmp_dir, "in.svg")
            with open(svg, "w", encoding="utf-8") as f:
                f.write(source)
            png = os.path.join(tmp_dir, "out.png")
            subprocess.run([args.rsvg, "-w", str(w), "-h", str(h), "-o", png, svg], check=True,
                           stderr=subprocess.PIPE)
            tmp = png
            if entry.get("pixel"):
                # What the game tests by pixels is either fully opaque or fully clear.
                hard = os.path.join(tmp_dir, "hard.png")
                subprocess.run([args.convert, png, "-channel", "A", "-threshold", "50%", "+channel", *NO_TIME_STAMPS,
                                "PNG32:" + hard], check=True, stderr=subprocess.PIPE)
                tmp = hard
            if out.endswith(".jpg"):
                jpg = os.path.join(tmp_dir, "out.jpg")
                subprocess.run([args.convert, png, "-background", "black", "-alpha", "remove",
                                "-quality", "90", jpg], check=True, stderr=subprocess.PIPE)
                tmp = jpg
            elif entry.get("opaque"):
                flat = os.path.join(tmp_dir, "flat.png")
                subprocess.run([args.convert, tmp, "-background", "black", "-alpha", "remove", "-alpha", "off",
                                *NO_TIME_STAMPS, "PNG24:" + flat], check=True, stderr=subprocess.PIPE)
                tmp = flat
        if out.endswith(".png") and entry.get("size"):
            got = png_size(tmp)
            if tuple(got) != (w, h):
                raise RuntimeError(f"{key_of(entry)}: rendered {got[0]}x{got[1]}, wanted {w}x{h}")
        os.replace(tmp, out)
    except subprocess.CalledProcessError as e:
        raise RuntimeError(f"{key_of(entry)}: {e.cmd[0]} failed: {e.stderr.decode(errors='replace')}") from e
    finally:
        shutil.rmtree(tmp_dir, ignore_errors=True)
    return out


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    args = parse_args()
    manifest, jobs = jobs_for(args)
    if args.list_outputs:
        for _, out in jobs:
            print(out)
        return 0

    os.makedirs(args.work_dir, exist_ok=True)
    cache_path = os.path.join(args.work_dir, "cache.json")
    try:
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
    except (FileNotFoundError, ValueError):
        cache = {}

    todo = []
    hashes = {}
    for entry, out in jobs:
        if args.only and not any(o in key_of(entry) for o in args.only):
            continue
        kind, source = build_source(entry)
        h = hashlib.sha256((PIPELINE + json.dumps(entry, sort_keys=True) + source).encode("utf-8")
                           if kind == "svg" else (PIPELINE + json.dumps(entry, sort_keys=True)).encode() + source)
        digest = h.hexdigest()
        hashes[out] = digest
        if cache.get(out) == digest and os.path.exists(out):
            continue
        todo.append((entry, out, kind, source))

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(render, job, args, args.work_dir): job for job in todo}
        for fut in concurrent.futures.as_completed(futures):
            job = futures[fut]
            try:
                fut.result()
                cache[job[1]] = hashes[job[1]]
            except Exception as e:  # report every broken picture, not only the first
                failures.append(str(e))
                cache.pop(job[1], None)
    with open(cache_path, "w", encoding="utf-8") as f:
        json.dump(cache, f, indent=0, sort_keys=True)
    if failures:
        for msg in sorted(failures):
            print(f"make_art: {msg}", file=sys.stderr)
        return 1

    if not args.only:
        pics = sorted(e["path"] for e in catalogue.all_pictures(manifest))
        write_if_changed(os.path.join(args.asset_dir, "lists", "art.list"), "".join(p + "\n" for p in pics))
        embedded = sorted(f"{e['resource']}\t{e['file']}" for e in manifest["embedded"] + manifest["embedded_files"])
        write_if_changed(os.path.join(args.embed_dir, "lists", "art.list"), "".join(p + "\n" for p in embedded))
        if args.stamp:
            with open(args.stamp, "w", encoding="utf-8") as f:
                f.write(f"{len(jobs)} pictures\n")
    print(f"make_art: {len(todo)} rendered, {len(jobs) - len(todo)} up to date")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except catalogue.CatalogueError as e:
        print(f"make_art: {e}", file=sys.stderr)
        sys.exit(1)
