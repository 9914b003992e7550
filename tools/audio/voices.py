"""Instruments and sound generators of the synthesiser, as plain lists of floats at 44.1 kHz.

Standard library only, and fast without numpy: a decaying sine is a complex number multiplied by a
fixed rotation, which itertools.accumulate runs at C speed; envelopes and mixing go through map().
Every generator returns a new mono list, peak roughly 1; nothing here knows about recipes.
"""

import cmath
import math
import random
from itertools import accumulate, repeat
from operator import add, attrgetter, mul

SR = 44100
TWO_PI = 2.0 * math.pi
NYQUIST_GUARD = 16000.0
_imag = attrgetter("imag")


def frames(seconds):
    return max(0, int(round(seconds * SR)))


def scaled(samples, gain):
    return list(map(mul, samples, repeat(gain)))


def add_into(dest, start, src):
    """Adds src into dest from index start, growing nothing: samples past the end are dropped."""
    end = min(len(dest), start + len(src))
    if end > start:
        dest[start:end] = map(add, dest[start:end], src[: end - start])


def decaying_sine(freq, n, amp, tau):
    """amp * e^(-t/tau) * sin(2 pi f t) for n samples; tau None holds the level."""
    w = TWO_PI * freq / SR
    r = cmath.exp(complex(0.0 if tau is None else -1.0 / (tau * SR), w))
    return map(_imag, accumulate(repeat(r, n - 1), mul, initial=complex(amp, 0.0)))


def sine_bank(freq, n, partials, tau0):
    """Sum of partials (ratio, amplitude, decay factor); each decays with tau0 * factor seconds."""
    out = [0.0] * n
    for ratio, amp, factor in partials:
        f = freq * ratio
        if f >= NYQUIST_GUARD or amp == 0.0:
            continue
        tau = None if (tau0 is None or factor is None) else tau0 * factor
        out = list(map(add, out, decaying_sine(f, n, amp, tau)))
    return out


def periodic(freq, n, partials, gain):
    """A steady harmonic tone, made by tiling a table of whole periods: list repetition is a copy,
    so a held chord costs little. The table holds as many periods as keep the pitch within a cent."""
    best = None
    for k in range(1, 64):
        length = round(k * SR / freq)
        err = abs(length * freq / (k * SR) - 1.0)
        if best is None or err < best[2]:
            best = (k, length, err)
        if err < 0.0003:
            break
    k, length, _ = best
    f_table = k * SR / length
    table = [0.0] * length
    for ratio, amp in partials:
        if f_table * ratio >= NYQUIST_GUARD:
            continue
        w = TWO_PI * k * ratio / length
        table = list(map(add, table, [amp * gain * math.sin(w * i) for i in range(length)]))
    reps = n // length + 1
    return (table * reps)[:n]


def partials_on(ph, partials, freq=None):
    """Sum of amp * sin(ratio * phase) over the (ratio, amp) partials; given the tone's frequency,
    partials at or past the guard are left out."""
    out = [0.0] * len(ph)
    for ratio, amp in partials:
        if freq is not None and freq * ratio >= NYQUIST_GUARD:
            continue
        out = list(map(add, out, map(mul, map(math.sin, map(mul, ph, repeat(float(ratio)))), repeat(amp))))
    return out


def shape(samples, attack_s, gate_s, release_s, curve="linear"):
    """Attack ramp from 0, then after the gate a fade to 0 over the release; cuts the rest."""
    n = min(len(samples), frames(gate_s) + frames(release_s))
    out = samples[:n]
    a = min(frames(attack_s), n)
    if a > 0:
        out[:a] = map(mul, out[:a], [math.sin(0.5 * math.pi * i / a) ** 2 for i in range(a)])
    g = min(frames(gate_s), n)
    r = n - g
    if r > 0:
        if curve == "exp":
            # Exponential, shifted so that it lands exactly on zero.
            k = math.exp(-6.0 / r)
            floor = k ** r
            fade = [(x - floor) / (1.0 - floor) for x in accumulate(repeat(k, r - 1), mul, initial=1.0)]
        else:
            fade = [1.0 - i / r for i in range(r)]
        out[g:] = map(mul, out[g:], fade)
    return out


