#!/usr/bin/env python3
"""The real window on screens of several sizes and scales, its zoom, wide
addresses and its language.

- On a 1366 x 768 screen and on 1920 x 1080 at QT_SCALE_FACTOR 1.25, 1.5 and
  2 the whole window lies on the screen, and both panels show all 16 rows of
  their pages (16 blue row addresses each).
- Ctrl++ and Ctrl+- change the window's size and keep the page; the size
  chosen comes back after a restart, from a settings file that exists only
  once the user has zoomed.
- A page at an address of 9 digits has a blank unit between the colon and
  the first cell.
- Under LANG=C.UTF-8 the explanation box is titled in English, under
  ja_JP.UTF-8 as ever.
- Every top-level menu sits on the menu bar, none behind its overflow
  button, on 1366 x 768 and 1920 x 1080 at QT_SCALE_FACTOR 1.5 and at the
  smallest zoom: each opens with its Alt key below its own title, the titles
  in order from left to right.
- A start with UTF-16LE as the saved text encoding, on binary data, writes
  nothing on standard error.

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
from e2e_support import LIMIT, SKIP, Display, Session, copy_page, main_window, missing_tools, wait_for  # noqa: E402


class Window:
    """The program started in a session, and what xdotool and xwd tell of it."""

    def __init__(self, s, *paths):
        self.s = s
        self.app = subprocess.Popen([s.program, *paths], env=s.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            self.id = main_window(s)
        except BaseException:
            self.close()
            raise

    def geometry(self):
        out = self.s.run('xdotool', 'getwindowgeometry', '--shell', self.id).stdout.decode()
        values = dict(line.split('=', 1) for line in out.split())
        return int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])

    def image(self):
        return xwd2png.read_xwd(self.s.capture(self.id))

    def close(self):
        if self.app.poll() is None:
            self.s.key('alt+f')
            self.s.key('q')
            try:
                wait_for('the program to end', lambda: self.app.poll() is not None, limit=10)
            except AssertionError:
                self.app.kill()
        self.app.wait(timeout=LIMIT)
        return self.app.stdout.read().decode(errors='replace')


def bluish(pixel):
    r, g, b = pixel
    return b > 150 and r < 110 and g < 110


def find_control_bar(rows):
    """The first row of the control bar's grey, or None before it is painted."""
    for y, row in enumerate(rows):
        if row[3 * 5:3 * 6] == bytes((192, 192, 192)):
            return y
    return None


def control_bar_top(rows):
    top = find_control_bar(rows)
    if top is None:
        raise AssertionError('no control bar in the window')
    return top


