#!/usr/bin/env python3
"""Drives the difference commands and the movement keys in a real window.

Starts Xvfb, runs duoscope with two files that differ in a few places, and
presses F6, Shift+F6, the arrow and page keys, Home, End, Ctrl+G, Ctrl+F, F3
and Shift+F3 as a
person would; after each, Copy1 through the Copy menu must bring the page at
the expected offset to the clipboard. Then starts it with "--" and two files
named like Qt's own options, which must reach the panels as files. Waits
poll for their condition.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_support import (SKIP, Display, Session, copy_page, lines_of, main_window, missing_tools,  # noqa: E402
                        running, set_clipboard, wait_for)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP

    with tempfile.TemporaryDirectory(prefix='duoscope-keys-') as tmp, Display() as display:
        s = Session(display, '')
        first = os.path.join(tmp, 'first.bin')
        second = os.path.join(tmp, 'second.bin')
        data = bytes((i * 7) & 0xFF for i in range(0x4000))
        other = bytearray(data)
        other[0x123] ^= 0xFF
        other[0x2345:0x2348] = b'xyz'
        with open(first, 'wb') as f:
            f.write(data)
        with open(second, 'wb') as f:
            f.write(bytes(other))

        with running(s, [args.program, first, second]):
            drive(s)
        names_that_look_like_qt_options(s, args.program, tmp)
    print('key session passed')
    return 0


def names_that_look_like_qt_options(s, program, tmp):
    """After "--", "-reverse" and "-style" are files: both panels copy them."""
    for name in ('-reverse', '-style'):
        with open(os.path.join(tmp, name), 'wb') as f:
            f.write(name.encode())
    with running(s, [program, '--', '-reverse', '-style'], cwd=tmp):
        main_window(s)
        for item, name in (('a', '-reverse'), ('b', '-style')):
            set_clipboard(s, b'marker')
            s.key('alt+c')
            s.key(item)
            wait_for('the copy of ' + name, lambda: (lines_of(s.clipboard() or b'') or [''])[0] == name)


def drive(s):
    window = main_window(s)

    def at(offset):
        copy_page(s, 'a', offset)

    at(0)
    moves = [
        # A difference lands two rows below the page's top row.
        ('F6', 0x100), ('F6', 0x2320), ('F6', 0x2320), ('shift+F6', 0x100), ('shift+F6', 0x100),
        ('Right', 0x101), ('Left', 0x100), ('Down', 0x110), ('Up', 0x100),
        ('Next', 0x200), ('Prior', 0x100), ('ctrl+Next', 0x900), ('ctrl+Prior', 0x100), ('Home', 0),
        # The lower file alone: the upper page stays where it is.
        ('alt+Right', 0), ('alt+Next', 0), ('alt+Home', 0),
        ('End', 0x3F00), ('Home', 0), ('ctrl+End', 0x3F00),
    ]
    for key, offset in moves:
        s.key(key)
        at(offset)

    # Go to: an address, then a relative move.
    for text, offset in (('$1000', 0x1000), ('-0x10', 0xFF0)):
        s.key('ctrl+g')
        wait_for('the go-to dialog to take the keys', lambda: s.has_focus('^アドレス指定$'))
        s.xdotool('type', '--delay', '20', '--', text)
        s.key('Return')
        wait_for('the go-to dialog to close', lambda: not s.visible('^アドレス指定$'))
        # With no window manager here, focus does not return to the window by itself.
        s.xdotool('windowfocus', '--sync', window)
        at(offset)

    # Find: a text that stands at $77 and every $100 after it in file 1,
    # from the page at $FF0 on; each match lands in the page's third row.
    s.key('ctrl+f')
    wait_for('the find dialog to take the keys', lambda: s.has_focus('^(検索|Find)$'))
    s.xdotool('type', '--delay', '20', '--', 'AHOV')  # into the pattern field, focused
    s.key('Return')
    wait_for('the find dialog to close', lambda: not s.visible('^(検索|Find)$'))
    s.xdotool('windowfocus', '--sync', window)
    at(0x1050)
    for key, offset in (('F3', 0x1150), ('F3', 0x1250), ('shift+F3', 0x1150)):
        s.key(key)
        at(offset)


if __name__ == '__main__':
    sys.exit(main())
