#!/usr/bin/env python3
"""Checks, after a build, every sound, music track and font that assets/audio/outputs.txt names:
it exists, decodes, has the length and shape the game relies on, fonts load with the glyphs
and names they need. Prints one line per fault and a closing count; exits non-zero on any fault.

Usage: check_audio.py --outputs FILE --assets DIR --embedded DIR --group sounds|music|fonts|lists [--endings FILE]
"""

import argparse
import json
import math
import os
import shlex
import struct
import subprocess
import sys
from array import array

sys.dont_write_bytecode = True  # the font tool is imported from the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "audio"))
import fonts  # noqa: E402  the font tool's own reader of name tables

RATE = 44100
QUOTES = (0x2018, 0x2019, 0x201C, 0x201D)


def read_outputs(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = shlex.split(line)
            checks = {}
            for c in fields[3:]:
                key, _, value = c.partition("=")
                checks[key] = value
            entries.append({"line": no, "kind": fields[0], "output": fields[1], "source": fields[2], "checks": checks})
    return entries


def place(entry, assets, embedded):
    out = entry["output"]
    if out.startswith("assets/"):
        return os.path.join(assets, out[len("assets/"):])
    return os.path.join(embedded, out)


def decode(path):
    """Whole file decoded to 16-bit stereo PCM: (left, right) lists, or an error text."""
    info = subprocess.run(["ogginfo", path], capture_output=True, text=True)
    if info.returncode != 0:
        return None, f"ogginfo rejects it: {info.stdout.strip().splitlines()[-1:]}"
    head = subprocess.run(["soxi", "-c", path], capture_output=True, text=True)
    rate = subprocess.run(["soxi", "-r", path], capture_output=True, text=True)
    if head.stdout.strip() != "2" or rate.stdout.strip() != str(RATE):
        return None, f"is {head.stdout.strip()} channels at {rate.stdout.strip()} Hz, not stereo at {RATE} Hz"
    pcm = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", "-"],
                         capture_output=True)
    if pcm.returncode != 0 or not pcm.stdout:
        return None, "does not decode"
    samples = array("h")
    samples.frombytes(pcm.stdout)
    if sys.byteorder != "little":
        samples.byteswap()
    return (samples[0::2], samples[1::2]), None


def rms(xs):
    return math.sqrt(sum(x * x for x in xs) / max(1, len(xs))) / 32768.0


# Effects' loudness: the RMS of their loudest 300 ms, within this band.
LOUDNESS_LOW, LOUDNESS_HIGH = 0.17, 0.27