def midi_to_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---- pitched instruments -------------------------------------------------------------------------
# kind "ring": partials decay by themselves (plucked, struck); the gate only damps.
# kind "hold": partials hold while the gate is open (blown, bowed), with optional vibrato.
INSTRUMENTS = {
    "harp": {"kind": "ring", "tau": 1.4, "tilt": 0.45, "attack": 0.004, "damp": 0.25,
             "partials": [(1, 1.0, 1.0), (2, 0.45, 0.6), (3, 0.22, 0.4), (4, 0.12, 0.3), (5, 0.06, 0.22)]},
    "pluck": {"kind": "ring", "tau": 0.7, "tilt": 0.5, "attack": 0.003, "damp": 0.08,
              "partials": [(1, 1.0, 1.0), (2, 0.5, 0.5), (3, 0.3, 0.33), (4, 0.16, 0.25), (6, 0.06, 0.15)]},
    "pizz": {"kind": "ring", "tau": 0.35, "tilt": 0.3, "attack": 0.004, "damp": 0.06,
             "partials": [(1, 1.0, 1.0), (2, 0.4, 0.5), (3, 0.18, 0.3), (4, 0.08, 0.2)]},
    "bass": {"kind": "ring", "tau": 0.9, "tilt": 0.0, "attack": 0.006, "damp": 0.07,
             "partials": [(1, 1.0, 1.0), (2, 0.42, 0.45), (3, 0.16, 0.3), (4, 0.05, 0.2)]},
    "marimba": {"kind": "ring", "tau": 0.45, "tilt": 0.5, "attack": 0.002, "damp": 0.05,
                "partials": [(1, 1.0, 1.0), (3.93, 0.22, 0.18), (9.2, 0.05, 0.06)]},
    "musicbox": {"kind": "ring", "tau": 1.1, "tilt": 0.6, "attack": 0.002, "damp": 0.3,
                 "partials": [(1, 1.0, 1.0), (2, 0.3, 0.45), (5.04, 0.1, 0.12), (8.1, 0.04, 0.05)]},
    "glock": {"kind": "ring", "tau": 1.3, "tilt": 0.6, "attack": 0.001, "damp": 0.3,
              "partials": [(1, 1.0, 1.0), (2.76, 0.3, 0.4), (5.4, 0.12, 0.2), (8.93, 0.05, 0.1)]},
    "epiano": {"kind": "ring", "tau": 1.8, "tilt": 0.4, "attack": 0.004, "damp": 0.18,
               "partials": [(1, 1.0, 1.0), (2, 0.28, 0.5), (3, 0.07, 0.3), (7.02, 0.05, 0.06)]},
    "timpani": {"kind": "ring", "tau": 0.9, "tilt": 0.0, "attack": 0.004, "damp": 0.3,
                "partials": [(1, 1.0, 1.0), (1.5, 0.5, 0.6), (1.98, 0.3, 0.4), (2.44, 0.15, 0.3)]},
    "flute": {"kind": "hold", "attack": 0.05, "release": 0.09, "vibrato": (5.2, 14.0, 0.12),
              "partials": [(1, 1.0), (2, 0.18), (3, 0.06)]},
    "whistle": {"kind": "hold", "attack": 0.02, "release": 0.05, "vibrato": (6.0, 10.0, 0.08),
                "partials": [(1, 1.0), (2, 0.05)]},
    "clarinet": {"kind": "hold", "attack": 0.035, "release": 0.08, "vibrato": (4.8, 8.0, 0.2),
                 "partials": [(1, 1.0), (3, 0.32), (5, 0.14), (7, 0.06), (9, 0.02)]},
    "bassoon": {"kind": "hold", "attack": 0.04, "release": 0.08, "vibrato": (4.5, 9.0, 0.15),
                "partials": [(1, 0.8), (2, 1.0), (3, 0.55), (4, 0.3), (5, 0.12), (6, 0.05)]},
    "brass": {"kind": "hold", "attack": 0.03, "release": 0.08, "vibrato": (5.0, 7.0, 0.25),
              "partials": [(1, 1.0), (2, 0.7), (3, 0.45), (4, 0.28), (5, 0.15), (6, 0.08)]},
    "accordion": {"kind": "hold", "attack": 0.025, "release": 0.06, "detune": 0.0035,
                  "partials": [(1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.1)]},
    "pad": {"kind": "hold", "attack": 0.25, "release": 0.45, "detune": 0.0025,
            "partials": [(1, 1.0), (2, 0.3), (3, 0.1), (4, 0.04)]},
    "organ": {"kind": "hold", "attack": 0.012, "release": 0.07,
              "partials": [(1, 1.0), (2, 0.55), (3, 0.25), (4, 0.18), (6, 0.06)]},
}