def address_rows(width, rows, scale=1.0):
    """How many text rows below the control bar hold blue where the digits
    of the row addresses stand: the window is some 88 units wide, and the
    digits fill units 1 to 8 (the colon, whose dots would count twice, is
    left out)."""
    bar = find_control_bar(rows)
    if bar is None:
        return 0  # not painted yet (a slow start): the caller looks again
    top = bar + int(36 * scale)  # below the tool bar's blue arrows
    runs, start = [], None
    for y, row in enumerate(rows[top:] + [b'']):
        blue = any(bluish(row[3 * x:3 * x + 3]) for x in range(width * 2 // 88, width * 7 // 88)) if row else False
        if blue and start is None:
            start = y
        elif not blue and start is not None:
            runs.append(y - start)
            start = None
    # A digit is several pixels high; a blip of a pixel or two is scaling's.
    return sum(1 for height in runs if height >= 3 * scale)


def check_screen(program, size, scale, pages, shots, converter):
    missing = []
    with Display(size) as display:
        s = Session(display, shots, QT_SCALE_FACTOR=scale)
        s.program = program
        w = Window(s, *pages)
        try:
            screen_w, screen_h = (int(v) for v in size.split('x'))
            wait_for('the pages to be drawn', lambda: address_rows(*w.image()[::2], float(scale)) >= 32)
            x, y, width, height = w.geometry()
            where = '%s at %s: window %dx%d at %d,%d' % (size, scale, width, height, x, y)
            if x < 0 or y < 0 or x + width > screen_w or y + height > screen_h:
                missing.append(where + ' is not all on the screen')
            rows = address_rows(*w.image()[::2], float(scale))
            if rows != 32:
                missing.append(where + ': %d row addresses, not 2 x 16' % rows)
            print(where + ', %d row addresses' % rows)
            s.screenshot('e2e-screen-%s-%s' % (size, scale), converter)
        finally:
            w.close()
    return missing


def check_zoom(program, pages):
    with Display('1280x1024') as display:
        s = Session(display, '')
        s.program = program
        settings = os.path.join(s.config.name, 'Duoscope', 'Duoscope.conf')
        w = Window(s, *pages)
        try:
            s.key('Next')
            copy_page(s, 'a', 0x100)
            _, _, classic_w, classic_h = w.geometry()
            assert not os.path.exists(settings), 'settings written before any change'
            s.key('ctrl+plus')
            wait_for('the window to grow', lambda: w.geometry()[2] > classic_w)
            copy_page(s, 'a', 0x100)
            _, _, zoomed_w, zoomed_h = w.geometry()
            assert zoomed_h > classic_h, (zoomed_h, classic_h)
            s.key('ctrl+minus')
            s.key('ctrl+minus')
            wait_for('the window to shrink', lambda: w.geometry()[2] < classic_w)
            copy_page(s, 'a', 0x100)
            s.key('ctrl+plus')
            wait_for('the window to grow back', lambda: w.geometry()[2] == classic_w)
            s.key('ctrl+plus')
            wait_for('the window to grow again', lambda: w.geometry()[2] == zoomed_w)
        finally:
            w.close()
        assert os.path.exists(settings), 'no settings file after zooming'
        w = Window(s, *pages)
        try:
            wait_for('the zoom of the last run', lambda: w.geometry()[2:] == (zoomed_w, zoomed_h))
            s.key('ctrl+0')
            wait_for('the classic size', lambda: w.geometry()[2:] == (classic_w, classic_h))
        finally:
            w.close()
    print('zoom: %dx%d, zoomed in %dx%d, remembered' % (classic_w, classic_h, zoomed_w, zoomed_h))


def check_wide_address(program, tmp, shots, converter):
    """A page at $FFFFFFF0 of a file past 4 GiB: rows " FFFFFFF0:" and
    " 100000000:"; between the colon (units 10) and the first cell (12 on) a
    blank unit."""
    big = os.path.join(tmp, 'big.bin')
    with open(big, 'wb') as f:
        f.seek(0xFFFFFFF0)
        f.write(bytes(range(0x41, 0x41 + 32)))
    with Display('1280x1024') as display:
        s = Session(display, shots)
        s.program = program
        w = Window(s, big)
        try:
            s.key('ctrl+g')
            wait_for('the go-to dialog', lambda: s.visible('^アドレス指定$'))
            s.xdotool('type', '--delay', '20', '--', 'FFFFFFF0')
            s.key('Return')
            wait_for('the go-to dialog to close', lambda: not s.visible('^アドレス指定$'))
            s.xdotool('windowfocus', '--sync', w.id)
            copy_page(s, 'a', 0xFFFFFFF0)
            # The cursor's frame on the first cell would reach into the blank unit.
            s.key('ctrl+Right')
            s.screenshot('e2e-wide-address', converter, w.id)
            width, _, rows = w.image()
            panel_top = control_bar_top(rows) + 36
            unit, pitch = 10, 20  # the panel font at its default size

            def dark(x0, x1, row):
                y0 = panel_top + 28 + pitch // 2 + row * pitch
                return [(x, y) for y in range(y0, y0 + pitch) for x in range(4 + x0, 4 + x1)
                        if sum(rows[y][3 * x:3 * x + 3]) < 600]

            for row in (0, 1):
                assert dark(10 * unit, 11 * unit, row), 'no colon in row %d' % row
                assert not dark(11 * unit, 12 * unit, row), 'the first cell touches the colon in row %d' % row
                assert dark(12 * unit, 14 * unit, row), 'no first cell in row %d' % row
        finally:
            w.close()
    print('wide address: a blank unit between the colon and the first cell')


MENU_KEYS = 'fpcdveh'  # File, Page, Copy, Edit, View, Text encoding, Help


def popup_geometry(w):
    """The geometry of the one other window the program shows besides its
    main window (an open menu), or None."""
    r = w.s.run('xdotool', 'search', '--onlyvisible', '--pid', str(w.app.pid), check=False)
    others = [i for i in r.stdout.decode().split() if i != w.id]
    if len(others) != 1:
        return None
    out = w.s.run('xdotool', 'getwindowgeometry', '--shell', others[0], check=False).stdout.decode()
    values = dict(line.split('=', 1) for line in out.split())
    return int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])


