#!/usr/bin/env python3
"""--json read back with Python's JSON parser and held against the text form
of the same command on the same files: every object one line, the same runs,
hunks and matches with the same numbers and bytes, the same summary, the same
exit status.

Usage: json_test.py DUOSCOPE_HEADLESS
"""

import json
import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

BIN = None


def run(*args):
    r = subprocess.run([BIN, *args], capture_output=True)
    return r.returncode, r.stdout.decode("latin-1"), r.stderr.decode("latin-1")


def objects(out):
    """Every line one JSON object with a type; the list of them."""
    lines = out.split("\n")
    assert lines[-1] == "", "the output ends with a line end"
    result = []
    for line in lines[:-1]:
        obj = json.loads(line)
        assert isinstance(obj, dict) and "type" in obj, line
        result.append(obj)
    return result


def side_bytes(text):
    """"41 42 43 ..." or "78 EOF" or "-": the hex of the bytes shown."""
    return "".join(t for t in text.split(" ") if re.fullmatch(r"[0-9A-F]{2}", t))


RUN = re.compile(r"^([0-9A-F]{7,})  (\d+)  (.*) \| (.*)$")
HUNK = re.compile(r"^(changed |inserted|deleted )  ([0-9A-F]{7,})  ([0-9A-F]{7,})  (\d+)  (.*) \| (.*)$")


class Files:
    def __init__(self, test):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path


def pairs(files):
    """(description, file 1, file 2): scattered changes, runs longer than the
    bytes shown, a longer second file, a shorter one, identical, empty."""
    rng = random.Random(23)
    base = bytes(rng.randrange(256) for _ in range(70000))
    changed = bytearray(base)
    for at in rng.sample(range(len(base)), 300):
        changed[at] ^= 0x5A
    changed[1000:1020] = b"\x00" * 20  # a run of more than 8 bytes
    inserted = base[:4096] + b"\x01\x02\x03" + base[4096:30000] + base[30002:]
    a = files.write("a.bin", base)
    return [
        ("scattered", a, files.write("changed.bin", bytes(changed))),
        ("longer", a, files.write("longer.bin", bytes(changed) + b"tail of file two")),
        ("shorter", files.write("longer2.bin", base + b"extra"), a),
        ("identical", a, files.write("same.bin", base)),
        ("empty", files.write("empty.bin", b""), files.write("short.bin", b"abc")),
        ("inserted and deleted", a, files.write("inserted.bin", inserted)),
    ]


class DiffJson(unittest.TestCase):
    def test_runs_match_the_text_lines(self):
        files = Files(self)
        for name, a, b in pairs(files):
            with self.subTest(name):
                status, text, _ = run("--diff", a, b)
                jstatus, out, err = run("--diff", "--json", a, b)
                self.assertEqual(err, "")
                self.assertEqual(jstatus, status)
                objs = objects(out)
                lines = text.split("\n")[:-1]
                self.assertEqual(len(objs), len(lines))
                for line, obj in zip(lines[:-1], objs[:-1]):
                    m = RUN.match(line)
                    self.assertIsNotNone(m, line)
                    self.assertEqual(obj, {"type": "run", "offset": int(m.group(1), 16), "length": int(m.group(2)),
                                           "bytes1": side_bytes(m.group(3)), "bytes2": side_bytes(m.group(4))})
                summary = objs[-1]
                self.assertEqual(summary["type"], "summary")
                self.assertEqual(summary["identical"], status == 0)
                self.assertEqual(summary["length1"], os.path.getsize(a))
                self.assertEqual(summary["length2"], os.path.getsize(b))
                self.assertEqual(summary["runs"], len(objs) - 1)
                self.assertEqual(summary["bytes"], sum(o["length"] for o in objs[:-1]))
                if status == 0:
                    self.assertEqual(lines[-1], "identical; length %d" % summary["length1"])
                else:
                    m = re.match(r"^(\d+) runs?, (\d+) bytes? differs?; lengths (\d+) and (\d+)$", lines[-1])
                    self.assertIsNotNone(m, lines[-1])
                    self.assertEqual([int(g) for g in m.groups()],
                                     [summary["runs"], summary["bytes"], summary["length1"], summary["length2"]])

    def test_count_is_one_summary_object(self):
        files = Files(self)
        for name, a, b in pairs(files):
            with self.subTest(name):
                status, text, _ = run("--diff", "--count", a, b)
                jstatus, out, _ = run("--diff", "--count", "--json", a, b)
                self.assertEqual(jstatus, status)
                (obj,) = objects(out)
                self.assertEqual(obj, {"type": "summary", "identical": status == 0, "bytes": int(text),
                                       "length1": os.path.getsize(a), "length2": os.path.getsize(b)})

    def test_first_is_the_first_object_alone(self):
        files = Files(self)
        for name, a, b in pairs(files):
            with self.subTest(name):
                status, text, _ = run("--diff", "--first", a, b)
                jstatus, out, _ = run("--diff", "--first", "--json", a, b)
                self.assertEqual(jstatus, status)
                objs = objects(out)
                self.assertEqual(len(objs), 0 if status == 0 else 1)
                full = objects(run("--diff", "--json", a, b)[1])
                self.assertEqual(objs, full[:len(objs)])

    def test_hunks_match_the_text_lines(self):
        files = Files(self)
        for name, a, b in pairs(files):
            with self.subTest(name):
                status, text, _ = run("--diff", "--align", a, b)
                jstatus, out, err = run("--diff", "--align", "--json", a, b)
                self.assertEqual(err, "")
                self.assertEqual(jstatus, status)
                objs = objects(out)
                lines = text.split("\n")[:-1]
                self.assertEqual(len(objs), len(lines))
                counts = {"changed": [0, 0], "inserted": [0, 0], "deleted": [0, 0]}
                for line, obj in zip(lines[:-1], objs[:-1]):
                    m = HUNK.match(line)
                    self.assertIsNotNone(m, line)
                    kind = m.group(1).strip()
                    self.assertEqual(obj, {"type": "hunk", "kind": kind, "offset1": int(m.group(2), 16),
                                           "offset2": int(m.group(3), 16), "length": int(m.group(4)),
                                           "bytes1": side_bytes(m.group(5)), "bytes2": side_bytes(m.group(6))})
                    counts[kind][0] += 1
                    counts[kind][1] += obj["length"]
                summary = objs[-1]
                want = {"type": "summary", "identical": status == 0,
                        "length1": os.path.getsize(a), "length2": os.path.getsize(b)}
                for kind, (n, total) in counts.items():
                    want[kind] = n
                    want[kind + "_bytes"] = total
                self.assertEqual(summary, want)
                if name == "inserted and deleted":
                    kinds = [o["kind"] for o in objs[:-1]]
                    self.assertIn("inserted", kinds)
                    self.assertIn("deleted", kinds)