def note(inst_name, freq, dur):
    """One note of an instrument at unit level, dur seconds of gate plus its own release."""
    inst = INSTRUMENTS[inst_name]
    if inst["kind"] == "ring":
        # Lower notes ring longer, as strings and bars do.
        tau = inst["tau"] * (261.63 / freq) ** inst["tilt"]
        gate = dur
        ring_s = min(gate, 4.5 * tau) + inst["damp"]
        n = frames(ring_s)
        raw = sine_bank(freq, n, inst["partials"], tau)
        return shape(raw, inst["attack"], min(gate, 4.5 * tau), inst["damp"], "exp")
    n = frames(dur + inst["release"])
    vib = inst.get("vibrato")
    if vib:
        rate, cents, onset = vib
        beta = freq * (2.0 ** (cents / 1200.0) - 1.0) / rate
        w = TWO_PI * freq / SR
        wv = TWO_PI * rate / SR
        delay = frames(onset)
        # The vibrato fades in over a tenth of a second: switching it on at once would jump the phase.
        ramp = float(frames(0.1))
        ph = [w * i + (beta * min(1.0, (i - delay) / ramp) * math.sin(wv * i) if i > delay else 0.0)
              for i in range(n)]
        out = partials_on(ph, inst["partials"], freq)
    else:
        d = inst.get("detune")
        if d:
            out = list(map(add, periodic(freq * (1.0 - d), n, inst["partials"], 0.6),
                           periodic(freq * (1.0 + d), n, inst["partials"], 0.6)))
        else:
            out = periodic(freq, n, inst["partials"], 1.0)
    peak = sum(p[1] for p in inst["partials"]) or 1.0
    out = scaled(out, 1.0 / peak * 1.6)
    return shape(out, inst["attack"], dur, inst["release"], "linear")


# ---- unpitched and special generators -------------------------------------------------------------

def noise(n, rng):
    r = rng.random
    return [r() * 2.0 - 1.0 for _ in range(n)]


def one_pole(samples, cut0, cut1=None, high=False):
    """One-pole low-pass (or its high-pass complement) whose cutoff glides from cut0 to cut1 Hz."""
    n = len(samples)
    cut1 = cut0 if cut1 is None else cut1
    out = [0.0] * n
    y = 0.0
    for i, x in enumerate(samples):
        c = cut0 + (cut1 - cut0) * i / n
        a = 1.0 - math.exp(-TWO_PI * c / SR)
        y += a * (x - y)
        out[i] = x - y if high else y
    return out


def exp_env(n, tau, attack_n=0):
    env = list(accumulate(repeat(math.exp(-1.0 / (tau * SR)), n - 1), mul, initial=1.0))
    for i in range(min(attack_n, n)):
        env[i] *= i / attack_n
    return env


def glide_phase(f0, f1, dur, n):
    """Phase of a tone gliding exponentially from f0 to f1 over dur seconds, then holding f1."""
    t_end = dur
    if abs(f1 - f0) < 1e-9:
        w = TWO_PI * f0 / SR
        return [w * i for i in range(n)]
    k = math.log(f1 / f0)
    ph_end = TWO_PI * f0 * t_end / k * (math.exp(k) - 1.0)
    out = []
    for i in range(n):
        t = i / SR
        if t < t_end:
            out.append(TWO_PI * f0 * t_end / k * (math.exp(k * t / t_end) - 1.0))
        else:
            out.append(ph_end + TWO_PI * f1 * (t - t_end))
    return out


def gen_glide(p, rng):
    """A tone sliding from f0 to f1: pops, boings, whoops. Shape by partials, level by decay."""
    dur = p["dur"]
    n = frames(dur)
    ph = glide_phase(p["f0"], p.get("f1", p["f0"]), p.get("glide", dur), n)
    vib = p.get("vibrato")
    if vib:
        rate, depth = vib
        wv = TWO_PI * rate / SR
        ph = [x + depth * math.sin(wv * i) for i, x in enumerate(ph)]
    return _decayed(p, partials_on(ph, p.get("partials", [(1, 1.0)])), 0.002, 0.01)


