#!/usr/bin/env python3
"""Drives the real window under its own X server, as a person would.

Starts Xvfb on a free display, runs duoscope with two differing files and
uses xdotool for the wheel (every modifier set, both ways), the keyboard
menus (Alt+P, Alt+C, Alt+H, Alt+F with the open dialog), the tool bar's
+$100, a drop from another X client, the explanation box, and the tool bar's
Quit. What the window did is read back from the
clipboard with xclip: every copy starts with the page's row address.
Every wait polls for its condition with a generous limit; nothing relies on
a fixed pause. Screenshots go to the folder given with --shots.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_support import (CAPTION, HEADING, LIMIT, SKIP, Display, Session, copy_page, lines_of,  # noqa: E402,F401
                         main_window, missing_tools, running, set_clipboard, wait_for)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--drag-source', required=True)
    parser.add_argument('--shots', default='')
    args = parser.parse_args()
    converter = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xwd2png.py')

    if missing_tools('Xvfb', 'xdotool', 'xclip', 'xwd'):
        return SKIP

    with tempfile.TemporaryDirectory(prefix='duoscope-e2e-') as tmp, Display() as display:
        s = Session(display, args.shots)
        first = os.path.join(tmp, 'first.bin')
        second = os.path.join(tmp, 'second.bin')
        data = bytes(i & 0xFF for i in range(0x4000))
        other = bytearray(data[:0x3000])
        other[0x21] = 0x99
        other[0x45] = 0x00
        with open(first, 'wb') as f:
            f.write(data)
        with open(second, 'wb') as f:
            f.write(bytes(other))

        app = subprocess.Popen([args.program, first, second], env=s.env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            run_session(s, app, first, second, tmp, args.drag_source, converter)
        except BaseException:
            try:
                s.screenshot('e2e-failure', converter)
            except Exception as e:  # the first failure is the one to report
                print('no screenshot: %s' % e)
            if app.poll() is None:
                app.kill()
            app.wait(timeout=LIMIT)
            print('--- the program said:\n' + app.stdout.read().decode(errors='replace'))
            raise
    print('end-to-end session passed')
    return 0


def run_session(s, app, first, second, tmp, drag_source, converter):
    window = s.run('xdotool', 'search', '--sync', '--onlyvisible', '--name',
                   '^' + CAPTION.replace('.', r'\.') + '$').stdout.decode().split()[0]
    s.xdotool('windowfocus', '--sync', window)
    s.xdotool('mousemove', '--window', window, '300', '300')  # over the upper panel

    state = {'clip': None}

    def copy(which, check):
        """Copies a panel through the Copy menu and waits for the new text."""
        s.key('alt+c')
        s.key(which)
        seen = [None]

        def arrived():
            seen[0] = s.clipboard()
            if seen[0] and seen[0] != state['clip'] and check(lines_of(seen[0])):
                return seen[0]
            return None

        try:
            state['clip'] = wait_for('the copy to reach the clipboard', arrived)
        except AssertionError:
            print('--- the clipboard holds:\n' + (seen[0] or b'(nothing)').decode(errors='replace')[:400])
            raise
        return lines_of(state['clip'])

    def at(offset):
        """Copy1 and wait until its first row is at offset."""
        address = ' %07X:' % offset
        return copy('a', lambda lines: len(lines) > 4 and lines[4].startswith(address))

    # The start: both files open at 0, copy 1 reads back the page.
    lines = at(0)
    assert lines[0] == first, lines[0]
    assert lines[1] == '' and lines[2] == HEADING and lines[3] == '-' * 76 + ' ', lines[:4]
    assert lines[4].startswith(' 0000000: 00 01 02 03'), lines[4]
    wait_for('the window to be painted', lambda: s.painted(window))
    s.screenshot('e2e-window', converter)

    lines = copy('b', lambda lines: lines[0] == second)
    assert lines[4].startswith(' 0000000: 00 01 02 03'), lines[4]
    assert lines[6].startswith(' 0000020: 20 99 22'), lines[6]  # copies carry no marks

    # The wheel: one step per notch, by the exact set held.
    steps = [
        ([], False, 0x10), (['shift'], False, 0x20), (['ctrl'], False, 0x80), (['alt'], False, 0x100),
        (['shift', 'ctrl'], False, 0x200), (['shift', 'alt'], False, 0x400), (['ctrl', 'alt'], False, 0x800),
        (['shift', 'ctrl', 'alt'], False, 0x1000), ([], True, 0x10), (['shift', 'ctrl'], True, 0x10),
    ]
    offset = 0
    for direction in ('toward', 'away'):
        for keys, button, step in steps:
            turn = ['keydown', *keys] if keys else []
            if button:
                turn += ['mousedown', '1']
            turn += ['click', '5' if direction == 'toward' else '4']
            if button:
                turn += ['mouseup', '1']
            if keys:
                turn += ['keyup', *reversed(keys)]
            s.xdotool(*turn)
            offset += step if direction == 'toward' else -step
            at(offset)
    assert offset == 0

    # The Page menu by keyboard.
    for letter, expected in (('u', 0x100), ('w', 0x900), ('z', 0x8FF), ('x', 0xFF), ('v', 0), ('y', 1)):
        s.key('alt+p')
        s.key(letter)
        at(expected)

    # The tool bar's +$100: its buttons stand 23 pixels apart from the tool
    # bar's left (11), the separator taking 8, each 22 high from 3 below the
    # control bar's top + 2.
    top = s.control_bar_top(window)
    s.xdotool('mousemove', '--window', window, str(11 + 77 + 11), str(top + 2 + 3 + 11), 'click', '1')
    at(0x101)
    s.xdotool('mousemove', '--window', window, '300', '300')

    # The Help menu moves nothing; its item shows the explanation box, which
    # "確認" (focused, so Enter) closes.
    copy('b', lambda lines: lines[0] == second)
    s.key('alt+h')
    s.key('s')
    box = wait_for('the explanation box', lambda: s.visible('^説明$'))
    wait_for('the explanation box to be painted', lambda: s.painted(box[0]))
    s.screenshot('e2e-explanation', converter, box[0])
    s.xdotool('windowfocus', '--sync', box[0])
    s.key('Return')
    wait_for('the explanation box to close', lambda: not s.visible('^説明$'))
    s.xdotool('windowfocus', '--sync', window)
    at(0x101)

    # Select2(&B) from the File menu: the open dialog, a path typed into it.
    third = os.path.join(tmp, 'third.bin')
    with open(third, 'wb') as f:
        f.write(b'third file')
    s.key('alt+f')
    s.key('b')
    dialog = wait_for('the open dialog', lambda: s.visible('^File-2 Open$'))
    s.xdotool('windowfocus', '--sync', dialog[0])
    s.xdotool('type', '--delay', '20', third)
    s.key('Return')

    def closed():
        # Under a slow (sanitizer) build the name's completion list may still
        # be taking the first Return; a later one accepts the dialog.
        if not s.visible('^File-2 Open$'):
            return True
        if time.monotonic() - closed.pressed > 3:
            s.xdotool('windowfocus', '--sync', dialog[0])
            s.key('Return')
            closed.pressed = time.monotonic()
        return False
    closed.pressed = time.monotonic()
    wait_for('the open dialog to close', closed)
    s.xdotool('windowfocus', '--sync', window)
    lines = copy('b', lambda lines: lines[0] == third)
    # An open into slot 2 shows both files from 0 again.
    assert lines[4].startswith(' 0000000: 74 68 69 72 64 20 66 69 6C 65 '), lines[4]

    # A drop from another program: a file whose name is Shift_JIS bytes.
    name = b'\x83\x65\x83\x58\x83\x67.bin'  # テスト.bin
    dropped = os.path.join(tmp.encode(), name)
    with open(dropped, 'wb') as f:
        f.write(b'dropped')
    uri = 'file://' + ''.join('%%%02X' % b if b >= 0x80 or b in b' %' else chr(b) for b in dropped)
    drag = drop(s, window, drag_source, uri)
    try:
        s.xdotool('windowfocus', '--sync', window)
        lines = copy('a', lambda lines: lines[0] != first)
    finally:
        drag.terminate()
        drag.wait(timeout=LIMIT)
    expected_path = os.path.join(tmp, 'テスト.bin')
    assert lines[0] == expected_path, (lines[0], expected_path)
    assert lines[4].startswith(' 0000000: 64 72 6F 70 70 65 64'), lines[4]

    # Quit on the tool bar ends the program.
    s.xdotool('mousemove', '--window', window, str(11 + 0 + 11), str(top + 2 + 3 + 11), 'click', '1')
    wait_for('the program to end', lambda: app.poll() is not None)
    assert app.returncode == 0, app.returncode


def drop(s, window, drag_source, uri):
    """Drags uri from another X client onto the window and lets go. Returns
    the drag source, which must live on until the window has the data."""
    drag = subprocess.Popen([drag_source, uri], env=s.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    said = bytearray()

    def heard(text):
        chunk = drag.stdout.read()
        if chunk:
            said.extend(chunk)
        return text in said

    try:
        os.set_blocking(drag.stdout.fileno(), False)
        source = s.run('xdotool', 'search', '--sync', '--onlyvisible', '--name',
                       '^duoscope drag source$').stdout.decode().split()[0]
        s.xdotool('mousemove', '--window', source, '60', '40', 'mousedown', '1')
        wait_for('the drag to start', lambda: heard(b'pressed'))
        moves = [0]

        def accepted():
            # Keep the pointer moving over the panel until the window accepts.
            moves[0] += 1
            s.xdotool('mousemove', '--window', window, str(300 + moves[0] % 2), '300')
            return heard(b'action 1')

        wait_for('the window to accept the drag', accepted)
        s.xdotool('mouseup', '1')
        wait_for('the drag to end', lambda: heard(b'done 1'))
        return drag
    except BaseException:
        print('--- the drag source said:\n' + said.decode(errors='replace'))
        drag.kill()
        drag.wait(timeout=LIMIT)
        raise


if __name__ == '__main__':
    sys.exit(main())
