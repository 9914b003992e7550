#!/usr/bin/env python3
"""Renders one sound recipe (JSON) to a 16-bit stereo 44.1 kHz WAV, or through oggenc to Ogg Vorbis.

Usage: synth.py RECIPE[#VARIANT] [--variant NAME] (--wav OUT | --ogg OUT) [--oggenc PATH] [--quality Q] [--jobs N]
       synth.py RECIPE --each VARIANT OUT [--each VARIANT OUT ...] [--oggenc PATH] [--jobs N]

A recipe is a piece: tempo, bars, chords and parts (melody, chords, bass, drums) and timed events,
optionally played through several sections that change the chords and phrases or leave parts out.
A looped piece is rendered around a circle, so that tails that run past the end sound again at the
start and the loop point has no seam; a one-shot ends where its sound dies away. Standard library
only; bad recipes fail naming the file.

The work is shared over the cores this process may use (--jobs): the variants of --each, or a piece's
notes, its pan buses and its two channels. Each share is computed by the same code in any process and
put together in a fixed order, so the bytes do not depend on the number of processes.
"""

import argparse
import gc
import json
import math
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile
import wave
import zlib
from array import array
from itertools import repeat
from operator import add, mul, sub

# The synthesiser runs from the source tree: keep it free of bytecode caches.
sys.dont_write_bytecode = True

import voices  # noqa: E402
from voices import SR, frames  # noqa: E402


class RecipeError(Exception):
    pass


# Every field a recipe may use; anything else is a typo that would otherwise pass unnoticed.
PIECE_KEYS = {"about", "tempo", "meter", "bars", "loop", "tail", "chords", "transpose", "phrases", "parts",
              "events", "room", "rms", "loudness", "peak", "normalize", "gain", "frames", "length", "fade_out",
              "sections"}
# A section plays the piece's parts again after the ones before it, with its own chords and phrases,
# leaving out the parts whose type or instrument it mutes; a part that names its sections (counted from 1)
# plays in those alone, as a fill does in the bars that lead back into the loop.
SECTION_KEYS = {"about", "bars", "chords", "phrases", "mute"}
PART_KEYS = {"type", "inst", "gain", "pan", "transpose", "legato", "start", "notes", "repeat", "style", "center",
             "hits", "length", "strum", "step", "order", "ring", "count", "octave", "pattern", "grid", "only",
             "skip", "mute", "sections"}
EVENT_KEYS = {"gen", "at", "gain", "pan", "note", "dur", "f0", "f1", "glide", "decay", "attack", "release",
              "partials", "vibrato", "lp", "hp", "env", "peak", "ratio", "index", "contour", "formants",
              "breath", "rough", "tilt"}


def check_keys(obj, allowed, where):
    if not isinstance(obj, dict):
        raise RecipeError(f"{where}: expected an object")
    unknown = sorted(set(obj) - allowed)
    if unknown:
        raise RecipeError(f"{where}: unknown field '{unknown[0]}'")


# ---- recipe loading -------------------------------------------------------------------------------

def load_piece(target):
    """Reads 'file.json' or 'file.json#variant'; a variant's fields override the shared ones."""
    path, _, variant = target.partition("#")
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        raise RecipeError(f"{path}: cannot read: {e.strerror}")
    except json.JSONDecodeError as e:
        raise RecipeError(f"{path}: line {e.lineno}: {e.msg}")
    if not isinstance(data, dict):
        raise RecipeError(f"{path}: expected an object")
    variants = data.pop("variants", None)
    where = path
    if variant:
        if not isinstance(variants, dict) or variant not in variants:
            raise RecipeError(f"{path}: variants.{variant}: no such variant")
        merged = dict(data)
        merged.update(variants[variant])
        data = merged
        where = f"{path}#{variant}"
    elif variants is not None:
        raise RecipeError(f"{path}: has variants; name one as {path}#NAME")
    return data, where


# ---- notes and chords -----------------------------------------------------------------------------

NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
PITCH_CLASS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_RE = re.compile(r"^([A-G])([#b]?)(maj7|m7|m6|madd9|m|dim|aug|sus4|sus2|add9|7|6|9)?(?:/([A-G][#b]?))?$")
QUALITIES = {
    None: (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "m6": (0, 3, 7, 9), "6": (0, 4, 7, 9), "9": (0, 4, 7, 10, 14), "add9": (0, 4, 7, 14),
    "madd9": (0, 3, 7, 14), "dim": (0, 3, 6), "aug": (0, 4, 8), "sus4": (0, 5, 7), "sus2": (0, 2, 7),
}


def pitch_class(letter, accidental):
    pc = PITCH_CLASS[letter.upper()]
    return (pc + (1 if accidental == "#" else -1 if accidental == "b" else 0)) % 12


def parse_note(text, where):
    if isinstance(text, (int, float)):
        return float(text)
    m = NOTE_RE.match(text)
    if not m:
        raise RecipeError(f"{where}: '{text}' is not a note (like C4, F#5, Bb3)")
    return float(12 * (int(m.group(3)) + 1) + pitch_class(m.group(1), m.group(2)))


class Chord:
    def __init__(self, text, where):
        m = CHORD_RE.match(text)
        if not m:
            raise RecipeError(f"{where}: '{text}' is not a chord (like C, Am, G7, D/F#)")
        self.name = text
        self.root = pitch_class(m.group(1), m.group(2))
        self.intervals = QUALITIES[m.group(3)]
        self.bass = pitch_class(m.group(4)[0], m.group(4)[1:]) if m.group(4) else self.root

    def voiced(self, center):
        """Close voicing: each chord tone at the pitch nearest to center (within an octave)."""
        tones = []
        for iv in self.intervals:
            pc = (self.root + iv) % 12
            m = center - 5 + ((pc - (center - 5)) % 12)
            tones.append(m)
        return sorted(tones)

    def degree(self, deg, octave):
        """Bass pitch: '1' root (or slash bass), '3', '5', '7', '8' octave, '-5' fifth below."""
        base = 12 * (octave + 1) + self.bass
        third = next((iv for iv in self.intervals if iv in (3, 4)), 4)
        fifth = next((iv for iv in self.intervals if iv in (6, 7, 8)), 7)
        seventh = next((iv for iv in self.intervals if iv in (9, 10, 11)), 10)
        root = 12 * (octave + 1) + self.root
        table = {"1": base, "3": root + third, "5": root + fifth, "7": root + seventh,
                 "8": base + 12, "-5": root + fifth - 12, "2": root + 2, "6": root + 9}
        if deg not in table:
            raise KeyError(deg)
        return table[deg]


def parse_chords(text, meter, where):
    """'C Am | F G:1 C:1' -> [(start beat, length in beats, Chord)], bars split by weight."""
    out = []
    beat = 0.0
    for bar in text.split("|"):
        tokens = bar.split()
        if not tokens:
            continue
        weights = []
        for tok in tokens:
            name, _, w = tok.partition(":")
            weights.append((name, float(w) if w else 1.0))
        total = sum(w for _, w in weights)
        for name, w in weights:
            length = meter * w / total
            out.append((beat, length, Chord(name, where)))
            beat += length
    return out


def parse_melody(text, phrases, where, meter=None):
    """'E5/.5 G5/.5 r/1 | ...' -> [(start beat, beats, midi or None, accent)]; '@name' inserts a phrase."""
    out = []
    beat = 0.0
    bar_start = 0.0
    bar_no = 1

    def check_bar():
        if meter is not None and abs((beat - bar_start) - meter) > 1e-6:
            raise RecipeError(f"{where}: bar {bar_no} holds {beat - bar_start:g} beats, not {meter:g}")

    for tok in text.split():
        if tok == "|":
            check_bar()
            bar_start = beat
            bar_no += 1
            continue
        if tok.startswith("@"):
            name = tok[1:]
            if name not in phrases:
                raise RecipeError(f"{where}: no phrase named '{name}'")
            for s, d, m, acc in parse_melody(phrases[name], phrases, f"{where}: phrase '{name}'", meter):
                out.append((beat + s, d, m, acc))
            beat += phrase_length(phrases[name], phrases, where)
            continue
        accent = 1.0
        if tok.endswith("!"):
            accent, tok = 1.25, tok[:-1]
        elif tok.endswith("?"):
            accent, tok = 0.7, tok[:-1]
        name, sep, dur = tok.partition("/")
        if not sep:
            raise RecipeError(f"{where}: '{tok}' needs a length, like E5/.5")
        try:
            d = eval_beats(dur)
        except ValueError:
            raise RecipeError(f"{where}: '{tok}': bad length")
        if name.lower() != "r":
            out.append((beat, d, parse_note(name, where), accent))
        beat += d
    if meter is not None and "|" in text and beat > bar_start:
        check_bar()
    return out


def phrase_length(text, phrases, where):
    total = 0.0
    for tok in text.split():
        if tok == "|":
            continue
        if tok.startswith("@"):
            total += phrase_length(phrases[tok[1:]], phrases, where)
            continue
        total += eval_beats(tok.rstrip("!?").partition("/")[2])
    return total


def eval_beats(text):
    return float(text)


# ---- work shared over the cores -------------------------------------------------------------------

def cores():
    """The cores this process may run on (a CPU affinity mask counts, as under taskset)."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


_work = []  # what the forked workers of fan_out compute: they inherit it, nothing of it is sent


def _run(i):
    fn, item = _work[i]
    return fn(item)


def fan_out(fn, items, jobs):
    """[fn(item) for item in items], on up to jobs forked processes; in this one when one will do."""
    global _work
    if jobs <= 1 or len(items) <= 1:
        return [fn(item) for item in items]
    _work = [(fn, item) for item in items]
    # Frozen, the objects made so far are left alone by the workers' collector, so their pages stay shared.
    gc.freeze()
    try:
        with multiprocessing.get_context("fork").Pool(min(jobs, len(items))) as pool:
            return pool.map(_run, range(len(items)), chunksize=1)
    finally:
        gc.unfreeze()
        _work = []


def note_samples(spec):
    inst, midi, dur_s = spec
    return array("d", voices.note(inst, voices.midi_to_hz(midi), dur_s))


# ---- arrangement ----------------------------------------------------------------------------------

PAN_STEP = 0.35


def bus_of(pan):
    # Left, centre and right are plenty, and each bus costs passes over the whole piece.
    return max(-1.0, min(1.0, round(pan / PAN_STEP))) * PAN_STEP


def bus_mix(job):
    """One pan bus: its notes added in the order they were placed. A loop wraps what runs past its end back
    to its start."""
    n, loop, notes = job
    buf = [0.0] * n
    for start, samples, gain in notes:
        pos = start % n if loop else start
        done = 0
        while done < len(samples) and pos < n:
            take = min(len(samples) - done, n - pos)
            piece = samples if (done == 0 and take == len(samples)) else samples[done:done + take]
            buf[pos:pos + take] = map(add, buf[pos:pos + take], map(mul, piece, repeat(gain)))
            done += take
            if not loop:
                break
            pos = 0
    return array("d", buf)


def channel_mix(job):
    """One channel from the buses, constant power, then through its side of the room."""
    side, n, loop, buses, room = job
    out = [0.0] * n
    for pan, buf in buses:
        angle = (pan + 1.0) * math.pi / 4.0
        g = (math.cos(angle) if side == 0 else math.sin(angle)) * 1.41421356
        if pan == 0.0:
            out = list(map(add, out, buf))
        else:
            out = list(map(add, out, map(mul, buf, repeat(g))))
    if room:
        delay_s = float(room.get("delay", 0.11))
        apply_room(out, delay_s * (1.31 if side else 1.0), float(room.get("feedback", 0.35)),
                   float(room.get("mix", 0.3)), loop)
    return array("d", out)


class Renderer:
    def __init__(self, piece, where, cache=None):
        self.p = piece
        self.where = where
        # Notes may be shared between the variants of one recipe; drum noise stays each variant's own.
        self.cache = {} if cache is None else cache
        # Seeded by the recipe's own name, not the folder it lies in: every checkout renders the same noise.
        self.rng = voices.new_rng(os.path.basename(where))
        self.tempo = float(piece.get("tempo", 120))
        self.meter = float(piece.get("meter", 4))
        self.beat_s = 60.0 / self.tempo
        self.transpose = float(piece.get("transpose", 0))
        self.phrases = piece.get("phrases", {})
        self.offset = 0.0  # beats before the section being placed
        self.loop_end = None  # a loop's length in beats, once known
        self.events = []   # (start frame, samples or a note's key, gain, pan)
        self.pending = {}  # new notes' keys: (instrument, pitch, seconds)

    # Frames since the piece's start for a position in beats.
    def at(self, beat):
        return int(round(beat * self.beat_s * SR))

    def pitched(self, inst, midi, dur_s):
        """A note's key: its samples are made with the piece's other new notes, once they are all known."""
        key = (inst, midi, round(dur_s, 3))
        if key not in self.cache and key not in self.pending:
            if inst not in voices.INSTRUMENTS:
                raise RecipeError(f"{self.where}: no instrument '{inst}'")
            self.pending[key] = (inst, midi, dur_s)
        return key

    def make_notes(self, jobs):
        made = fan_out(note_samples, list(self.pending.values()), jobs)
        for key, samples in zip(self.pending, made):
            self.cache[key] = samples.tolist()
        self.pending = {}
        self.events = [(s, self.cache[x] if isinstance(x, tuple) else x, g, pan) for s, x, g, pan in self.events]

    def hit(self, name):
        key = (name, self.where)
        got = self.cache.get(key)
        if got is None:
            if name not in voices.DRUMS:
                raise RecipeError(f"{self.where}: no drum '{name}'")
            got = voices.drum(name, self.rng)
            self.cache[key] = got
        return got

    def place(self, beat, samples, gain, pan):
        self.events.append((self.at(self.offset + beat), samples, gain, pan))

    def gate(self, beat, beats, legato):
        """Seconds a note sounds: its beats shortened by the legato, except that a note sounding in a loop's
        last beat holds at least up to the wrap, so its release rings into the start instead of leaving a
        gap at the seam."""
        start = self.offset + beat
        if self.loop_end is not None and start + beats > self.loop_end - 1.0 + 1e-6 and start < self.loop_end:
            return max(beats * legato, self.loop_end - start) * self.beat_s
        return beats * legato * self.beat_s

    def part(self, idx, part, chords, bars):
        where = f"{self.where}: parts[{idx}]"
        kind = part.get("type", "melody")
        gain = float(part.get("gain", 0.5))
        pan = float(part.get("pan", 0.0))
        inst = part.get("inst", "harp")
        tr = self.transpose + float(part.get("transpose", 0))
        legato = float(part.get("legato", 0.92))
        start = float(part.get("start", 0.0))
        total_beats = bars * self.meter if bars else None
        if kind == "melody":
            notes = parse_melody(part.get("notes", ""), self.phrases, where, self.meter)
            length = phrase_length(part.get("notes", ""), self.phrases, where)
            reps = int(part.get("repeat", 1))
            for r in range(reps):
                for s, d, m, acc in notes:
                    beat = start + r * length + s
                    if total_beats is not None and beat >= total_beats - 1e-9:
                        continue
                    # Down-beats lean in a little, as a player would.
                    lean = 1.0 if abs(beat - round(beat)) < 1e-6 else 0.86
                    samples = self.pitched(inst, m + tr, self.gate(beat, d, legato))
                    self.place(beat, samples, gain * acc * lean, pan)
            return
        if not chords:
            raise RecipeError(f"{where}: a {kind} part needs 'chords'")
        if kind == "chords":
            style = part.get("style", "block")
            center = int(parse_note(part.get("center", "C4"), where) + tr)
            hits = part.get("hits")
            hit_len = float(part.get("length", 0.5))
            # A few milliseconds between the voices, as a hand strums; it also keeps attacks from piling up.
            strum = float(part.get("strum", 0.012)) / self.beat_s
            for cstart, clen, chord in chords:
                tones = chord.voiced(center)
                if style == "block":
                    for i, m in enumerate(tones):
                        self.place(cstart + strum * i,
                                   self.pitched(inst, m, self.gate(cstart, clen, legato)), gain / len(tones) ** 0.5, pan)
                elif style == "hits":
                    for h in hits:
                        for bar_off in range(int(math.ceil(clen / self.meter)) + 1):
                            b = cstart - (cstart % self.meter) + bar_off * self.meter + float(h)
                            if cstart - 1e-9 <= b < cstart + clen - 1e-9:
                                for i, m in enumerate(tones):
                                    self.place(b + strum * i, self.pitched(inst, m, self.gate(b, hit_len, 1.0)),
                                               gain / len(tones) ** 0.5, pan)
                elif style == "arp":
                    step = float(part.get("step", 0.5))
                    order = part.get("order", [0, 1, 2, 3])
                    ring = float(part.get("ring", 2.0))
                    ext = tones + [t + 12 for t in tones] + [t + 24 for t in tones]
                    count = int(round(clen / step))
                    if "count" in part:
                        count = min(count, int(part["count"]))
                    for k in range(count):
                        m = ext[order[k % len(order)] % len(ext)]
                        self.place(cstart + k * step, self.pitched(inst, m, step * ring * self.beat_s), gain, pan)
                else:
                    raise RecipeError(f"{where}: unknown chord style '{style}'")
            return
        if kind == "bass":
            octave = int(part.get("octave", 2))
            pattern = part.get("pattern", [[0, "1", self.meter]])
            for cstart, clen, chord in chords:
                bar0 = cstart - (cstart % self.meter)
                for off, deg, length in pattern:
                    b = bar0 + float(off)
                    while b < cstart - 1e-9:
                        b += self.meter
                    if not (cstart - 1e-9 <= b < cstart + clen - 1e-9):
                        continue
                    try:
                        m = chord.degree(str(deg), octave) + tr
                    except KeyError:
                        raise RecipeError(f"{where}: unknown bass degree '{deg}'")
                    d = min(float(length), cstart + clen - b)
                    self.place(b, self.pitched(inst, m, self.gate(b, d, legato)), gain, pan)
            return
        if kind == "drums":
            grid = float(part.get("grid", 4))
            for name, pattern in part.get("hits", {}).items():
                steps = pattern.replace(" ", "")
                for bar in range(bars or 1):
                    if "only" in part and (bar + 1) not in part["only"]:
                        continue
                    if "skip" in part and (bar + 1) in part["skip"]:
                        continue
                    for k, ch in enumerate(steps):
                        if ch == ".":
                            continue
                        level = {"x": 1.0, "o": 0.55, "-": 0.3}.get(ch)
                        if level is None:
                            raise RecipeError(f"{where}: hits.{name}: '{ch}' is not one of x o - .")
                        b = start + bar * self.meter + k / grid
                        self.place(b, self.hit(name), gain * level, pan)
            return
        raise RecipeError(f"{where}: unknown part type '{kind}'")

    def event(self, idx, ev):
        where = f"{self.where}: events[{idx}]"
        gen = ev.get("gen")
        at_s = float(ev.get("at", 0.0))
        gain = float(ev.get("gain", 0.5))
        pan = float(ev.get("pan", 0.0))
        if gen in voices.GENERATORS:
            try:
                samples = voices.GENERATORS[gen](ev, self.rng)
            except KeyError as e:
                raise RecipeError(f"{where}: {gen} needs '{e.args[0]}'")
        elif gen in voices.DRUMS:
            samples = self.hit(gen)
        elif gen in voices.INSTRUMENTS:
            m = parse_note(ev["note"], where) + self.transpose
            samples = self.pitched(gen, m, float(ev.get("dur", 0.3)))
        else:
            raise RecipeError(f"{where}: unknown generator '{gen}'")
        self.events.append((frames(at_s), samples, gain, pan))

    def render(self, jobs=1):
        p = self.p
        check_keys(p, PIECE_KEYS, self.where)
        count = len(p.get("sections") or [{}])
        for i, part in enumerate(p.get("parts", [])):
            check_keys(part, PART_KEYS, f"{self.where}: parts[{i}]")
            lost = [k for k in part.get("sections", []) if k not in range(1, count + 1)]
            if lost:
                raise RecipeError(f"{self.where}: parts[{i}]: plays in section {lost[0]}, the piece has {count}")
        for i, ev in enumerate(p.get("events", [])):
            check_keys(ev, EVENT_KEYS, f"{self.where}: events[{i}]")
        base_bars = int(p.get("bars", 0))
        base_phrases = dict(p.get("phrases", {}))
        if p.get("loop", False):
            self.loop_end = self.meter * sum(int(sec.get("bars", base_bars)) for sec in p.get("sections") or [{}])
        bars = 0
        for k, sec in enumerate(p.get("sections") or [{}]):
            where = f"{self.where}: sections[{k}]" if p.get("sections") else self.where
            check_keys(sec, SECTION_KEYS, where)
            sec_bars = int(sec.get("bars", base_bars))
            text = sec.get("chords", p.get("chords"))
            chords = parse_chords(text, self.meter, where) if text else []
            if sec_bars and chords:
                covered = sum(c[1] for c in chords)
                if abs(covered - sec_bars * self.meter) > 1e-6:
                    raise RecipeError(f"{where}: chords cover {covered:g} beats, bars need {sec_bars * self.meter:g}")
            self.phrases = {**base_phrases, **sec.get("phrases", {})}
            muted = set(sec.get("mute", []))
            self.offset = bars * self.meter
            for i, part in enumerate(p.get("parts", [])):
                if part.get("mute") or part.get("type") in muted or part.get("inst") in muted:
                    continue
                if "sections" in part and k + 1 not in part["sections"]:
                    continue
                self.part(i, part, chords, sec_bars)
            bars += sec_bars
        self.offset = 0.0
        for i, ev in enumerate(p.get("events", [])):
            self.event(i, ev)
        self.make_notes(jobs)
        loop = bool(p.get("loop", False))
        if loop:
            if not bars:
                raise RecipeError(f"{self.where}: a loop needs 'bars'")
            n = self.at(bars * self.meter)
        elif "frames" in p:
            n = int(p["frames"])
        elif "length" in p:
            n = frames(float(p["length"]))
        else:
            end = max((s + len(x) for s, x, _, _ in self.events), default=0)
            if bars:
                end = max(end, self.at(bars * self.meter))
            n = end + frames(float(p.get("tail", 0.0)))
        if n <= 0:
            raise RecipeError(f"{self.where}: renders no sound")
        buses = {}
        for s, x, g, pan in self.events:
            if x and g != 0.0:
                buses.setdefault(bus_of(pan), []).append((s, x, g))
        made = fan_out(bus_mix, [(n, loop, notes) for notes in buses.values()], jobs)
        buses = list(zip(buses, made))
        room = p.get("room")
        left, right = fan_out(channel_mix, [(side, n, loop, buses, room) for side in (0, 1)], jobs)
        return finish(left, right, p, loop)


def apply_room(buf, delay_s, feedback, wet, loop):
    """Damped feedback echoes, a little apart per side: a small warm room, not a hall.
    A one-shot keeps its length: its recipe leaves a tail long enough for the echoes."""
    d = max(2, frames(delay_s))
    n = len(buf)
    # Enough lead-in (or tail) for the echoes to die away below -60 dB.
    rounds = max(1, int(math.ceil(math.log(0.001) / math.log(max(0.05, min(0.95, feedback))))))
    lead = min(n, rounds * d) if loop else 0
    src = (buf[n - lead:] + buf) if loop else list(buf)
    y = list(src)
    fb = feedback * 0.5
    for s in range(d, len(y), d):
        prev = y[s - d:s]
        prev_shift = [prev[0]] + prev[:-1]
        damped = map(mul, map(add, prev, prev_shift), repeat(fb))
        y[s:s + d] = map(add, y[s:s + d], damped)
    # A loop drops the lead-in: the echo of its end already rings into its start.
    echo = map(mul, map(sub, y[lead:lead + n], src[lead:lead + n]), repeat(wet))
    buf[:] = map(add, buf, echo)


# One-shot effects are matched by short-term loudness: the RMS of their loudest window of this length.
LOUDNESS_WINDOW_S = 0.3
DEFAULT_LOUDNESS = 0.22
PEAK_CEILING = 0.9


def short_term_loudness(left, right):
    """RMS of both channels over the loudest LOUDNESS_WINDOW_S window (the whole sound when shorter)."""
    n = len(left)
    win = max(1, min(n, frames(LOUDNESS_WINDOW_S)))
    acc = [0.0]
    total = 0.0
    for a, b in zip(left, right):
        total += a * a + b * b
        acc.append(total)
    hop = max(1, win // 8)
    best = max(acc[s + win] - acc[s] for s in range(0, n - win + 1, hop))
    return math.sqrt(best / (2 * win))


# A one-shot whose length its notes decide ends once they have died away under this level (about -60 dBFS, in
# 10 ms steps): the game waits for some one-shots to end, and a silent tail would keep it waiting on nothing.
END_RMS = 0.001


def trim_silence(left, right):
    step = frames(0.01)
    end = len(left)
    while end > step and max(rms(left[end - step:end]), rms(right[end - step:end])) < END_RMS:
        end -= step
    return left[:end], right[:end]


def rms(xs):
    return math.sqrt(sum(map(mul, xs, xs)) / max(1, len(xs)))


def finish(left, right, p, loop):
    """The channels and the gain that brings them to their level: a loop's is applied as it is written out,
    a one-shot's here, before its end is trimmed and faded."""
    peak = max(max(map(abs, left)), max(map(abs, right)), 1e-9)
    if "rms" in p:
        # Music is matched by loudness, so that tracks and layers sit at one level.
        step = max(1, len(left) // 200000)
        power = sum(x * x for x in left[::step]) + sum(x * x for x in right[::step])
        level = math.sqrt(power / max(1, 2 * len(left[::step])))
        g = float(p["rms"]) / max(level, 1e-9)
    elif p.get("normalize", True) and not loop:
        # By loudness, not by peak: a sustained sting and a click then sound equally loud.
        g = float(p.get("loudness", DEFAULT_LOUDNESS)) / max(short_term_loudness(left, right), 1e-9)
    elif p.get("normalize", True):
        g = float(p.get("peak", 0.85)) / peak
    else:
        g = float(p.get("gain", 1.0))
    if peak * g > PEAK_CEILING:
        g = PEAK_CEILING / peak
    if loop:
        return left, right, g
    left = list(map(mul, left, repeat(g)))
    right = list(map(mul, right, repeat(g)))
    if "frames" not in p and "length" not in p:
        left, right = trim_silence(left, right)
    # A one-shot starts and ends in silence.
    k = min(len(left), frames(float(p.get("fade_out", 0.004))))
    for i in range(k):
        left[-1 - i] *= i / k
        right[-1 - i] *= i / k
    return left, right, 1.0


# ---- output ---------------------------------------------------------------------------------------

def channel_pcm(job):
    samples, gain = job
    return array("h", map(round, map(mul, map(mul, samples, repeat(gain)), repeat(32767.0))))


def to_pcm(left, right, gain, jobs=1):
    """Interleaved 16-bit little-endian samples of the two channels, each scaled by gain."""
    pcm = array("h", bytes(4 * len(left)))
    pcm[0::2], pcm[1::2] = fan_out(channel_pcm, [(left, gain), (right, gain)], jobs)
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm.tobytes()


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm)


def encode_ogg(pcm, out, oggenc, quality, what):
    """Raw PCM on oggenc's stdin: no temporary WAV, and the exact sample count survives.
    The file appears whole or not at all."""
    out_dir = os.path.dirname(os.path.abspath(out))
    os.makedirs(out_dir, exist_ok=True)
    fd, tmp = tempfile.mkstemp(suffix=".ogg", dir=out_dir)
    os.close(fd)
    # The stream's serial number comes from the file's name, not chance, so a build's bytes can be compared.
    serial = zlib.crc32(os.path.basename(out).encode()) & 0x7FFFFFFF
    cmd = [oggenc, "-Q", "-q", quality, "-r", "-B", "16", "-C", "2", "-R", str(SR), "-s", str(serial),
           "--raw-endianness", "0", "-o", tmp, "-"]
    try:
        done = subprocess.run(cmd, input=pcm, stderr=subprocess.PIPE)
    except OSError as e:
        os.unlink(tmp)
        raise RecipeError(f"cannot run {oggenc}: {e.strerror}")
    if done.returncode != 0:
        os.unlink(tmp)
        raise RecipeError(f"{what}: oggenc failed: {done.stderr.decode(errors='replace').strip()}")
    os.chmod(tmp, 0o644)
    os.replace(tmp, out)


def render_one(job):
    """Renders one output and writes it; returns the fault's message, or None."""
    recipe, variant, wav, ogg, a, cache, jobs = job
    target = f"{recipe}#{variant}" if variant else recipe
    try:
        piece, where = load_piece(target)
        pcm = to_pcm(*Renderer(piece, where, cache).render(jobs), jobs)
        if wav:
            write_wav(wav, pcm)
        if ogg:
            encode_ogg(pcm, ogg, a.oggenc, a.quality, where)
    except RecipeError as e:
        return f"synth: {e}"
    except (KeyError, TypeError, ValueError) as e:
        return f"synth: {target}: malformed recipe ({type(e).__name__}: {e})"
    return None


def main(argv):
    ap = argparse.ArgumentParser(description="Render a sound recipe.")
    ap.add_argument("recipe")
    ap.add_argument("--variant", help="a variant of the recipe, as RECIPE#VARIANT would name it")
    ap.add_argument("--wav")
    ap.add_argument("--ogg")
    ap.add_argument("--each", nargs=2, action="append", metavar=("VARIANT", "OGG"), default=[],
                    help="render several variants in one run, each to its own Ogg file")
    ap.add_argument("--oggenc", default="oggenc")
    ap.add_argument("--quality", default="5")
    ap.add_argument("--jobs", type=int, default=cores(), help="processes to share the work over (the usable cores)")
    a = ap.parse_args(argv)
    jobs = [(a.variant, a.wav, a.ogg)] if (a.wav or a.ogg) else []
    jobs += [(v, None, out) for v, out in a.each]
    if not jobs:
        ap.error("give --wav, --ogg or --each")
    cache = {}
    if len(jobs) > 1 and a.jobs > 1:
        # Several variants: one to a process, each on its own.
        faults = fan_out(render_one, [(a.recipe, v, wav, ogg, a, cache, 1) for v, wav, ogg in jobs], a.jobs)
    else:
        faults = []
        for variant, wav, ogg in jobs:
            faults.append(render_one((a.recipe, variant, wav, ogg, a, cache, max(1, a.jobs))))
            if faults[-1]:
                break
    fault = next((f for f in faults if f), None)
    if fault:
        print(fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
