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
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_window import CAPTION, LIMIT, SKIP, Display, Session, lines_of, wait_for  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    args = parser.parse_args()
    missing = [t for t in ('Xvfb', 'xdotool', 'xclip', 'xwd') if not shutil.which(t)]
    if missing:
        print('skipped, missing: ' + ' '.join(missing))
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

        app = subprocess.Popen([args.program, first, second], env=s.env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            drive(s)
        except BaseException:
            if app.poll() is None:
                app.kill()
            app.wait(timeout=LIMIT)
            print('--- the program said:\n' + app.stdout.read().decode(errors='replace'))
            raise
        s.key('alt+f')
        s.key('q')
        wait_for('the program to end', lambda: app.poll() is not None)
        names_that_look_like_qt_options(s, args.program, tmp)
    print('key session passed')
    return 0


def names_that_look_like_qt_options(s, program, tmp):
    """After "--", "-reverse" and "-style" are files: both panels copy them."""
    for name in ('-reverse', '-style'):
        with open(os.path.join(tmp, name), 'wb') as f:
            f.write(name.encode())
    app = subprocess.Popen([program, '--', '-reverse', '-style'], env=s.env, cwd=tmp,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        window = s.run('xdotool', 'search', '--sync', '--onlyvisible', '--name',
                       '^' + CAPTION.replace('.', r'\.') + '$').stdout.decode().split()[0]
        s.xdotool('windowfocus', '--sync', window)
        for item, name in (('a', '-reverse'), ('b', '-style')):
            subprocess.run(['xclip', '-selection', 'clipboard'], input=b'marker', env=s.env, check=True,
                           timeout=LIMIT)
            s.key('alt+c')
            s.key(item)
            wait_for('the copy of ' + name, lambda: (lines_of(s.clipboard() or b'') or [''])[0] == name)
        s.key('alt+f')
        s.key('q')
        wait_for('the program to end', lambda: app.poll() is not None)
    except BaseException:
        if app.poll() is None:
            app.kill()
        app.wait(timeout=LIMIT)
        print('--- the program said:\n' + app.stdout.read().decode(errors='replace'))
        raise


def drive(s):
    window = s.run('xdotool', 'search', '--sync', '--onlyvisible', '--name',
                   '^' + CAPTION.replace('.', r'\.') + '$').stdout.decode().split()[0]
    s.xdotool('windowfocus', '--sync', window)
    last = {'clip': None}

    def at(offset):
        """Copy1 and wait until its first row is at offset."""
        address = ' %07X:' % offset
        # A marker first, so a copy of the same page as before is seen too.
        subprocess.run(['xclip', '-selection', 'clipboard'], input=b'marker', env=s.env, check=True,
                       timeout=LIMIT)
        last['clip'] = b'marker'
        s.key('alt+c')
        s.key('a')

        def arrived():
            clip = s.clipboard()
            if clip and clip != last['clip']:
                lines = lines_of(clip)
                if len(lines) > 4 and lines[4].startswith(address):
                    return clip
            return None

        try:
            last['clip'] = wait_for('the page at $%X' % offset, arrived)
        except AssertionError:
            print('--- the clipboard holds:\n' + (s.clipboard() or b'(nothing)').decode(errors='replace')[:300])
            raise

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
        wait_for('the go-to dialog to take the keys', lambda: s.has_focus('^Go to$'))
        s.xdotool('type', '--delay', '20', '--', text)
        s.key('Return')
        wait_for('the go-to dialog to close', lambda: not s.visible('^Go to$'))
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
