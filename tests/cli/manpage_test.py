#!/usr/bin/env python3
"""The manual page as make_manpage.py writes it and man shows it: it reads
cleanly (no warnings, no line wider than the terminal, examples on lines of
their own), names every key the explanation box names and every menu item by
the name the English menus show, lists every option of --help, and carries
the whole version.

Usage: manpage_test.py MAKE_MANPAGE DUOSCOPE_HEADLESS SOURCE_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

MAKE = BIN = SOURCE = None
PAGE = TEXT = WARNINGS = None

# What the window's menus show under an English locale, menu by menu.
MENUS = {
    "File": ["Select File-1", "Select File-2", "Quit"],
    "Page": ["+$100", "-$100", "+$800", "-$800", "+1", "-1", "Next Difference", "Previous Difference",
             "Go to Address...", "Lower File +1", "Lower File -1", "Lower File +$10", "Lower File -$10",
             "Lower File +$100", "Lower File -$100", "Line the Files Up (Shift 0)", "Resynchronise", "Find...",
             "Find Next", "Find Previous"],
    "Copy": ["Copy Panel 1", "Copy Panel 2", "Copy Selection as Hex", "Copy Selection as Text",
             "Copy Selection as a C Array"],
    "View": ["Zoom In", "Zoom Out", "Normal Size", "Rows Follow the Window", "Differences in the Text Column"],
    "Text Encoding": ["Shift_JIS", "UTF-8", "EUC-JP", "UTF-16LE", "UTF-16BE", "Windows-1252", "ASCII"],
    "Help": ["Show Explanation"],
}


def explanation_keys():
    """The keys the explanation box lists under [Keys], in its English
    text: "Ctrl+PageDown / Up" stands for Ctrl+PageDown and Ctrl+PageUp."""
    tree = ET.parse(os.path.join(SOURCE, "resources", "translations", "duoscope_en.ts"))
    text = next("".join(t.itertext()) for t in tree.iter("translation") if "[Keys]" in "".join(t.itertext()))
    section = text.split("[Keys]", 1)[1].split("\n\n", 1)[0]
    keys = []
    for line in section.replace("\r", "").split("\n"):
        m = re.match(r"^ (\S.*?)\s{2,}\S", line)
        if not m:
            continue
        parts = m.group(1).split(" / ")
        keys.append(parts[0])
        # "Ctrl+PageDown / Up" is Ctrl+PageUp: a part without modifiers takes
        # the first key's, and a bare direction its place in the first key.
        prefix, _, base = parts[0].rpartition("+") if not parts[0].endswith("+") else ("", "", parts[0])
        prefix = prefix + "+" if prefix else ""
        for part in parts[1:]:
            if re.match(r"^(Ctrl|Alt|Shift)\+", part):
                keys.append(part)
                continue
            direction = re.search(r"(Down|Up|Left|Right)$", base)
            if direction and part in ("Down", "Up", "Left", "Right"):
                part = base[:direction.start()] + part
            keys.append(prefix + part)
    return keys


def setUpModule():
    global PAGE, TEXT, WARNINGS
    if not shutil.which("man") or not shutil.which("groff"):
        raise unittest.SkipTest("man and groff are not installed")
    tmp = tempfile.mkdtemp()
    PAGE = os.path.join(tmp, "duoscope.1")
    packaging = os.path.join(SOURCE, "packaging")
    subprocess.run([sys.executable, MAKE, BIN, os.path.join(SOURCE, "README.md"),
                    os.path.join(packaging, "duoscope.1.in"), os.path.join(packaging, "changelog"), PAGE], check=True)
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    r = subprocess.run(["man", "-l", "-P", "cat", PAGE], capture_output=True, text=True, env=env)
    TEXT = r.stdout
    lint = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8", PAGE], capture_output=True, text=True, env=env)
    WARNINGS = r.stderr + lint.stderr


def section(name):
    """The rendered text of one section, to the next heading."""
    m = re.search(r"^" + re.escape(name) + r"\n(.*?)(?=^\S)", TEXT, re.S | re.M)
    return m.group(1) if m else ""


class ReadsCleanly(unittest.TestCase):
    def test_no_warnings_and_no_line_too_wide(self):
        self.assertEqual(WARNINGS, "")
        self.assertTrue(TEXT.startswith("DUOSCOPE(1)"))
        for line in TEXT.split("\n"):
            self.assertLessEqual(len(line), 80, line)

    def test_examples_stand_on_lines_of_their_own(self):
        options = section("OPTIONS")
        self.assertNotIn("e.g.", options)
        lines = [l.strip() for l in options.split("\n")]
        for example in ("duoscope --find hello --ignore-case data.bin",
                        "duoscope --print --text-encoding=UTF-16LE res.bin"):
            self.assertIn(example, lines)
        # A long option's text follows on the next line, with no blank between.
        at = lines.index("--text-encoding=NAME")
        self.assertTrue(lines[at + 1].startswith("with --print"), lines[at + 1])

    def test_every_option_of_help_has_its_entry(self):
        help_text = subprocess.run([BIN, "--help"], capture_output=True, text=True).stdout
        options = section("OPTIONS")
        for option in re.findall(r"^  (--[a-z-]+)", help_text, re.M):
            self.assertRegex(options, r"(?m)^       " + re.escape(option), option)
        self.assertIn("--quiet, --no-progress", options)
        self.assertIn("jq", options)

    def test_the_whole_version(self):
        version = subprocess.run([BIN, "--version"], capture_output=True, text=True).stdout.split("\n")[0]
        self.assertEqual(version, "duoscope 1.2.0")
        self.assertRegex(TEXT.rstrip("\n").split("\n")[-1], r"^duoscope 1\.2\.0 ")


class TheWindow(unittest.TestCase):
    def test_every_key_of_the_explanation_box(self):
        keys = explanation_keys()
        self.assertGreaterEqual(len(keys), 30, keys)
        for must in ("F7", "Alt+PageUp", "End", "Ctrl++", "Ctrl+F", "Shift+F3", "Ctrl+PageUp"):
            self.assertIn(must, keys)
        window = section("THE WINDOW")
        for key in keys:
            self.assertRegex(window, r"(?<![\w+])" + re.escape(key) + r"(?![\w])", key)

    def test_every_menu_and_item_by_its_english_name(self):
        window = " ".join(section("THE WINDOW").split())
        for menu, items in MENUS.items():
            self.assertIn(menu, window)
            for item in items:
                self.assertIn(item, window, menu)
        # Not the classic names, nor a language the window may not use.
        for old in ("Select1", "Copy1", "in Japanese"):
            self.assertNotIn(old, TEXT)


if __name__ == "__main__":
    MAKE, BIN, SOURCE = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
