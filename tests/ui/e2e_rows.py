#!/usr/bin/env python3
"""Rows that follow the window, and differences marked in the text column,
in a real window.

Starts Xvfb and duoscope with two files that differ in a few bytes, then as
a person would: View > "rows follow the window" at the window's own size
keeps the sixteen rows; the window made taller shows more rows (the page
copy holds them, the difference in row 18 is drawn, PageDown moves by the
page shown); View > "differences in the text column" draws the differing
characters red there too; the option off brings back sixteen rows.
Screenshots go to --shots.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwd2png  # noqa: E402
from e2e_support import (SKIP, Display, Session, lines_of, main_window, missing_tools, running,  # noqa: E402
                         set_clipboard, wait_for)

CONVERTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xwd2png.py')
UNIT, PITCH = 10, 20                # the dump font's grid at the default size
PANEL_LEFT, PANEL_TOP = 4, 36
MORE = 160                          # pixels the window is made taller: 80 a panel, four rows or so
DIFFERENCE = 0x125                  # row 18, column 5: below a page of sixteen rows


def files():
    a = bytearray(0x41 + (i % 26) for i in range(0x2000))
    b = bytearray(a)
    b[3] = ord('z')
    b[DIFFERENCE] = ord('z')
    return bytes(a), bytes(b)


def geometry(s, window):
    return {k: int(v) for k, v in (line.split('=') for line in s.run(
        'xdotool', 'getwindowgeometry', '--shell', window).stdout.decode().split()) if k in ('WIDTH', 'HEIGHT')}


def copied_rows(s):
    """The row addresses of the upper page, copied through the Copy menu."""
    set_clipboard(s, b'marker')
    s.key('alt+c')
    s.key('a')

    def arrived():
        clip = s.clipboard()
        return clip if clip and clip != b'marker' else None
    lines = lines_of(wait_for('the upper page on the clipboard', arrived))
    return [int(line[1:8], 16) for line in lines[4:] if line.startswith(' ') and line[8:9] == ':']


def red_in_text_column(s, window, bar, row):
    """Pure red pixels where the text column's characters of the upper page's
    row stand."""
    width, _, rows = xwd2png.read_xwd(s.capture(window))
    top = bar + PANEL_TOP + 28 + PITCH // 2 + row * PITCH
    left, right = PANEL_LEFT + 59 * UNIT, PANEL_LEFT + 76 * UNIT
    count = 0
    for y in range(top, top + PITCH):
        line = rows[y]
        for x in range(left, min(right, width)):
            r, g, b = line[3 * x], line[3 * x + 1], line[3 * x + 2]
            count += r > 200 and g < 60 and b < 60
    return count


def drive(s):
    window = main_window(s)
    wait_for('the window to be painted', lambda: s.painted(window))
    bar = s.control_bar_top(window)
    classic = geometry(s, window)
    assert len(copied_rows(s)) == 16

    s.key('alt+v')
    s.key('r')
    wait_for('sixteen rows at the window\'s own size', lambda: len(copied_rows(s)) >= 16)
    s.xdotool('windowsize', window, str(classic['WIDTH']), str(classic['HEIGHT'] + MORE))
    rows = wait_for('more rows in the taller window', lambda: len(copied_rows(s)) >= 19 and len(copied_rows(s)))
    addresses = copied_rows(s)
    assert addresses == [16 * r for r in range(rows)], addresses
    assert red_in_text_column(s, window, bar, DIFFERENCE // 16) == 0, 'the text column is black with the option off'

    s.key('alt+v')
    s.key('t')
    wait_for('the differing character red in the text column',
             lambda: red_in_text_column(s, window, bar, DIFFERENCE // 16) > 0)
    s.screenshot('rows-follow-window', CONVERTER, window)

    s.key('Next')
    wait_for('PageDown to move by the page shown', lambda: copied_rows(s)[:1] == [16 * rows])

    s.key('alt+v')
    s.key('r')
    wait_for('sixteen rows again', lambda: len(copied_rows(s)) == 16)
    wait_for('the window back at its own size', lambda: geometry(s, window) == classic)
    print('rows %d in a window %d pixels taller' % (rows, MORE))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--shots')
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP
    with tempfile.TemporaryDirectory(prefix='duoscope-rows-') as tmp, Display('1600x1200') as display:
        s = Session(display, args.shots)
        paths = []
        for name, data in zip(('a.bin', 'b.bin'), files()):
            paths.append(os.path.join(tmp, name))
            with open(paths[-1], 'wb') as f:
                f.write(data)
        with running(s, [args.program, *paths]):
            drive(s)
    print('rows session passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
