#!/usr/bin/env python3
"""Editing in a real window, on the 8 MiB pair of the aligned test.

File B is file A with two insertions, a deletion and changed bytes. With the
aligned comparison on (F5) and editing allowed (Ctrl+E), F6 and
Ctrl+Shift+Down on every hunk copy it from the upper file into the lower;
the title then names the changed file, and nothing is on disk yet. Ctrl+Z on
every copy gives the lower file back (the title is the classic one again),
Ctrl+Shift+Z makes them again, and Ctrl+S writes the lower file: byte for
byte the upper one, a new file (another inode) renamed over the old, with
its mode kept. Screenshots go to --shots for a look.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import stat
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_aligned import make_pair  # noqa: E402
from e2e_support import CAPTION, SKIP, Display, Session, copy_page, main_window, missing_tools, running, wait_for  # noqa: E402


def title_of(s, window):
    return s.run('xdotool', 'getwindowname', window).stdout.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--shots', default='')
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP
    converter = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xwd2png.py')
    with tempfile.TemporaryDirectory(prefix='duoscope-edit-') as tmp, Display() as display:
        s = Session(display, args.shots)
        (first, second), hunks = make_pair(tmp)
        os.chmod(second, 0o640)
        with open(first, 'rb') as f:
            upper = f.read()
        with open(second, 'rb') as f:
            lower = f.read()
        inode = os.stat(second).st_ino
        with running(s, [args.program, first, second]):
            window = main_window(s)
            s.key('F5')      # the aligned comparison
            s.key('ctrl+e')  # editing allowed
            for n, (kind, at1, at2, length) in enumerate(hunks):
                s.key('F6')
                s.key('ctrl+shift+Down')
                if n == 1:
                    s.screenshot('edit-after-copying-an-insertion', converter, window)
            wait_for('the title to name the changed file',
                     lambda: 'b.bin' in title_of(s, window) and title_of(s, window) != CAPTION)
            s.screenshot('edit-all-copied', converter, window)
            with open(second, 'rb') as f:
                assert f.read() == lower, 'written before the save'

            for _ in hunks:
                s.key('ctrl+z')
            wait_for('the classic title once every copy is undone', lambda: title_of(s, window) == CAPTION)
            # The place of the first copy, as it was: the lower page shows
            # file B's bytes again there.
            kind, at1, at2, _ = hunks[0]
            copy_page(s, 'b', max((at2 & ~0xF) - 0x20, 0))
            for _ in hunks:
                s.key('ctrl+shift+z')
            wait_for('the changed title again', lambda: title_of(s, window) != CAPTION)

            s.key('ctrl+s')
            wait_for('the classic title after the save', lambda: title_of(s, window) == CAPTION)

            def saved():
                with open(second, 'rb') as f:
                    return f.read() == upper
            wait_for('the lower file to be the upper one', saved)
            st = os.stat(second)
            assert st.st_ino != inode, 'saved in place, not renamed'
            assert stat.S_IMODE(st.st_mode) == 0o640, oct(st.st_mode)
            assert sorted(os.listdir(tmp)) == ['a.bin', 'b.bin'], os.listdir(tmp)
            s.screenshot('edit-saved', converter, window)
    print('edit session passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