def settled(look):
    """What look() gives twice in a row a moment apart (a window just shown
    may still be moving into place), or None."""
    first = look()
    time.sleep(0.2)
    return first if first is not None and look() == first else None


def menus_on_the_bar(w, where, scale=1.0):
    """Opens each top-level menu with its Alt key. A menu on the bar opens
    under its title, inside the window; one behind the overflow button opens
    where its title would be, past the bar's end (or over the button). The
    titles go left to right in the menus' order. A menu taller than the room
    below the bar is moved to the screen's top and tells nothing."""
    x0, _, width, _ = w.geometry()
    end = x0 + width - int(30 * scale)  # where the overflow button starts
    problems, last_x = [], None
    for key in MENU_KEYS:
        w.s.key('alt+' + key)
        x, y, _, _ = wait_for('the menu of Alt+%s' % key, lambda: settled(lambda: popup_geometry(w)))
        w.s.key('Escape')
        w.s.key('Escape')
        wait_for('the menu of Alt+%s to close' % key, lambda: popup_geometry(w) is None)
        if y <= 0:
            continue
        if not x0 <= x < end:
            problems.append('%s: the menu of Alt+%s opens at x %d, outside the bar (%d to %d): '
                            'it is behind the overflow button' % (where, key, x, x0, end))
        elif last_x is not None and x <= last_x:
            problems.append('%s: the menu of Alt+%s opens at x %d, left of the one before it (%d)'
                            % (where, key, x, last_x))
        last_x = x
    # On the bar: as many titles as menus, the last one where its menu
    # opened. Behind the overflow button a title is missing, and the last
    # thing on the bar is the button ("»").
    width, _, rows = w.image()
    top = control_bar_top(rows)
    inked = [x for x in range(width) if any(sum(rows[y][3 * x:3 * x + 3]) < 300 for y in range(2, top - 2))]
    titles = []
    for x in inked:
        if titles and x - titles[-1][1] <= 6 * scale:
            titles[-1][1] = x
        else:
            titles.append([x, x])
    last_menu = (last_x or 0) - x0
    if len(titles) != len(MENU_KEYS) or not 0 <= titles[-1][0] - last_menu <= 16 * scale:
        problems.append('%s: the menu bar shows %d titles, the last at %s (its menu at %d): not every menu is on it'
                        % (where, len(titles), titles[-1] if titles else None, last_menu))
    print('%s: %d menus checked' % (where, len(MENU_KEYS)))
    return problems


