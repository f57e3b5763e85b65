#!/usr/bin/env python3
"""The text column's encoding in a real window, across a restart.

Starts Xvfb and duoscope with a UTF-8 file of Japanese text and its own
settings folder. Quitting without choosing anything writes no settings.
Then, after choosing UTF-8 in the 文字ｺｰﾄﾞ menu by keyboard, Copy1 must
bring the text readable to the clipboard; after a restart the choice is
still set, and the same page reads (and looks) the same without choosing
again.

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

TEXT = '日本語のテキスト、UTF-8で。'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP

    with tempfile.TemporaryDirectory(prefix='duoscope-enc-') as tmp, Display() as display:
        s = Session(display, '')
        s.env['XDG_CONFIG_HOME'] = os.path.join(tmp, 'config')
        settings = os.path.join(tmp, 'config', 'Duoscope', 'Duoscope.conf')
        path = os.path.join(tmp, 'text.txt')
        with open(path, 'wb') as f:
            f.write(TEXT.encode('utf-8'))

        shiftjis = run(s, args.program, path, lambda window: None)
        assert not os.path.exists(settings), 'settings written though nothing was chosen'

        def choose_utf8(window):
            assert not readable(copy1(s, window)), 'Shift_JIS already reads the text'
            s.key('alt+e')
            s.key('Down')
            s.key('Return')

        chosen = run(s, args.program, path, choose_utf8, expect_readable=True)
        assert os.path.exists(settings), 'the choice was not written'
        with open(settings, encoding='utf-8') as f:
            assert 'UTF-8' in f.read()
        assert chosen != shiftjis, 'the window looks the same in UTF-8 as in Shift_JIS'

        restarted = run(s, args.program, path, lambda window: None, expect_readable=True)
        assert restarted == chosen, 'after a restart the window does not look as it did in UTF-8'
    print('encoding session passed')
    return 0


def readable(clip):
    lines = lines_of(clip)
    # The character in the 16th cell is shown whole; the next row dots its bytes.
    return len(lines) > 5 and lines[4][59:] == '日本語のテキ' and lines[5][59:] == '..スト、UTF-8'


def copy1(s, window):
    """Copy1 through the Copy menu; the clipboard once it has changed."""
    set_clipboard(s, b'marker')
    s.xdotool('windowfocus', '--sync', window)
    s.key('alt+c')
    s.key('a')

    def copied():
        clip = s.clipboard()
        return clip if clip and clip != b'marker' and len(lines_of(clip)) > 5 else None

    return wait_for('the page on the clipboard', copied)


def run(s, program, path, act, expect_readable=False):
    with running(s, [program, path]):
        window = main_window(s)
        act(window)
        if expect_readable:
            clip = copy1(s, window)
            assert readable(clip), "not readable:\n" + "\n".join(lines_of(clip)[4:6])
            print('\n'.join(lines_of(clip)[4:6]))
        s.xdotool('windowfocus', '--sync', window)
        looks = s.capture(window)
    return xwd2png.read_xwd(looks)[2]


if __name__ == '__main__':
    sys.exit(main())
