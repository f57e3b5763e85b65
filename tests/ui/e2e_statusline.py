#!/usr/bin/env python3
"""The status lines, the banner and the difference list in a real window, on
1366 x 768 and 1920 x 1080 screens at QT_SCALE_FACTOR 1 and 1.5.

Two files of different lengths, the lower one's path long, the aligned
comparison on: at every zoom step from the largest that fits down to the
smallest, the window lies on the screen and both status lines show inside
it (their silver bars above the window's bottom edge). The difference list
(F9) is a dock at the window's right that keeps the window on the screen.
Rows that follow the window, remembered on, start a window no taller than
the screen. A screenshot of every step goes to --shots, to look at the
texts: the name elided in its middle with its length, the summary cut only
between words, the banner whole or ending in an ellipsis.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwd2png  # noqa: E402
from e2e_support import LIMIT, SKIP, Display, Session, main_window, missing_tools, wait_for  # noqa: E402

CONVERTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xwd2png.py')
SILVER = bytes((192, 192, 192))
LONG_NAME = 'a_firmware_image_with_a_rather_long_name_for_the_status_line_version_2_final.bin'


def geometry(s, window):
    out = s.run('xdotool', 'getwindowgeometry', '--shell', window).stdout.decode()
    values = dict(line.split('=', 1) for line in out.split())
    return int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])


def silver_bars(s, window):
    """The rows of the window where a silver bar runs from its left edge:
    the control bar and the two status lines, as runs of rows."""
    width, height, rows = xwd2png.read_xwd(s.capture(window))
    bars, start = [], None
    for y, row in enumerate(rows):
        silver = row[0:3] == SILVER and row[3 * 40:3 * 41] == SILVER
        if silver and start is None:
            start = y
        elif not silver and start is not None:
            bars.append((start, y))
            start = None
    if start is not None:
        bars.append((start, height))
    return bars


def on_screen(geo, screen):
    x, y, w, h = geo
    return x >= 0 and y >= 0 and x + w <= screen[0] and y + h <= screen[1]


def settle(s, window, before, limit=5.0):
    """The window's geometry once it has stopped changing."""
    end = time.monotonic() + limit
    last = geometry(s, window)
    while time.monotonic() < end:
        time.sleep(0.4)
        now = geometry(s, window)
        if now == last and now != before:
            return now
        last = now
    return last


def zoom_steps(s, window, screen, name):
    """Zooms to the largest size that fits, then steps down to the smallest,
    checking and photographing each step; returns the number of steps."""
    geo = geometry(s, window)
    for _ in range(12):
        s.key('ctrl+plus')
        now = settle(s, window, geo, 1.5)
        if now == geo:
            break
        geo = now
    steps = 0
    for step in range(12):
        assert on_screen(geo, screen), (name, step, geo)
        bars = silver_bars(s, window)
        # The control bar, then the two status lines, all inside the window.
        assert len(bars) >= 3, (name, step, bars)
        assert bars[-1][1] <= geo[3], (name, step, bars)
        s.screenshot('%s-step%d' % (name, step), CONVERTER, window)
        steps += 1
        s.key('ctrl+minus')
        now = settle(s, window, geo, 1.5)
        if now == geo:
            break
        geo = now
    return steps


def run_screen(args, files, size, scale, config):
    screen = tuple(int(v) for v in size.split('x'))
    name = 'statusline-%s-x%s' % (size, scale)
    with Display(size) as display:
        env = {'QT_SCALE_FACTOR': scale} if scale != '1' else {}
        s = Session(display, args.shots, **env)
        folder = os.path.join(s.config.name, 'Duoscope')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'Duoscope.conf'), 'w') as f:
            f.write(config)
        app = subprocess.Popen([args.program, *files], env=s.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            window = main_window(s)
            time.sleep(2)  # the aligned comparison of the pair
            if 'RowsFollowWindow=true' in config:
                geo = geometry(s, window)
                assert on_screen(geo, screen), (name, 'rows follow', geo)
                assert silver_bars(s, window)[-1][1] <= geo[3]
                s.screenshot(name + '-rows-follow', CONVERTER, window)
                return
            steps = zoom_steps(s, window, screen, name)
            assert steps >= 2, (name, steps)
            before = geometry(s, window)
            s.key('F9')
            geo = settle(s, window, before)
            assert on_screen(geo, screen), (name, 'list', geo)
            assert geo[2] > before[2], (name, 'the list widens the window', before, geo)
            s.screenshot(name + '-list', CONVERTER, window)
        except BaseException:
            print('--- the program said:\n' + (app.stdout.read1().decode(errors='replace') if app.poll() is not None else ''))
            raise
        finally:
            app.kill()
            app.wait(timeout=LIMIT)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--shots', default='')
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xwd'):
        return SKIP
    with tempfile.TemporaryDirectory(prefix='duoscope-statusline-') as tmp:
        a = os.path.join(tmp, 'a.bin')
        b = os.path.join(tmp, LONG_NAME)
        data = bytes((i * 7) & 0xFF for i in range(0x80000))
        with open(a, 'wb') as f:
            f.write(data)
        with open(b, 'wb') as f:
            f.write(data[:0x100] + b'inserted' * 16 + data[0x100:0x4000] + b'\x00' + data[0x4001:])
        aligned = '[View]\nAlignedComparison=true\n'
        for size in ('1366x768', '1920x1080'):
            for scale in ('1', '1.5'):
                run_screen(args, [a, b], size, scale, aligned)
        run_screen(args, [a, b], '1366x768', '1', '[View]\nRowsFollowWindow=true\n')
    print('ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