def gen_noise(p, rng):
    """Filtered noise: paper swishes, shakers, breaths. lp/hp cutoffs may glide."""
    dur = p["dur"]
    n = frames(dur)
    x = noise(n, rng)
    if "lp" in p:
        lp = p["lp"] if isinstance(p["lp"], list) else [p["lp"], p["lp"]]
        x = one_pole(x, lp[0], lp[1])
        x = one_pole(x, lp[0], lp[1])
    if "hp" in p:
        x = one_pole(x, p["hp"], p["hp"], high=True)
    env_kind = p.get("env", "decay")
    if env_kind == "swell":
        # Rises then falls, peak at 'peak' (share of the length).
        pk = max(1, int(n * p.get("peak", 0.4)))
        env = [(i / pk) ** 1.5 if i < pk else ((n - i) / (n - pk)) ** 2 for i in range(n)]
    else:
        env = exp_env(n, p.get("decay", dur / 4), frames(p.get("attack", 0.001)))
    out = list(map(mul, x, env))
    peak = max(1e-9, max(map(abs, out)))
    return shape(scaled(out, 1.0 / peak), 0.0, dur - 0.005, 0.005)


def gen_fm(p, rng):
    """Frequency modulation with a falling index: growls, bells, rubbery boings."""
    dur = p["dur"]
    n = frames(dur)
    ph = glide_phase(p["f0"], p.get("f1", p["f0"]), p.get("glide", dur), n)
    ratio = p.get("ratio", 1.0)
    i0, i1 = p.get("index", [3.0, 0.5])
    out = [math.sin(x + (i0 + (i1 - i0) * i / n) * math.sin(x * ratio)) for i, x in enumerate(ph)]
    return _decayed(p, out, 0.005, 0.02)


def contour_phase(points, n):
    """Phase of a tone whose pitch moves through [seconds, Hz] points, gliding evenly (in pitch) between
    them and holding the last; a voice's oink or howl is a few such points."""
    pts = sorted((float(t), float(f)) for t, f in points)
    out = [0.0] * n
    ph = 0.0
    k = 0
    for i in range(n):
        t = i / SR
        while k + 1 < len(pts) and pts[k + 1][0] <= t:
            k += 1
        t0, f0 = pts[k]
        if k + 1 < len(pts) and t > t0:
            t1, f1 = pts[k + 1]
            f = f0 * (f1 / f0) ** ((t - t0) / (t1 - t0))
        else:
            f = f0
        ph += TWO_PI * f / SR
        out[i] = ph
    return out


def resonate(x, f0, f1, bw):
    """Two-pole band-pass at unit peak gain whose centre glides from f0 to f1 Hz: one formant of a voice."""
    n = len(x)
    out = [0.0] * n
    y1 = y2 = x1 = x2 = 0.0
    b0 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i % 32 == 0:
            f = f0 * (f1 / f0) ** (i / max(1, n))
            w = TWO_PI * min(f, NYQUIST_GUARD) / SR
            alpha = math.sin(w) * (bw / (2.0 * f))
            a0 = 1.0 + alpha
            b0, a1, a2 = alpha / a0, -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
        y = b0 * (v - x2) - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