def check_menus(program, pages, shots, converter):
    problems = []
    for size, scale in (('1366x768', '1.5'), ('1920x1080', '1.5')):
        with Display(size) as display:
            s = Session(display, shots, QT_SCALE_FACTOR=scale)
            s.program = program
            w = Window(s, *pages)
            try:
                wait_for('the pages to be drawn', lambda: address_rows(*w.image()[::2], float(scale)) >= 32)
                problems += menus_on_the_bar(w, '%s at %s' % (size, scale), float(scale))
            finally:
                w.close()
    with Display('1280x1024') as display:
        s = Session(display, shots)
        s.program = program
        w = Window(s, *pages)
        try:
            wait_for('the pages to be drawn', lambda: address_rows(*w.image()[::2]) >= 32)
            # Zoom out until the window stops shrinking: the smallest zoom.
            width = w.geometry()[2]
            while True:
                s.key('ctrl+minus')
                try:
                    wait_for('the window to shrink', lambda: w.geometry()[2] < width, limit=3)
                except AssertionError:
                    break
                width = w.geometry()[2]
            s.screenshot('e2e-smallest-zoom', converter, w.id)
            problems += menus_on_the_bar(w, 'the smallest zoom (window %d px wide)' % width)
        finally:
            w.close()
    assert not problems, '\n'.join(problems)


def check_quiet_start(program, tmp, shots, converter):
    """Binary data read as UTF-16LE holds characters of every script, many
    of which no installed font has; starting with that encoding saved must
    not make the program complain on standard error."""
    pages, state = [], 12345
    for name in ('noise1.bin', 'noise2.bin'):
        data = bytearray()
        for _ in range(0x4000):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            data.append(state >> 16 & 0xFF)
        pages.append(os.path.join(tmp, name))
        with open(pages[-1], 'wb') as f:
            f.write(data)
    with Display('1280x1024') as display:
        s = Session(display, shots)
        s.program = program
        runtime = os.path.join(tmp, 'runtime')
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        s.env['XDG_RUNTIME_DIR'] = runtime
        settings = os.path.join(s.config.name, 'Duoscope', 'Duoscope.conf')
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, 'w', encoding='utf-8') as f:
            f.write('[View]\nTextEncoding=UTF-16LE\n')
        w = Window(s, *pages)
        try:
            wait_for('the pages to be drawn', lambda: address_rows(*w.image()[::2]) >= 32)
            for _ in range(4):
                s.key('Next')
            copy_page(s, 'a', 0x400)
            s.screenshot('e2e-utf16-noise', converter, w.id)
        finally:
            said = w.close()
    assert said.strip() == '', 'the program wrote on standard error:\n' + said[:2000]
    print('UTF-16LE on binary data: nothing on standard error')


def check_language(program):
    titles = {'C.UTF-8': 'Explanation', 'ja_JP.UTF-8': '説明'}
    with Display('1280x1024') as display:
        for lang, title in titles.items():
            s = Session(display, '', LANG=lang)
            s.program = program
            w = Window(s)
            try:
                s.key('alt+h')
                s.key('s')
                box = wait_for('the explanation box titled ' + title, lambda: s.visible('^%s$' % title))
                s.xdotool('windowfocus', '--sync', box[0])
                s.key('Return')
                wait_for('the explanation box to close', lambda: not s.visible('^%s$' % title))
                s.xdotool('windowfocus', '--sync', w.id)
            finally:
                w.close()
    print('language: the explanation box in English and in Japanese')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--shots', default='')
    args = parser.parse_args()
    converter = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xwd2png.py')
    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP

    with tempfile.TemporaryDirectory(prefix='duoscope-screens-') as tmp:
        pages = []
        for name in ('first.bin', 'second.bin'):
            pages.append(os.path.join(tmp, name))
            with open(pages[-1], 'wb') as f:
                f.write(bytes(i & 0xFF for i in range(0x1000)))
        problems = []
        for size, scale in (('1366x768', '1'), ('1920x1080', '1.25'), ('1920x1080', '1.5'), ('1920x1080', '2')):
            problems += check_screen(args.program, size, scale, pages, args.shots, converter)
        assert not problems, '\n'.join(problems)
        check_zoom(args.program, pages)
        check_wide_address(args.program, tmp, args.shots, converter)
        check_language(args.program)
        check_menus(args.program, pages, args.shots, converter)
        check_quiet_start(args.program, tmp, args.shots, converter)
    print('screens session passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