def short_term_loudness(left, right):
    n = len(left)
    win = max(1, min(n, int(0.3 * RATE)))
    acc = [0]
    total = 0
    for a, b in zip(left, right):
        total += a * a + b * b
        acc.append(total)
    best = max(acc[s + win] - acc[s] for s in range(0, n - win + 1, max(1, win // 8)))
    return math.sqrt(best / (2 * win)) / 32768.0


# A loop's last and first 100 ms play back to back and may differ by this much: its closing bar leads into
# the first as the music does at every other bar line. A one-shot may end in this much silence, where
# silence is a 10 ms stretch under SILENCE_RMS (about -50 dBFS).
SEAM_DB = 1.5
# Looped music plays for as long as a player stays, each track at one level with the others: its RMS within
# MUSIC_RMS_DB of MUSIC_RMS_DBFS, its peaks under MUSIC_PEAK_DBFS.
MUSIC_RMS_DBFS, MUSIC_RMS_DB, MUSIC_PEAK_DBFS = -17.0, 1.0, -3.0
MAX_SILENT_TAIL_S = 0.3
SILENCE_RMS = 0.003


def check_sound(entry, path, faults, pairs):
    name = entry["output"]
    got, err = decode(path)
    if err:
        faults.append(f"{name}: {err}")
        return
    left, right = got
    n = len(left)
    checks = entry["checks"]
    peak = max(max(map(abs, left)), max(map(abs, right))) / 32768.0
    if peak < 0.05:
        faults.append(f"{name}: nearly silent (peak {peak:.3f})")
    clipped = sum(1 for x in left if abs(x) >= 32767) + sum(1 for x in right if abs(x) >= 32767)
    if clipped > 8:
        faults.append(f"{name}: clips on {clipped} samples")
    if entry["kind"] == "sound":
        # Effects sit at one loudness, so that no sting stands out; a click too short to reach it stays under.
        level = short_term_loudness(left, right)
        if not LOUDNESS_LOW <= level <= LOUDNESS_HIGH and not (level < LOUDNESS_LOW and peak > 0.8):
            faults.append(f"{name}: short-term loudness {level:.3f} rms, effects sit between "
                          f"{LOUDNESS_LOW} and {LOUDNESS_HIGH}")
    if "frames" in checks and n != int(checks["frames"]):
        faults.append(f"{name}: {n} samples per channel, the engine expects {checks['frames']}")
    if "max" in checks and n / RATE > float(checks["max"]) + 1e-9:
        faults.append(f"{name}: lasts {n / RATE:.3f} s, must be at most {checks['max']} s")
    if "min" in checks and n / RATE < float(checks["min"]) - 1e-9:
        faults.append(f"{name}: lasts {n / RATE:.3f} s, must be at least {checks['min']} s")
    if "pair" in checks:
        pairs.setdefault(checks["pair"], []).append((name, n))
    ms10 = RATE // 100
    if "loop" in checks and entry["kind"] == "music":
        level = 10 * math.log10(max(1e-12, (sum(x * x for x in left) + sum(x * x for x in right)) / (2 * n))) \
            - 20 * math.log10(32768)
        if abs(level - MUSIC_RMS_DBFS) > MUSIC_RMS_DB or 20 * math.log10(peak) >= MUSIC_PEAK_DBFS:
            faults.append(f"{name}: {level:.1f} dBFS RMS with peaks at {20 * math.log10(peak):.1f} dBFS; looped "
                          f"music sits at {MUSIC_RMS_DBFS:g} (within {MUSIC_RMS_DB:g} dB), peaks under {MUSIC_PEAK_DBFS:g}")
    if "loop" in checks:
        # A seam shows as a jump across the wrap far larger than the music's own steps.
        for side, xs in (("left", left), ("right", right)):
            steps = sorted(abs(xs[i + 1] - xs[i]) for i in range(0, n - 1, 7))
            typical = steps[int(len(steps) * 0.99)]
            wrap = abs(xs[0] - xs[-1])
            if wrap > max(2 * typical, 300):
                faults.append(f"{name}: {side} jumps by {wrap} where it loops (99% of steps stay under {typical})")
            # Nor may the level drop to silence at either side of the seam.
            head, tail = rms(xs[:5 * ms10]), rms(xs[-5 * ms10:])
            if min(head, tail) < 0.002:
                faults.append(f"{name}: {side} is silent at the loop point (start {head:.4f}, end {tail:.4f} rms)")
                continue
            # Or dip: the last and first 100 ms play back to back, so they must sit at one level.
            head, tail = rms(xs[:10 * ms10]), rms(xs[-10 * ms10:])
            step = 20 * math.log10(tail / head)
            if abs(step) > SEAM_DB:
                faults.append(f"{name}: {side} ends {step:+.1f} dB from its start across the loop point "
                              f"(last and first 100 ms: {tail:.4f}, {head:.4f} rms; at most {SEAM_DB} dB apart)")
    else:
        # A one-shot fades out: cutting it off would click.
        for side, xs in (("left", left), ("right", right)):
            if abs(xs[-1]) > 300 or abs(xs[0]) > 3000:
                faults.append(f"{name}: {side} starts at {xs[0]} and ends at {xs[-1]}, not near silence")
        # Nor does it run on in silence: the game waits for some one-shots to finish before it lets go.
        last = n
        while last > ms10 and max(rms(left[last - ms10:last]), rms(right[last - ms10:last])) < SILENCE_RMS:
            last -= ms10
        if (n - last) / RATE > MAX_SILENT_TAIL_S:
            faults.append(f"{name}: ends in {(n - last) / RATE:.2f} s of silence, at most {MAX_SILENT_TAIL_S} s")
    if "ends" in checks:
        tail = max(rms(left[-5 * ms10:]), rms(right[-5 * ms10:]))
        if tail > 0.003:
            faults.append(f"{name}: still sounding at its end ({tail:.4f} rms in the last 50 ms); it must end")


def fc(path, fmt):
    done = subprocess.run(["fc-query", "-f", fmt, path], capture_output=True, text=True)
    return done.returncode, done.stdout


def check_font(entry, path, faults):
    name = entry["output"]
    rc, out = fc(path, "%{fontformat}|%{family}|%{style}|%{charset}\n")
    if rc != 0 or not out.strip():
        faults.append(f"{name}: fc-query cannot load it")
        return
    fmt, family, style, charset = out.splitlines()[0].split("|", 3)
    want = entry["checks"].get("outlines") or ("TrueType" if name.endswith(".ttf") else "CFF")
    if fmt != want:
        faults.append(f"{name}: holds {fmt} outlines, its extension promises {want}")
    covered = set()
    for part in charset.split():
        lo, _, hi = part.partition("-")
        covered.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    missing = [f"U+{c:04X}" for c in QUOTES if c not in covered]
    if missing:
        faults.append(f"{name}: lacks the typographic quotes {' '.join(missing)}")
    for key, got in (("family", family), ("style", style)):
        if key in entry["checks"] and entry["checks"][key] not in got.split(","):
            faults.append(f"{name}: {key} is '{got}', the engine asks for '{entry['checks'][key]}'")
    if "ascender" in entry["checks"]:
        with open(path, "rb") as f:
            _, tables = fonts.read_tables(f.read(), path)
        got = struct.unpack_from(">h", tables["hhea"], 4)[0]
        if got != int(entry["checks"]["ascender"]):
            faults.append(f"{name}: its ascent is {got} units, not the {entry['checks']['ascender']} asked for")


def font_names(path):
    with open(path, "rb") as f:
        _, tables = fonts.read_tables(f.read(), path)
    return fonts.read_names(tables.get("name", b"\0\0\0\0\0\6"))


def check_notice(entry, path, root, faults):
    """The copyright record survives the build: a copied font keeps its source's, and a pixel font made from
    a console font (which carries none) holds the copyright lines and licence text of its notice= file."""
    name = entry["output"]
    source = entry["source"]
    try:
        got = font_names(path)
        if source.startswith("psf:"):
            notice = entry["checks"].get("notice")
            if not notice:
                faults.append(f"{name}: made from a console font without notice=, so it names no copyright")
                return
            holders, licence = fonts.debian_notice(notice)
            lost = [h for h in holders if h not in got.get(0, "")]
            if lost:
                faults.append(f"{name}: its copyright record lacks '{'; '.join(lost)}'")
            if got.get(13, "") != licence:
                faults.append(f"{name}: its licence record is not the licence text of {notice}")
        else:
            want = font_names(source if os.path.isabs(source) else os.path.join(root, source)).get(0)
            if want and got.get(0) != want:
                faults.append(f"{name}: lost its copyright record '{want}'")
    except (OSError, fonts.FontError) as e:
        faults.append(f"{name}: copyright unreadable ({e})")


def check_licences(entries, assets, embedded, faults):
    """Every font shipped in the asset folder has its licence beside it in the build output: a licence named
    after the font ("arial-OFL.txt" for "arial.ttf"), or else one of its folder named after no font there."""
    fonts = [e for e in entries if e["kind"] == "font" and e["output"].startswith("assets/")]
    licences = [e for e in entries if e["kind"] == "licence"]
    for e in licences:
        path = place(e, assets, embedded)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            faults.append(f"{e['output']}: not built ({path})")
    for font in fonts:
        folder, name = os.path.split(font["output"])
        stem = os.path.splitext(name)[0]
        stems = {os.path.splitext(os.path.basename(f["output"]))[0] for f in fonts
                 if os.path.dirname(f["output"]) == folder}
        beside = [os.path.basename(e["output"]) for e in licences if os.path.dirname(e["output"]) == folder]
        own = [b for b in beside if b.startswith(stem + "-")]
        shared = [b for b in beside if not any(b.startswith(s + "-") for s in stems)]
        if not own and not shared:
            faults.append(f"{font['output']}: no licence beside it (want {stem}-LICENCE.txt or a licence of "
                          f"{folder}/ named after none of its fonts)")


def check_lists(entries, assets, embedded, faults):
    for root, prefix in ((assets, "assets/"), (embedded, "gx/")):
        path = os.path.join(root, "lists", "audio.list")
        want = sorted(e["output"] for e in entries if e["output"].startswith(prefix) and e["kind"] != "licence")
        try:
            with open(path, encoding="utf-8") as f:
                got = sorted(ln.strip() for ln in f if ln.strip())
        except OSError:
            faults.append(f"{path}: missing")
            continue
        for extra in sorted(set(got) - set(want)):
            faults.append(f"{path}: lists {extra}, which is not made")
        for lost in sorted(set(want) - set(got)):
            faults.append(f"{path}: does not list {lost}")
        if len(got) != len(set(got)):
            faults.append(f"{path}: lists a path twice")


# The game turns an ending's sound name into a file by this table.
CHARACTER_SOUNDS = {
    "PigsBad": "assets/sounds/ogg/event_pig_bad.ogg",
    "PigsGood": "assets/sounds/ogg/event_pig_good.ogg",
    "PigsNeutral": "assets/sounds/ogg/event_pig_neutral.ogg",
    "VavaBad": "assets/sounds/ogg/event_vava_bad.ogg",
    "VavaGood": "assets/sounds/ogg/event_vava_good.ogg",
    "VavaNeutral": "assets/sounds/ogg/event_vava_neutral.ogg",
}


def check_endings(path, entries, faults):
    """Every character sound the endings name must be one of the sounds made."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        faults.append(f"{path}: unreadable ({e})")
        return

    def names(x):
        if isinstance(x, dict):
            for k, v in x.items():
                if k in ("statOneSnd", "statTwoSnd"):
                    yield v
                else:
                    yield from names(v)
        elif isinstance(x, list):
            for v in x:
                yield from names(v)

    made = {e["output"] for e in entries}
    for name in sorted({n for n in names(data) if n is not None}, key=str):
        target = CHARACTER_SOUNDS.get(name)
        if target is None:
            faults.append(f"{path}: names the sound '{name}', which is none of {', '.join(sorted(CHARACTER_SOUNDS))}")
        elif target not in made:
            faults.append(f"{path}: '{name}' plays {target}, which is not made")


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--outputs", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--embedded", required=True)
    ap.add_argument("--group", required=True, choices=("sounds", "music", "fonts", "lists"))
    ap.add_argument("--endings", help="the story's endings file, whose character sounds must be made")
    a = ap.parse_args(argv)
    entries = read_outputs(a.outputs)
    tree = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(a.outputs))))  # assets/audio/outputs.txt
    faults = []
    checked = 0
    seen = set()
    for e in entries:
        if e["output"] in seen:
            faults.append(f"{a.outputs}: line {e['line']}: {e['output']} is named twice")
        seen.add(e["output"])
    if a.group == "lists":
        check_lists(entries, a.assets, a.embedded, faults)
        checked = 2
        if a.endings and os.path.exists(a.endings):
            check_endings(a.endings, entries, faults)
            checked += 1
    else:
        kind = {"sounds": "sound", "music": "music", "fonts": "font"}[a.group]
        pairs = {}
        for e in entries:
            if e["kind"] != kind:
                continue
            checked += 1
            path = place(e, a.assets, a.embedded)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                faults.append(f"{e['output']}: not built ({path})")
                continue
            if kind == "font":
                check_font(e, path, faults)
                check_notice(e, path, tree, faults)
            else:
                check_sound(e, path, faults, pairs)
        if kind == "font":
            check_licences(entries, a.assets, a.embedded, faults)
        for pair, members in sorted(pairs.items()):
            if len(members) != 2:
                faults.append(f"pair {pair}: has {len(members)} layers, not 2")
            elif members[0][1] != members[1][1]:
                faults.append(f"pair {pair}: {members[0][0]} has {members[0][1]} samples, "
                              f"{members[1][0]} {members[1][1]}; layers must play in sync")
    for f in faults:
        print(f"FAULT {f}")
    bad = len({f.split(":")[0] for f in faults})
    print(f"{a.group}: {checked - min(bad, checked)} passed, {min(bad, checked)} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