def gen_voice(p, rng):
    """A creature's voice: a buzzing throat (a sawtooth-like stack of harmonics) following a pitch contour,
    breath noise mixed in, shaped by formants ([Hz, bandwidth, gain], or [Hz at start, Hz at end, bandwidth,
    gain] for a mouth that moves), and roughened by a flutter for growls and grunts."""
    dur = p["dur"]
    n = frames(dur)
    points = p.get("contour") or [[0.0, p["f0"]], [p.get("glide", dur), p.get("f1", p["f0"])]]
    ph = contour_phase(points, n)
    top = max(f for _, f in points)
    count = max(1, min(40, int(NYQUIST_GUARD / top)))
    tilt = p.get("tilt", 1.0)
    buzz = partials_on(ph, [(k, 1.0 / k ** tilt) for k in range(1, count + 1)])
    peak = max(1e-9, max(map(abs, buzz)))
    breath = p.get("breath", 0.1)
    source = [b / peak * (1.0 - breath) + breath * (r * 2.0 - 1.0) for b, r in zip(buzz, (rng.random() for _ in range(n)))]
    out = [0.0] * n
    for formant in p.get("formants", [[700, 130, 1.0], [1200, 150, 0.5], [2600, 250, 0.2]]):
        f_start, f_end, bw, gain = formant if len(formant) == 4 else (formant[0], formant[0], *formant[1:])
        out = list(map(add, out, scaled(resonate(source, f_start, f_end, bw), gain)))
    rough = p.get("rough")
    if rough:
        # A flutter of the throat: growls near 30 Hz, grunts slower; a little jitter keeps it alive.
        rate, depth = rough
        w = TWO_PI * rate / SR
        jitter = [1.0 - depth * (0.5 + 0.5 * math.sin(w * i + 0.6 * math.sin(w * 0.37 * i))) for i in range(n)]
        out = list(map(mul, out, jitter))
    peak = max(1e-9, max(map(abs, out)))
    return _decayed(p, scaled(out, 1.0 / peak), 0.01, 0.04)


def _decayed(p, out, attack, release):
    """A generated tone under the recipe's decay (and attack), faded out over its release."""
    dur = p["dur"]
    env = exp_env(len(out), p.get("decay", dur), frames(p.get("attack", attack)))
    release = p.get("release", release)
    return shape(list(map(mul, out, env)), 0.0, dur - release, release)


def drum(name, rng):
    """Unit-level drum hits; cached by the caller, so the noise stays the same for every hit."""
    if name == "kick":
        n = frames(0.32)
        ph = glide_phase(140.0, 48.0, 0.07, n)
        body = list(map(mul, map(math.sin, ph), exp_env(n, 0.11, frames(0.002))))
        click = one_pole(noise(frames(0.01), rng), 3000.0)
        add_into(body, 0, scaled(click, 0.5))
        return shape(body, 0.0, 0.3, 0.02)
    if name == "snare":
        n = frames(0.22)
        tone = decaying_sine(185.0, n, 0.6, 0.05)
        hiss = one_pole(one_pole(noise(n, rng), 7000.0), 900.0, high=True)
        hiss = list(map(mul, hiss, exp_env(n, 0.06, frames(0.001))))
        return shape(list(map(add, tone, scaled(hiss, 1.6))), 0.0, 0.2, 0.02)
    if name == "brush":
        n = frames(0.25)
        hiss = one_pole(one_pole(noise(n, rng), 5000.0), 1200.0, high=True)
        env = exp_env(n, 0.07, frames(0.012))
        return shape(scaled(list(map(mul, hiss, env)), 2.0), 0.0, 0.23, 0.02)
    if name == "hat":
        n = frames(0.09)
        hiss = one_pole(noise(n, rng), 6500.0, high=True)
        return shape(scaled(list(map(mul, hiss, exp_env(n, 0.022))), 1.5), 0.0, 0.08, 0.01)
    if name == "shaker":
        n = frames(0.11)
        hiss = one_pole(one_pole(noise(n, rng), 9000.0), 3500.0, high=True)
        env = exp_env(n, 0.03, frames(0.018))
        return shape(scaled(list(map(mul, hiss, env)), 1.8), 0.0, 0.1, 0.01)
    if name == "block":
        n = frames(0.09)
        a = decaying_sine(1150.0, n, 1.0, 0.025)
        b = decaying_sine(2630.0, n, 0.35, 0.012)
        return shape(list(map(add, a, b)), 0.001, 0.08, 0.01)
    if name == "tick":
        n = frames(0.03)
        a = decaying_sine(2400.0, n, 1.0, 0.006)
        return shape(list(a), 0.0005, 0.025, 0.005)
    raise KeyError(name)


GENERATORS = {"glide": gen_glide, "noise": gen_noise, "fm": gen_fm, "voice": gen_voice}
DRUMS = ("kick", "snare", "brush", "hat", "shaker", "block", "tick")


def new_rng(seed_text):
    # A stable seed from text, so every build renders the same bytes.
    seed = 0
    for ch in seed_text:
        seed = (seed * 131 + ord(ch)) % 2_147_483_647
    return random.Random(seed)
