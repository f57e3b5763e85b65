#!/usr/bin/env python3
"""The cursor and the values panel in a real window.

Starts Xvfb and duoscope with two files that differ in a few bytes, then as
a person would: F8 shows the values panel beside the dumps (the window grows
by it), a click on a hex cell puts the cursor there (a blue frame in the
upper panel, a thinner one on the same byte below) and the panel marks the
readings that differ on a pale red ground; F6 moves the cursor to the next
difference and the panel follows; Ctrl+Right moves the cursor a byte; a click
on a marked row and Ctrl+C copy that row. Screenshots go to --shots.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwd2png  # noqa: E402
from e2e_window import (SKIP, Display, Session, main_window, missing_tools, running,  # noqa: E402
                        set_clipboard, wait_for)

CURSOR = bytes((0, 90, 220))        # the cursor's frame
DIFFERS = bytes((255, 225, 225))    # the ground of a differing row in the panel
UNIT, PITCH = 10, 20                # the dump font's grid at the default size
PANEL_LEFT, PANEL_TOP, BODY_TOP = 4, 36, 32  # the body's white starts 32 pixels into a panel
WHITE, SILVER = bytes((255, 255, 255)), bytes((192, 192, 192))
CONVERTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xwd2png.py')


def files():
    a = bytearray((i * 7) & 0x7F for i in range(0x400))
    b = bytearray(a)
    b[0x25] = 0xC8                  # beside the byte clicked: its 32-bit readings differ
    b[0x130:0x138] = bytes(range(1, 9))
    return bytes(a), bytes(b)


class Window:
    def __init__(self, s):
        self.s = s
        self.id = main_window(s)
        wait_for('the window to be painted', lambda: s.painted(self.id))
        self.bar = s.control_bar_top(self.id)
        self.tops = self.panel_tops()

    def panel_tops(self):
        """Each panel's top: found from where its white body starts, below
        the upper status line for the lower panel."""
        _, _, rows = self.rows()
        x = 3 * (PANEL_LEFT + 2)
        upper = self.bar + PANEL_TOP
        status = next(y for y in range(upper + BODY_TOP, len(rows)) if rows[y][x:x + 3] == SILVER)
        body = next(y for y in range(status, len(rows)) if rows[y][x:x + 3] == WHITE)
        return upper, body - BODY_TOP

    def rows(self):
        return xwd2png.read_xwd(self.s.capture(self.id))

    def cell(self, k, lower=False):
        """The window pixel at the left edge's middle of page byte k's cell."""
        top = self.tops[1 if lower else 0]
        return (PANEL_LEFT + 10 * UNIT + 3 * UNIT * (k % 16), top + 28 + PITCH // 2 + (k // 16) * PITCH + PITCH // 2)

    def frame(self, rows, k, lower=False):
        """Pixels of the cursor's colour just left of page byte k's cell."""
        x, y = self.cell(k, lower)
        return sum(rows[y][3 * xx:3 * xx + 3] == CURSOR for xx in range(x - 5, x))

    def width(self):
        return int(dict(line.split('=') for line in self.s.run(
            'xdotool', 'getwindowgeometry', '--shell', self.id).stdout.decode().split())['WIDTH'])


def differing_rows(rows, width, left):
    """The y of every pixel row right of left that shows a differing row's ground."""
    return [y for y, row in enumerate(rows) if DIFFERS in bytes(row[3 * left:3 * width])
            and any(row[3 * x:3 * x + 3] == DIFFERS for x in range(left, width))]


def drive(s, w):
    narrow = w.width()
    s.key('F8')
    wait_for('the window to grow by the values panel', lambda: w.width() > narrow + 300)
    dock_left = narrow

    # A click on byte $23 of the upper page.
    x, y = w.cell(0x23)
    s.xdotool('mousemove', '--window', w.id, str(x + UNIT), str(y), 'click', '1')

    def framed():
        width, _, rows = w.rows()
        return (w.frame(rows, 0x23) == 2 and w.frame(rows, 0x23, lower=True) == 1 and w.frame(rows, 0x24) == 0
                and differing_rows(rows, width, dock_left))
    wait_for('the cursor on $23 and the differing readings marked', framed)
    s.screenshot('values-click', CONVERTER, w.id)

    # F6: the cursor goes to the difference at $130, two rows below the page's top.
    s.key('F6')

    def at_difference():
        width, _, rows = w.rows()
        return w.frame(rows, 0x20) == 2 and w.frame(rows, 0x20, lower=True) == 1 and differing_rows(rows, width, dock_left)
    wait_for('the cursor on the difference at $130', at_difference)
    s.key('ctrl+Right')
    wait_for('the cursor on $131', lambda: w.frame(w.rows()[2], 0x21) == 2)
    s.screenshot('values-f6', CONVERTER, w.id)

    # A marked row clicked and copied with Ctrl+C: tab-separated, the values differ.
    width, _, rows = w.rows()
    marked = differing_rows(rows, width, dock_left)
    set_clipboard(s, b'marker')
    s.xdotool('mousemove', '--window', w.id, str(dock_left + 120), str(marked[len(marked) // 2]), 'click', '1')
    s.key('ctrl+c')

    def copied():
        clip = s.clipboard()
        return clip if clip and clip != b'marker' else None
    fields = wait_for('a row on the clipboard', copied).decode().split('\t')
    assert len(fields) == 3 and fields[1] != fields[2], fields


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--shots')
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP
    with tempfile.TemporaryDirectory(prefix='duoscope-values-') as tmp, Display() as display:
        s = Session(display, args.shots)
        paths = []
        for name, data in zip(('a.bin', 'b.bin'), files()):
            paths.append(os.path.join(tmp, name))
            with open(paths[-1], 'wb') as f:
                f.write(data)
        with running(s, [args.program, *paths]):
            drive(s, Window(s))
    print('values session passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
