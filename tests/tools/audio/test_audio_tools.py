#!/usr/bin/env python3
"""Tests of the sound synthesiser and the font tool on small recipes and fonts made here."""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

sys.dont_write_bytecode = True  # the tools are imported from the source tree
TOOLS = os.environ.get("AUDIO_TOOLS", os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "audio"))
SYNTH = os.path.join(TOOLS, "synth.py")
FONTS = os.path.join(TOOLS, "fonts.py")
PSF = "/usr/share/consolefonts/spleen-5x8.psfu.gz"
SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
NOTICE = "/usr/share/doc/fonts-spleen/copyright"


def run(*args):
    return subprocess.run([sys.executable, *args], capture_output=True, text=True)


def wav_frames(path):
    with wave.open(path) as w:
        raw = w.readframes(w.getnframes())
        return w.getnframes(), w.getnchannels(), w.getframerate(), struct.unpack(f"<{len(raw) // 2}h", raw)


class SynthTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def recipe(self, data, name="r.json"):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(data if isinstance(data, str) else json.dumps(data))
        return path

    def render(self, recipe, *extra):
        out = os.path.join(self.dir.name, "out.wav")
        done = run(SYNTH, recipe, "--wav", out, *extra)
        return done, out

    def test_loop_is_exactly_its_bars_and_wraps_tails_to_the_start(self):
        # One bar of 4/4 at 120 bpm is 2 s, 88200 frames; a pad held from the last beat for two beats
        # must ring on at the loop's start instead of being cut at its end.
        path = self.recipe({"tempo": 120, "meter": 4, "bars": 1, "loop": True, "chords": "C",
                            "parts": [{"type": "melody", "inst": "pad", "gain": 0.5, "notes": "r/3 C4/2"}]})
        done, out = self.render(path)
        self.assertEqual(done.returncode, 0, done.stderr)
        n, channels, rate, pcm = wav_frames(out)
        self.assertEqual((n, channels, rate), (88200, 2, 44100))
        head = max(abs(x) for x in pcm[:2 * 4410])
        self.assertGreater(head, 1000, "the held note's second beat should sound at the loop's start")
        self.assertLess(abs(pcm[0] - pcm[-2]), 1500, "no jump where the loop wraps")

    def test_a_note_ending_at_the_loop_point_holds_across_it(self):
        # A flute held for the whole bar, shortened by its legato everywhere else, would leave a gap just
        # before the wrap: the level of the last 100 ms must match the first 100 ms.
        path = self.recipe({"tempo": 120, "meter": 4, "bars": 2, "loop": True, "chords": "C | C",
                            "parts": [{"type": "melody", "inst": "flute", "gain": 0.5, "legato": 0.8,
                                       "notes": "C5/4 | E5/4"}]})
        done, out = self.render(path)
        self.assertEqual(done.returncode, 0, done.stderr)
        _, _, _, pcm = wav_frames(out)
        left = pcm[0::2]
        level = lambda xs: (sum(x * x for x in xs) / len(xs)) ** 0.5
        head, tail = level(left[:4410]), level(left[-4410:])
        self.assertGreater(tail, head * 0.7, f"the end ({tail:.0f} rms) dips below the start ({head:.0f} rms)")
        # Inside the loop the legato still leaves its gap before the next note.
        middle = level(left[88200 - 2205:88200])
        self.assertLess(middle, head * 0.3)

    def test_a_voice_follows_its_pitch_contour(self):
        sys.path.insert(0, TOOLS)
        import voices
        # 100 Hz gliding an octave up over 0.1 s, then holding: the phase steps say the pitch at each moment.
        ph = voices.contour_phase([[0.0, 100.0], [0.1, 200.0]], 8820)
        hz = lambda i: (ph[i + 1] - ph[i]) * voices.SR / voices.TWO_PI
        self.assertAlmostEqual(hz(0), 100.0, delta=0.5)
        self.assertAlmostEqual(hz(2205), 141.4, delta=1.0)
        self.assertAlmostEqual(hz(8000), 200.0, delta=0.5)
        # A grunt renders at the loudness every effect is matched to (0.22), or as near as the peak ceiling
        # (0.9 of full scale) lets its breath noise come, whatever its gain.
        levels = []
        for gain in (0.1, 1.0):
            path = self.recipe({"events": [{"gen": "voice", "contour": [[0, 180], [0.1, 260]], "dur": 0.2,
                                            "rough": [24, 0.5], "breath": 0.2, "gain": gain}]})
            done, out = self.render(path)
            self.assertEqual(done.returncode, 0, done.stderr)
            _, _, _, pcm = wav_frames(out)
            level = (sum(x * x for x in pcm) / len(pcm)) ** 0.5 / 32768
            peak = max(map(abs, pcm)) / 32767
            self.assertLessEqual(level, 0.221)
            self.assertTrue(level > 0.21 or peak > 0.899, f"level {level:.3f} with peak {peak:.3f}")
            self.assertGreater(level, 0.15)
            levels.append(level)
        self.assertAlmostEqual(levels[0], levels[1], delta=0.001)

    def test_noise_is_the_same_wherever_the_recipe_lies(self):
        # Builds in different checkouts must ship the same sounds.
        grunt = {"events": [{"gen": "voice", "contour": [[0, 180], [0.1, 260]], "dur": 0.2, "rough": [24, 0.5],
                             "breath": 0.2, "gain": 0.1}]}
        outs = []
        for folder in ("one", os.path.join("two", "deeper")):
            os.makedirs(os.path.join(self.dir.name, folder))
            done, out = self.render(self.recipe(grunt, os.path.join(folder, "grunt.json")))
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(out, "rb") as f:
                outs.append(f.read())
        self.assertEqual(outs[0], outs[1])

    def test_one_shot_keeps_an_exact_length_and_ends_silent(self):
        path = self.recipe({"frames": 3456, "fade_out": 0.01,
                            "events": [{"gen": "glide", "f0": 1000, "dur": 0.2, "decay": 0.5}]})
        done, out = self.render(path)
        self.assertEqual(done.returncode, 0, done.stderr)
        n, _, _, pcm = wav_frames(out)
        self.assertEqual(n, 3456)
        self.assertEqual(pcm[-2:], (0, 0))

    def test_variants_share_fields_and_two_layers_match_in_length(self):
        path = self.recipe({"tempo": 100, "meter": 3, "bars": 2, "loop": True, "chords": "F | C7",
                            "variants": {"1": {"parts": [{"type": "bass", "inst": "pizz"}]},
                                         "2": {"parts": [{"type": "chords", "inst": "harp", "style": "arp"}]}}})
        lengths = []
        for v in ("1", "2"):
            done, out = self.render(path, "--variant", v)
            self.assertEqual(done.returncode, 0, done.stderr)
            lengths.append(wav_frames(out)[0])
        # Six beats at 100 bpm: 3.6 s.
        self.assertEqual(lengths, [158760, 158760])

    def test_sections_follow_each_other_with_their_own_chords_and_mutes(self):
        # Two one-bar sections at 120 bpm: 4 s. The second mutes the only part, so its bar is silent
        # but for the first bar's ring-out; a loud bar there would mean the mute was ignored.
        path = self.recipe({"tempo": 120, "meter": 4, "bars": 1, "chords": "C", "loop": True,
                            "parts": [{"type": "chords", "inst": "pluck", "style": "hits", "hits": [0, 1, 2, 3],
                                       "length": 0.2, "gain": 0.5}],
                            "sections": [{"chords": "G"}, {"mute": ["pluck"]}]})
        done, out = self.render(path)
        self.assertEqual(done.returncode, 0, done.stderr)
        n, _, _, pcm = wav_frames(out)
        self.assertEqual(n, 2 * 88200)
        first = max(abs(x) for x in pcm[:2 * 88200])
        late = max(abs(x) for x in pcm[2 * 88200 + 2 * 44100:])
        self.assertGreater(first, 1000)
        self.assertLess(late, first / 20, "the muted section should be silent after the ring-out")

    def test_a_part_that_names_its_sections_plays_in_those_alone(self):
        # Two one-bar sections at 120 bpm; a fill named for the second only: the first bar stays silent,
        # and the fill's closing note still rings across the wrap into the start, as a lead-in should.
        path = self.recipe({"tempo": 120, "meter": 4, "bars": 1, "chords": "C", "loop": True,
                            "sections": [{}, {}],
                            "parts": [{"type": "melody", "inst": "flute", "gain": 0.5, "sections": [2],
                                       "notes": "r/2 G4/1 C5/1"}]})
        done, out = self.render(path)
        self.assertEqual(done.returncode, 0, done.stderr)
        n, _, _, pcm = wav_frames(out)
        self.assertEqual(n, 2 * 88200)
        left = pcm[0::2]
        peak = lambda a, b: max(abs(x) for x in left[int(a * 44100):int(b * 44100)])
        self.assertGreater(peak(3.0, 4.0), 1000, "the fill should sound in the second section")
        self.assertLess(peak(0.5, 2.0), 30, "the fill should not sound in the first section")
        self.assertGreater(peak(0.0, 0.05), 1000, "the fill's last note should ring into the loop's start")

    def test_a_one_shot_ends_where_its_sound_dies_away(self):
        # A blip of 0.2 s with a second of tail: the silent second is cut, the blip and its fade kept; a
        # length the recipe fixes is kept whole.
        blip = {"gen": "glide", "f0": 440, "dur": 0.2, "decay": 0.05}
        for name, extra, low, high in (("derived", {"tail": 1.0}, 0.1, 0.25), ("fixed", {"length": 1.2}, 1.2, 1.2)):
            with self.subTest(name):
                done, out = self.render(self.recipe({"events": [blip], **extra}, f"{name}.json"))
                self.assertEqual(done.returncode, 0, done.stderr)
                n, _, _, pcm = wav_frames(out)
                self.assertGreaterEqual(n, int(low * 44100))
                self.assertLessEqual(n, int(high * 44100))
                self.assertEqual(pcm[-2:], (0, 0))

    def test_one_shots_are_matched_by_loudness_not_peak(self):
        # A click and a held tone: normalised by peak the tone would be far louder; by loudness both
        # reach the same level over their loudest 300 ms, unless the click's peak stops it first.
        levels = []
        for name, ev in (("tone", {"gen": "glide", "f0": 440, "dur": 0.6, "decay": 2.0}),
                         ("blip", {"gen": "glide", "f0": 440, "dur": 0.4, "decay": 0.2})):
            done, out = self.render(self.recipe({"events": [ev]}, f"{name}.json"))
            self.assertEqual(done.returncode, 0, done.stderr)
            n, _, _, pcm = wav_frames(out)
            win = min(n, int(0.3 * 44100))
            best = max(sum(x * x for x in pcm[2 * s:2 * (s + win)]) for s in range(0, n - win + 1, 1000))
            levels.append((best / (2 * win)) ** 0.5 / 32768)
        self.assertAlmostEqual(levels[0], levels[1], delta=0.03)

    def test_the_bytes_do_not_depend_on_the_number_of_processes(self):
        # Notes, pan buses, room and channels are shared over the processes, and --each variants go one to
        # a process: the files must come out the same as from one, and a fault in any variant is still named.
        piece = {"tempo": 140, "meter": 3, "loop": True, "rms": 0.14, "chords": "F | C7",
                 "room": {"delay": 0.1, "feedback": 0.3, "mix": 0.3},
                 "sections": [{"bars": 2}, {"bars": 2, "chords": "Dm | A7", "mute": ["drums"]}],
                 "parts": [{"type": "melody", "inst": "flute", "pan": 0.2, "notes": "A4/1 C5/1 F5/1 | E5/3"},
                           {"type": "bass", "inst": "pizz", "pan": -0.4},
                           {"type": "chords", "inst": "harp", "style": "hits", "hits": [1, 2], "pan": -0.8},
                           {"type": "drums", "grid": 1, "pan": 0.9, "hits": {"shaker": ".xo"}}],
                 "variants": {"loop": {}, "sting": {"loop": False, "tail": 0.2},
                              "bad": {"parts": [{"inst": "kazoo", "notes": "C4/1"}]}}}
        path = self.recipe(piece)
        got = {}
        for jobs in ("1", "3"):
            folder = os.path.join(self.dir.name, jobs)
            os.makedirs(folder)
            wav = os.path.join(folder, "loop.wav")
            done = run(SYNTH, path, "--variant", "loop", "--wav", wav, "--jobs", jobs)
            self.assertEqual(done.returncode, 0, done.stderr)
            oggs = [os.path.join(folder, f"{v}.ogg") for v in ("loop", "sting")]
            done = run(SYNTH, path, "--each", "loop", oggs[0], "--each", "sting", oggs[1], "--jobs", jobs)
            self.assertEqual(done.returncode, 0, done.stderr)
            got[jobs] = []
            for name in (wav, *oggs):
                with open(name, "rb") as f:
                    got[jobs].append(f.read())
            done = run(SYNTH, path, "--each", "loop", oggs[0], "--each", "bad", oggs[1], "--jobs", jobs)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("r.json#bad: no instrument 'kazoo'", done.stderr)
        for one, many, what in zip(got["1"], got["3"], ("the loop's WAV", "the loop's Ogg", "the sting's Ogg")):
            self.assertEqual(one, many, f"{what} differs between one process and three")

    def test_bad_recipes_fail_naming_the_file_and_the_fault(self):
        cases = [
            ("bar", {"tempo": 120, "bars": 1, "parts": [{"notes": "C4/1 D4/1 | E4/1"}]}, "", "bar 1 holds 2 beats, not 4"),
            ("variant", {"variants": {"a": {}}}, "b", "variants.b: no such variant"),
            ("json", '{"tempo": 120,\n "parts": [}', "", "line 2"),
            ("note", {"parts": [{"notes": "H4/1"}]}, "", "'H4' is not a note"),
            ("chord", {"bars": 1, "chords": "Cx", "parts": [{"type": "bass"}]}, "", "'Cx' is not a chord"),
            ("instrument", {"parts": [{"inst": "kazoo", "notes": "C4/1"}]}, "", "no instrument 'kazoo'"),
            ("silence", {"parts": []}, "", "renders no sound"),
            ("typo", {"parts": [{"notes": "C4/1", "gian": 0.5}]}, "", "parts[0]: unknown field 'gian'"),
            ("section", {"bars": 1, "sections": [{}, {}], "parts": [{"notes": "C4/4", "sections": [3]}]}, "",
             "parts[0]: plays in section 3, the piece has 2"),
        ]
        for name, data, variant, message in cases:
            with self.subTest(name):
                path = self.recipe(data, f"{name}.json")
                args = ("--variant", variant) if variant else ()
                done, _ = self.render(path, *args)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(f"{name}.json", done.stderr)
                self.assertIn(message, done.stderr)