class FindJson(unittest.TestCase):
    def test_matches_match_the_text_lines(self):
        files = Files(self)
        data = b"xxDEADxxdeadxxDEAD" + bytes(5000) + b"DEAD"
        path = files.write("f.bin", data)
        cases = [
            (["DEAD"], [2, 14, 5018]),
            (["dead", "--ignore-case"], [2, 8, 14, 5018]),
            (["DE AD", "--hex"], []),
            (["78 78", "--hex"], [0, 6, 12]),
            (["none"], []),
        ]
        for args, offsets in cases:
            with self.subTest(" ".join(args)):
                status, text, _ = run("--find", *args, path)
                jstatus, out, err = run("--find", *args, "--json", path)
                self.assertEqual(err, "")
                self.assertEqual(jstatus, status)
                self.assertEqual(status, 0 if offsets else 1)
                self.assertEqual([int(l, 16) for l in text.split()], offsets)
                objs = objects(out)
                self.assertEqual(objs[:-1], [{"type": "match", "offset": o} for o in offsets])
                pattern = args[0].replace(" ", "") if "--hex" in args else args[0].encode().hex().upper()
                self.assertEqual(objs[-1], {"type": "summary", "matches": len(offsets), "pattern": pattern.upper(),
                                            "length": len(data)})


class ValuesJson(unittest.TestCase):
    """Values worked out by hand from the bytes: 01 02 22 5C and 01 03."""

    def test_readings_of_two_files(self):
        files = Files(self)
        a = files.write("a.bin", b"\x01\x02\x22\x5c")
        b = files.write("b.bin", b"\x01\x03")
        status, out, err = run("--values", "0", "--json", a, b)
        self.assertEqual((status, err), (0, ""))
        objs = objects(out)
        by_key = {o["reading"]: o for o in objs[:-1]}
        self.assertEqual(len(by_key), 19, "one object a reading")
        self.assertEqual(by_key["u8"], {"type": "value", "reading": "u8", "value1": "1", "value2": "1", "differs": False})
        self.assertEqual(by_key["u16"], {"type": "value", "reading": "u16", "value1": "513", "value2": "769",
                                         "differs": True})
        # 5C220201 in file 1; file 2 ends after two bytes.
        self.assertEqual(by_key["u32"], {"type": "value", "reading": "u32", "value1": "1545732609", "value2": None,
                                         "differs": True})
        self.assertEqual(objs[-1], {"type": "summary", "offset1": 0, "offset2": 0, "byte_order": "little",
                                    "text_encoding": "CP932",
                                    "differing": sum(o["differs"] for o in objs[:-1])})

    def test_one_file_big_endian_and_a_quote(self):
        files = Files(self)
        a = files.write("a.bin", b"\x01\x02\x22\x5c")
        status, out, _ = run("--values", "0", "--big-endian", "--json", a)
        self.assertEqual(status, 0)
        objs = objects(out)
        u16 = next(o for o in objs if o.get("reading") == "u16")
        self.assertEqual(u16, {"type": "value", "reading": "u16", "value1": "258"})
        self.assertEqual(objs[-1], {"type": "summary", "offset1": 0, "byte_order": "big", "text_encoding": "CP932"})
        # The character at $2 is a double quote: the string must still parse.
        status, out, _ = run("--values", "2", "--json", a)
        character = next(o for o in objects(out) if o.get("reading") == "character")
        self.assertTrue(character["value1"].startswith('"'), character)

    def test_past_the_end_keeps_status_and_message(self):
        files = Files(self)
        a = files.write("a.bin", b"\x01")
        plain = run("--values", "5", a)
        self.assertEqual(plain[0], 2)
        self.assertEqual(run("--values", "5", "--json", a), plain)


class Trouble(unittest.TestCase):
    def test_json_keeps_the_statuses_and_messages_of_trouble(self):
        files = Files(self)
        a = files.write("a.bin", b"abc")
        missing = os.path.join(files.dir.name, "missing.bin")
        for args in (["--diff", a, missing], ["--diff", "--align", a, missing], ["--find", "x", missing]):
            with self.subTest(" ".join(args)):
                plain = run(*args)
                with_json = run(*args[:-1], "--json", args[-1])
                self.assertEqual(plain[0], 2)
                self.assertEqual(with_json, plain)


if __name__ == "__main__":
    BIN = sys.argv.pop(1)
    unittest.main()
