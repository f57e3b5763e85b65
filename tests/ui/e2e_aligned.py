#!/usr/bin/env python3
"""The aligned comparison in a real window, on an 8 MiB pair.

File B is file A with two insertions (5 and 300 bytes), one deletion (17
bytes) and single changed bytes between them. With the aligned comparison on
(F5), F6 must visit exactly the hunks `duoscope --diff --align` lists, in
order, both pages landing two rows above each hunk's start in each file; the
difference list (F9), a dock at the window's right, must hold one row per
hunk, Ctrl+C on all of them must give the headless lines, Enter on a row
must go there; turning the mode off must compare byte for byte at the place
shown; a shift key must leave it under the shift shown, and F5 align again.
Screenshots of the page after each insertion, with the map shown, go to
--shots for a look.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_window import (SKIP, Display, Session, copy_page, main_window, missing_tools, running,  # noqa: E402
                        set_clipboard, wait_for)

SIZE = 8 << 20
# In file A's offsets, in order: (kind, at, length).
EDITS = (('changed', 0x080011, 1), ('inserted', 0x100033, 5), ('changed', 0x180100, 1),
         ('deleted', 0x300047, 17), ('changed', 0x400200, 1), ('inserted', 0x500025, 300),
         ('changed', 0x6000C0, 1))


def landing(offset):
    return max((offset & ~0xF) - 0x20, 0)


def make_pair(tmp):
    rng = random.Random(20261215)
    a = bytearray(rng.randbytes(SIZE))
    b = bytearray()
    hunks = []  # (kind, at1, at2, length)
    pos = 0
    for kind, at, length in EDITS:
        b += a[pos:at]
        at2 = len(b)
        if kind == 'changed':
            b.append(a[at] ^ 0x5A)
            pos = at + 1
        elif kind == 'inserted':
            # Bytes that cannot slide: none equals the byte they push along
            # nor the one before.
            b += bytes((a[at] + 1 + (k % 200)) & 0xFF if ((a[at] + 1 + (k % 200)) & 0xFF) not in (a[at], a[at - 1])
                       else (a[at] + 7) & 0xFF for k in range(length))
            pos = at
        else:
            pos = at + length
        hunks.append((kind, at, at2, length))
    b += a[pos:]
    paths = []
    for name, data in (('a.bin', a), ('b.bin', b)):
        paths.append(os.path.join(tmp, name))
        with open(paths[-1], 'wb') as f:
            f.write(data)
    return paths, hunks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--shots', default='')
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP
    converter = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xwd2png.py')
    with tempfile.TemporaryDirectory(prefix='duoscope-aligned-') as tmp, Display() as display:
        s = Session(display, args.shots)
        (first, second), hunks = make_pair(tmp)
        headless = subprocess.run([args.program, '--diff', '--align', first, second], stdout=subprocess.PIPE,
                                  check=False, timeout=120).stdout.decode()
        lines = [line for line in headless.splitlines() if line.split(' ')[0] in ('changed', 'inserted', 'deleted')]
        # The aligner finds what was made, in order.
        assert [(l.split()[0], int(l.split()[1], 16), int(l.split()[2], 16), int(l.split()[3])) for l in lines] == \
            hunks, headless
        with running(s, [args.program, first, second]):
            drive(s, hunks, lines, converter)
    print('aligned session passed')
    return 0


def width_of(s, window):
    out = s.run('xdotool', 'getwindowgeometry', '--shell', window).stdout.decode()
    return int(dict(line.split('=', 1) for line in out.split())['WIDTH'])


def drive(s, hunks, lines, converter):
    window = main_window(s)

    def pages(upper, lower):
        copy_page(s, 'a', upper)
        copy_page(s, 'b', lower)

    s.key('F5')        # the aligned comparison on
    s.key('ctrl+F9')   # the difference map beside the panels
    window = main_window(s)
    shift = 0
    for n, (kind, at1, at2, length) in enumerate(hunks):
        s.key('F6')
        top = landing(at1)
        pages(top, top + shift)
        assert at2 - at1 == shift, (n, at2 - at1, shift)
        if kind == 'inserted':
            s.screenshot('aligned-insertion-%d' % n, converter, window)
        shift += length if kind == 'inserted' else -length if kind == 'deleted' else 0
    # Past the last hunk there is none to go to: the pages stay.
    s.key('F6')
    pages(landing(hunks[-1][1]), landing(hunks[-1][1]) + shift - 0)
    # Shift+F6 goes back through them.
    s.key('shift+F6')
    kind, at1, at2, _ = hunks[-2]
    pages(landing(at1), landing(at1) + (at2 - at1))
    s.screenshot('aligned-map', converter, window)

    # The list, a dock at the window's right, beside the map: one row per
    # hunk; Ctrl+C on all gives the headless lines.
    narrow = width_of(s, window)
    s.key('F9')
    wide = wait_for('the difference list beside the panels', lambda: width_of(s, window) > narrow and width_of(s, window))
    s.xdotool('mousemove', '--window', window, str(wide - 40), '300', 'click', '1')
    s.screenshot('aligned-list', converter, window)
    set_clipboard(s, b'marker')
    s.key('ctrl+a')
    s.key('ctrl+c')
    want = ''.join(line + '\n' for line in lines).encode()
    wait_for('the rows on the clipboard', lambda: s.clipboard() == want)
    # Enter on the second row goes to its hunk.
    s.key('ctrl+Home')
    s.key('Down')
    s.key('Return')
    kind, at1, at2, _ = hunks[1]
    window = main_window(s)
    pages(landing(at1), landing(at1) + (at2 - at1))

    # A shift key leaves the aligned comparison under the shift the pages
    # showed, one more; the status line says F5 aligns again (look at the
    # screenshot), and F5 does.
    s.key('alt+Right')
    pages(landing(at1), landing(at1) + (at2 - at1) + 1)
    s.screenshot('aligned-left-by-shift-key', converter, window)
    s.key('F5')
    pages(landing(at1), landing(at1) + (at2 - at1))

    # Off again: byte for byte at the place shown.
    s.key('F5')
    pages(landing(at1), landing(at1))


if __name__ == '__main__':
    sys.exit(main())