def sfnt_sum(blob):
    blob += b"\0" * (-len(blob) % 4)
    return sum(struct.unpack(f">{len(blob) // 4}I", blob)) & 0xFFFFFFFF


def fc_query(path, fmt):
    return subprocess.run(["fc-query", "-f", fmt, path], capture_output=True, text=True).stdout


class FontToolTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_renamed_font_carries_the_new_name_and_a_valid_checksum(self):
        out = os.path.join(self.dir.name, "renamed.ttf")
        done = run(FONTS, "copy", SANS, out, "--family", "Test Sans", "--style", "Regular")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(fc_query(out, "%{family}|%{style}"), "Test Sans|Regular")
        with open(out, "rb") as f:
            # A whole sfnt file sums to this magic once head's adjustment is right.
            self.assertEqual(sfnt_sum(f.read()), 0xB1B0AFBA)

    def test_renamed_font_takes_the_ascent_asked_for(self):
        import struct
        out = os.path.join(self.dir.name, "raised.ttf")
        done = run(FONTS, "copy", SANS, out, "--family", "Test Sans", "--style", "Bold", "--ascender", "760")
        self.assertEqual(done.returncode, 0, done.stderr)
        sys.path.insert(0, TOOLS)
        import fonts
        with open(out, "rb") as f:
            blob = f.read()
        self.assertEqual(sfnt_sum(blob), 0xB1B0AFBA)
        tables = fonts.read_tables(blob, out)[1]
        self.assertEqual(struct.unpack_from(">h", tables["hhea"], 4)[0], 760)
        self.assertEqual(struct.unpack_from(">hhhH", tables["OS/2"], 68)[::3], (760, 760))
        # Every other table, the glyphs among them, is the source's.
        with open(SANS, "rb") as f:
            source = fonts.read_tables(f.read(), SANS)[1]
        for tag in set(source) - {"hhea", "OS/2", "name", "head"}:
            self.assertEqual(tables[tag], source[tag], tag)
        self.assertEqual(fc_query(out, "%{family}|%{style}"), "Test Sans|Bold")
        # Other metrics make another font, which goes under another name.
        done = run(FONTS, "copy", SANS, out, "--ascender", "760")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("--ascender needs --family", done.stderr)

    def test_pixel_font_gets_hand_drawn_quotes_and_its_name(self):
        extra = os.path.join(self.dir.name, "extra.txt")
        with open(extra, "w") as f:
            f.write("# quotes\nU+201C\n" + ".#.#.\n" * 3 + ".....\n" * 5 + "\nU+201D\n" + ".#.#.\n" * 3 + ".....\n" * 5)
        out = os.path.join(self.dir.name, "pixel.ttf")
        done = run(FONTS, "pixel", PSF, out, "--family", "Test Pixel", "--style", "Small", "--extra", extra,
                   "--notice", NOTICE)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(fc_query(out, "%{family}|%{style}|%{fontformat}"), "Test Pixel|Small|TrueType")
        charset = fc_query(out, "%{charset}").split()
        self.assertIn("201c-201d", charset)
        self.assertIn("20-7e", charset)
        with open(out, "rb") as f:
            self.assertEqual(sfnt_sum(f.read()), 0xB1B0AFBA)

    def names(self, path):
        sys.path.insert(0, TOOLS)
        import fonts
        with open(path, "rb") as f:
            return fonts.read_names(fonts.read_tables(f.read(), path)[1]["name"])

    def test_pixel_font_carries_the_copyright_and_licence_of_its_notice(self):
        # The licence's text given in its own paragraph, as copyright files often do, and in the Files one.
        apart = os.path.join(self.dir.name, "apart")
        with open(apart, "w") as f:
            f.write("Format: x\n\nFiles: *\nCopyright: 2001 A. Maker\n 2003 B. Maker\nLicense: Tiny\n\n"
                    "Files: debian/*\nCopyright: 2009 Packager\nLicense: Other\n\n"
                    "License: Tiny\n Keep this notice.\n .\n No warranty.\n")
        cases = [
            ("apart", apart, ["Copyright 2001 A. Maker", "Copyright 2003 B. Maker"], "Keep this notice.\n\nNo warranty."),
            ("shipped", NOTICE, ["Copyright 2018"], "Redistribution and use in source and binary forms"),
        ]
        for name, notice, holders, licence in cases:
            with self.subTest(name):
                out = os.path.join(self.dir.name, name + ".ttf")
                done = run(FONTS, "pixel", PSF, out, "--family", "P", "--notice", notice)
                self.assertEqual(done.returncode, 0, done.stderr)
                names = self.names(out)
                for holder in holders:
                    self.assertIn(holder, names[0])
                self.assertNotIn("Packager", names[0])
                self.assertTrue(names[13].startswith(licence), names[13])

    def test_bad_inputs_fail_naming_the_file(self):
        bad_glyph = os.path.join(self.dir.name, "bad.txt")
        with open(bad_glyph, "w") as f:
            f.write("U+2018\n..#..\n.#..\n")
        not_font = os.path.join(self.dir.name, "notes.ttf")
        with open(not_font, "w") as f:
            f.write("plain text, not a font")
        no_text = os.path.join(self.dir.name, "notext")
        with open(no_text, "w") as f:
            f.write("Files: *\nCopyright: 2001 A. Maker\nLicense: Tiny\n")
        cases = [
            ("glyph", ("pixel", PSF, "x.ttf", "--family", "P", "--extra", bad_glyph, "--notice", NOTICE),
             "bad.txt: line 3"),
            ("no notice", ("pixel", PSF, "x.ttf", "--family", "P"), "needs --notice"),
            ("no licence text", ("pixel", PSF, "x.ttf", "--family", "P", "--notice", no_text),
             "notext: has no text for the licence 'Tiny'"),
            ("font", ("copy", not_font, "x.ttf", "--family", "P"), "notes.ttf: not a TrueType or OpenType font"),
            ("missing", ("copy", os.path.join(self.dir.name, "none.ttf"), "x.ttf"), "none.ttf"),
        ]
        for name, args, message in cases:
            with self.subTest(name):
                done = run(FONTS, *args[:2], os.path.join(self.dir.name, args[2]), *args[3:])
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    unittest.main()
