#!/usr/bin/env python3
"""The progress line, seen from a pseudo-terminal: drawn on standard error
when that is a terminal and the command has run past its delay, erased when
it ends, stepping aside for output on the same terminal; never with --quiet
or --no-progress, never when standard error is a file or a pipe, never for a
command quicker than the delay.

DUOSCOPE_PROGRESS_DELAY=0 stands in for "has run for more than a second", so
the test needs no slow command.

Usage: progress_test.py DUOSCOPE_HEADLESS
"""

import fcntl
import os
import pty
import re
import struct
import subprocess
import sys
import tempfile
import termios
import unittest

BIN = None
DRAW = re.compile(rb"\rduoscope: [^\r\n\x1b]*\x1b\[K")
ERASE = b"\r\x1b[K"


def on_terminal(args, delay="0", stdout_too=False, columns=100):
    """Runs the program with standard error (and, if asked, standard output)
    on a new pseudo-terminal; returns (status, what the terminal got, what
    standard output got when it was a file)."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    env = dict(os.environ)
    env.pop("DUOSCOPE_PROGRESS_DELAY", None)
    if delay is not None:
        env["DUOSCOPE_PROGRESS_DELAY"] = delay
    with tempfile.TemporaryFile() as out:
        p = subprocess.Popen([BIN, *args], stdin=subprocess.DEVNULL, stdout=slave if stdout_too else out,
                             stderr=slave, env=env)
        os.close(slave)
        seen = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # EIO: the last writer closed the terminal
                break
            if not chunk:
                break
            seen += chunk
        os.close(master)
        status = p.wait()
        out.seek(0)
        return status, seen, out.read()


def files(test, size=8 << 20):
    d = tempfile.TemporaryDirectory()
    test.addCleanup(d.cleanup)
    a, b = os.path.join(d.name, "a.bin"), os.path.join(d.name, "b.bin")
    data = bytearray(os.urandom(size))
    with open(a, "wb") as f:
        f.write(data)
    data[size // 2] ^= 1
    with open(b, "wb") as f:
        f.write(data)
    return a, b


class Progress(unittest.TestCase):
    def test_drawn_then_erased_on_a_terminal(self):
        a, b = files(self)
        for args in (["--diff", a, b], ["--diff", "--align", a, b], ["--diff", "--count", a, b],
                     ["--find", "no such text", a], ["--print", "--pages", "all", a]):
            with self.subTest(args[0:2]):
                status, seen, out = on_terminal(args)
                plain = subprocess.run([BIN, *args], capture_output=True)
                self.assertEqual(status, plain.returncode)
                self.assertEqual(out, plain.stdout, "standard output as without a terminal")
                draws = DRAW.findall(seen)
                self.assertTrue(draws, seen[:200])
                first = draws[0].decode()
                self.assertRegex(first, r"^\rduoscope: [0-9.]+ [KMG]?i?B of [0-9.]+ [KMG]?i?B \(\d+%\)")
                self.assertLessEqual(len(first) - len("\r\x1b[K"), 99, "within the terminal's width")
                self.assertTrue(seen.endswith(ERASE), "erased at the end: %r" % seen[-40:])
                self.assertEqual(DRAW.sub(b"", seen).replace(ERASE, b""), b"", "nothing else on standard error")

    def test_steps_aside_for_output_on_the_same_terminal(self):
        # Many matches: several buffers of output while the line is up.
        a, _ = files(self, 4 << 20)
        with open(a, "wb") as f:
            f.write(b"needle.." * (512 << 10))
        status, seen, _ = on_terminal(["--find", "needle", a], stdout_too=True)
        self.assertEqual(status, 0)
        self.assertTrue(DRAW.search(seen))
        # After every drawing, the next thing on the terminal is another
        # drawing or the erasing: output never lands on the progress line.
        for m in DRAW.finditer(seen):
            rest = seen[m.end():]
            self.assertTrue(rest.startswith(ERASE) or DRAW.match(rest), rest[:40])
        lines = DRAW.sub(b"", seen).replace(ERASE, b"").split(b"\r\n")
        self.assertEqual(lines[:-1], [b"%07X" % (8 * k) for k in range(512 << 10)])

    def test_never_when_asked_or_quick_or_not_a_terminal(self):
        a, b = files(self)
        for args, delay in ((["--diff", "--quiet", a, b], "0"), (["--diff", "--no-progress", a, b], "0"),
                            (["--find", "x", "--quiet", a], "0"), (["--diff", a, b], None)):
            with self.subTest(args=args[:2], delay=delay):
                status, seen, _ = on_terminal(args, delay=delay)
                self.assertEqual(status, 1 if args[0] == "--diff" else status)
                self.assertEqual(seen, b"")
        env = dict(os.environ, DUOSCOPE_PROGRESS_DELAY="0")
        piped = subprocess.run([BIN, "--diff", a, b], capture_output=True, env=env)
        self.assertEqual(piped.stderr, b"", "standard error a pipe")


if __name__ == "__main__":
    BIN = sys.argv.pop(1)
    unittest.main()
