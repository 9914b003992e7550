#!/usr/bin/env python3
"""Checks that the built game's folder carries its notices: NOTICES.md as committed, a copy of every Debian
copyright file it names under licences/PACKAGE/copyright, and a line for every package whose shared library
the game loads (as ldd resolves it), so nothing the game ships goes unnamed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest

ARGS = None
NAMED_FILE = re.compile(r"/usr/share/doc/([a-z0-9][a-z0-9.+-]*)/copyright")


def parse_args(argv):
    p = argparse.ArgumentParser()
    p.add_argument("--notices", required=True, help="NOTICES.md of the source tree")
    p.add_argument("--game", required=True, help="the built game")
    return p.parse_known_args(argv)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def packages_of(libraries):
    """The Debian package that installed each library file (None for none), asked of dpkg in one call; Debian's
    merged /usr lists a file by either path."""
    candidates = {}
    for library in libraries:
        real = os.path.realpath(library)
        other = real[len("/usr"):] if real.startswith("/usr/") else "/usr" + real
        candidates[library] = (real, other)
    paths = sorted({path for pair in candidates.values() for path in pair})
    done = subprocess.run(["dpkg", "-S"] + paths, capture_output=True, text=True)
    owner = {}
    for line in done.stdout.splitlines():
        package, _, path = line.partition(": ")
        owner[path.strip()] = package.split(":", 1)[0].strip()
    return {library: owner.get(pair[0]) or owner.get(pair[1]) for library, pair in candidates.items()}


class Notices(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.text = read(ARGS.notices).decode("utf-8")
        cls.folder = os.path.dirname(os.path.abspath(ARGS.game))

    def test_the_notices_lie_beside_the_game(self):
        copy = os.path.join(self.folder, "NOTICES.md")
        self.assertTrue(os.path.isfile(copy), f"{copy}: missing")
        self.assertEqual(read(copy), read(ARGS.notices), f"{copy}: differs from {ARGS.notices}")

    def test_every_licence_file_named_is_copied_beside_the_game(self):
        packages = sorted(set(NAMED_FILE.findall(self.text)))
        self.assertTrue(packages, "NOTICES.md names no licence file")
        for package in packages:
            source = f"/usr/share/doc/{package}/copyright"
            copy = os.path.join(self.folder, "licences", package, "copyright")
            self.assertTrue(os.path.isfile(copy), f"{copy}: missing, NOTICES.md points to {source}")
            self.assertEqual(read(copy), read(source), f"{copy}: differs from {source}")

    @unittest.skipUnless(shutil.which("ldd") and shutil.which("dpkg"), "needs ldd and dpkg")
    def test_every_package_the_game_loads_is_named(self):
        done = subprocess.run(["ldd", ARGS.game], capture_output=True, text=True, check=True)
        libraries = re.findall(r"=>\s*(/\S+)", done.stdout)
        self.assertTrue(libraries, done.stdout)
        unnamed = {}
        for library, package in packages_of(libraries).items():
            self.assertIsNotNone(package, f"{library}: no Debian package installed it")
            if not re.search(r"(?<![\w.+-])" + re.escape(package) + r"(?![\w+-])", self.text):
                unnamed.setdefault(package, []).append(os.path.basename(library))
        self.assertEqual(unnamed, {}, "packages the game loads that NOTICES.md does not name")


if __name__ == "__main__":
    ARGS, rest = parse_args(sys.argv[1:])
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
