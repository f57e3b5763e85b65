#!/usr/bin/env python3
"""Find, the found highlight and a selection's copy in a real window.

Starts Xvfb and duoscope with one file, then as a person would: Ctrl+F with
a hex pattern (the hex choice taken with Alt+H, Return typed right after),
F3 and Shift+F3 through its matches, Ctrl+F with a Japanese text, and a drag
over four hex cells copied with Ctrl+C. Each landing is read back through
Copy1 (the page's first row address) and in a screenshot: the match's cells
are on the pale yellow ground of the selection, the cells beside them not.
The Japanese text goes into the dialog through the clipboard and Ctrl+V,
which does not depend on the X server's keyboard map.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwd2png  # noqa: E402
from e2e_support import (SKIP, Display, Session, copy_page, main_window, missing_tools, running,  # noqa: E402
                        set_clipboard, wait_for)

FOUND = (255, 230, 120)  # the selection's ground
FIND_TITLE = '^(検索|Find)$'

# The panel's grid at the default dump font (IPAMincho 20 px: a unit of 10
# pixels, rows 20 apart), and the upper panel's place under the control bar.
UNIT, PITCH = 10, 20
PANEL_LEFT, PANEL_TOP = 4, 36

HEX = bytes.fromhex('DEADBEEF')
JAPANESE = '日本語'
HEX_AT = (0x1234, 0x2A50, 0x3F00)
JAPANESE_AT = 0x3808  # after the page the hex matches leave shown: find goes on from there


def content():
    """Bytes below $80 (no Shift_JIS lead byte, none of the pattern's),
    with the pattern and the text written in."""
    data = bytearray((i * 7) & 0x7F for i in range(0x4000))
    for at in HEX_AT:
        data[at:at + len(HEX)] = HEX
    text = JAPANESE.encode('cp932')
    data[JAPANESE_AT:JAPANESE_AT + len(text)] = text
    return bytes(data)


def page_of(match):
    """The page that shows a match in its third row."""
    return max(0, (match & ~0xF) - 0x20)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP

    with tempfile.TemporaryDirectory(prefix='duoscope-select-') as tmp, Display() as display:
        s = Session(display, '')
        path = os.path.join(tmp, 'data.bin')
        data = content()
        with open(path, 'wb') as f:
            f.write(data)
        with running(s, [args.program, path]):
            drive(s, data)
    print('select session passed')
    return 0


class Window:
    def __init__(self, s):
        self.s = s
        self.id = main_window(s)
        wait_for('the window to be painted', lambda: s.painted(self.id))
        self.top = s.control_bar_top(self.id) + PANEL_TOP

    def focus(self):
        # With no window manager here, focus does not come back by itself.
        self.s.xdotool('windowfocus', '--sync', self.id)

    def cell(self, offset, page):
        """The window pixel at the middle of offset's hex cell on page."""
        k = offset - page
        return (PANEL_LEFT + 10 * UNIT + 3 * UNIT * (k % 16) + UNIT,
                self.top + 28 + PITCH // 2 + (k // 16) * PITCH + PITCH // 2)

    def on_found(self, offsets, page):
        """For each offset, True when its hex cell shows the selection's
        ground; all read from one screenshot."""
        _, _, rows = xwd2png.read_xwd(self.s.capture(self.id))

        def found(offset):
            x, y = self.cell(offset, page)
            return any(rows[yy][3 * xx:3 * xx + 3] == bytes(FOUND)
                       for yy in range(y - PITCH // 2, y + PITCH // 2) for xx in range(x - UNIT, x + UNIT))

        return [found(offset) for offset in offsets]

    def marks(self, first, length, page):
        """Waits until exactly [first, first + length) of the cells around it
        show the selection's ground."""
        offsets = list(range(first - 1, first + length + 1))
        expected = [False] + [True] * length + [False]
        seen = [None]

        def right():
            seen[0] = self.on_found(offsets, page)
            return seen[0] == expected

        try:
            wait_for('$%X-$%X on the found ground' % (first, first + length - 1), right)
        except AssertionError:
            print('--- found ground on $%X..: %s' % (offsets[0], seen[0]))
            raise

    def set_clipboard(self, text):
        set_clipboard(self.s, text)

    def at(self, offset):
        """Copy1 and wait until its first row is at offset."""
        copy_page(self.s, 'a', offset)

    def shows_match(self, match, length):
        """The page of match, its bytes on the found ground and those either side not."""
        page = page_of(match)
        self.at(page)
        self.marks(match, length, page)

    def find(self, enter):
        self.s.key('ctrl+f')
        wait_for('the find dialog to take the keys', lambda: self.s.has_focus(FIND_TITLE))
        enter()
        self.s.key('Return')
        wait_for('the find dialog to close', lambda: not self.s.visible(FIND_TITLE))
        self.focus()


def drive(s, data):
    w = Window(s)
    w.at(0)

    # Hex: typed, the hex choice by its letter and Return at once.
    def hex_pattern():
        s.xdotool('type', '--delay', '20', '--', 'de ad be ef')
        s.key('alt+h', 'Return')

    s.key('ctrl+f')
    wait_for('the find dialog to take the keys', lambda: s.has_focus(FIND_TITLE))
    hex_pattern()
    wait_for('the find dialog to close', lambda: not s.visible(FIND_TITLE))
    w.focus()
    w.shows_match(HEX_AT[0], len(HEX))
    for key, match in (('F3', HEX_AT[1]), ('F3', HEX_AT[2]), ('shift+F3', HEX_AT[1]), ('shift+F3', HEX_AT[0])):
        s.key(key)
        w.shows_match(match, len(HEX))

    # A Japanese text: the text choice by its letter, the pattern pasted over
    # the last one (the field starts with it selected).
    def japanese():
        w.set_clipboard(JAPANESE.encode())
        s.key('alt+t')
        s.key('ctrl+v')

    w.find(japanese)
    w.shows_match(JAPANESE_AT, len(JAPANESE.encode('cp932')))

    # A drag over four cells of the page's sixth row, then Ctrl+C.
    page = page_of(JAPANESE_AT)
    first = page + 5 * 16 + 2
    x0, y0 = w.cell(first, page)
    x1, y1 = w.cell(first + 3, page)
    w.set_clipboard(b'marker')
    s.xdotool('mousemove', '--window', w.id, str(x0), str(y0), 'mousedown', '1')
    s.xdotool('mousemove', '--window', w.id, str((x0 + x1) // 2), str(y0))
    s.xdotool('mousemove', '--window', w.id, str(x1), str(y1), 'mouseup', '1')
    s.key('ctrl+c')
    expected = ' '.join('%02X' % b for b in data[first:first + 4]).encode()
    wait_for('the selection on the clipboard', lambda: s.clipboard() == expected)
    w.marks(first, 4, page)
    assert w.on_found([JAPANESE_AT], page) == [False], 'the match is no longer the selection'


if __name__ == '__main__':
    sys.exit(main())
