"""What the end-to-end tests share: a private X server, a session that drives
the real window with xdotool and reads the clipboard with xclip, and polling
waits. Not a test itself; the e2e_*.py programs import it.
"""
import contextlib
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwd2png  # noqa: E402,F401

SKIP = 77
# Seconds for any one condition: what a sanitized build on a machine loaded by
# other work may need. Only a failure waits this long.
LIMIT = 240.0

CAPTION = 'Duoscope.exe  Ver 1.2  2004.2'
HEADING = ' ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  '


def wait_for(what, condition, limit=LIMIT):
    """Polls condition until it returns something true; fails after limit."""
    end = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(0.05)


class Display:
    """An Xvfb server on a display it picks itself."""

    def __init__(self, size='1280x1024'):
        self.size = size

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.log = tempfile.TemporaryFile()
        self.server = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0', self.size + 'x24', '-nolisten', 'tcp'],
            pass_fds=[write_end], stdout=self.log, stderr=self.log)
        os.close(write_end)
        # The server writes the number and then a line end; the pipe must stay
        # open until both are read, or the server fails on the second write.
        number = b''
        while not number.endswith(b'\n'):
            ready, _, _ = select.select([read_end], [], [], LIMIT)
            chunk = os.read(read_end, 64) if ready else b''
            if not chunk:
                raise AssertionError('Xvfb did not start: ' + self.said())
            number += chunk
        os.close(read_end)
        number = number.decode().strip()
        self.name = ':' + number
        env = dict(os.environ, DISPLAY=self.name)
        try:
            wait_for('the X server to take clients',
                     lambda: subprocess.run(['xdotool', 'getmouselocation'], env=env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL, timeout=LIMIT).returncode == 0)
        except AssertionError:
            print('--- Xvfb said:\n' + self.said())
            self.__exit__()
            raise
        return self

    def said(self):
        self.log.seek(0)
        return self.log.read().decode(errors='replace')

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=LIMIT)
        self.log.close()


class Session:
    def __init__(self, display, shots, **env):
        # The classic texts: a Japanese locale. No settings of the user's: an
        # empty configuration folder of the session's own.
        self.config = tempfile.TemporaryDirectory(prefix='duoscope-config-')
        self.env = dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM='xcb', LANG='ja_JP.UTF-8',
                        XDG_CONFIG_HOME=self.config.name)
        for name in ('WAYLAND_DISPLAY', 'LC_ALL', 'LC_MESSAGES', 'LANGUAGE', 'QT_SCALE_FACTOR'):
            self.env.pop(name, None)
        self.env.update(env)
        self.shots = shots

    def run(self, *args, check=True):
        r = subprocess.run(list(args), env=self.env, timeout=LIMIT, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if check and r.returncode != 0:
            raise AssertionError('%s failed (%d): %s' % (' '.join(args), r.returncode, r.stderr.decode(errors='replace')))
        return r

    def xdotool(self, *args):
        return self.run('xdotool', *args).stdout.decode().split()

    def key(self, *keys):
        self.xdotool('key', '--clearmodifiers', *keys)

    def clipboard(self):
        r = self.run('xclip', '-o', '-selection', 'clipboard', check=False)
        return r.stdout if r.returncode == 0 else None

    def visible(self, title):
        r = self.run('xdotool', 'search', '--onlyvisible', '--name', title, check=False)
        return r.stdout.decode().split()

    def has_focus(self, title):
        """True once a visible window named title holds the keyboard focus, so
        keys typed next reach it rather than the window it covers."""
        r = self.run('xdotool', 'getwindowfocus', check=False)
        return r.returncode == 0 and r.stdout.decode().strip() in self.visible(title)

    def capture(self, window=None):
        """xwd's picture of a window (without one, of the screen). With more
        than one visual on the screen, xwd looks at every window on it; a menu
        or tool tip that closes meanwhile fails it with BadWindow, so it is
        asked again."""
        args = ['xwd', *(['-id', window] if window else ['-root']), '-silent']
        for _ in range(10):
            r = self.run(*args, check=False)
            if r.returncode == 0 or b'BadWindow' not in r.stderr:
                break
            time.sleep(0.05)
        if r.returncode != 0:
            raise AssertionError('%s failed (%d): %s' % (' '.join(args), r.returncode, r.stderr.decode(errors='replace')))
        return r.stdout

    def painted(self, window):
        """True once the window shows something besides the black of a
        window that has not been painted yet."""
        r = self.run('xwd', '-id', window, '-silent', check=False)
        if r.returncode != 0:
            return False
        _, _, rows = xwd2png.read_xwd(r.stdout)
        return any(any(row) for row in rows[::16])

    def control_bar_top(self, window):
        """The first row of the silver control bar under the menu bar."""
        _, _, rows = xwd2png.read_xwd(self.capture(window))
        for y, row in enumerate(rows):
            if row[3 * 5:3 * 6] == bytes((192, 192, 192)):
                return y
        raise AssertionError('no control bar in the window')

    def screenshot(self, name, converter, window=None):
        """The whole screen, or one window as the server holds it."""
        if not self.shots:
            return
        os.makedirs(self.shots, exist_ok=True)
        dump = os.path.join(self.shots, name + '.xwd')
        with open(dump, 'wb') as f:
            f.write(self.capture(window))
        subprocess.run([sys.executable, converter, dump, os.path.join(self.shots, name + '.png')],
                       check=True, timeout=LIMIT)
        os.remove(dump)


def lines_of(clip):
    return clip.decode('utf-8').split('\r\n')


def missing_tools(*tools):
    """Says which of the X tools are not installed; the test then skips."""
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        print('skipped, missing: ' + ' '.join(missing))
    return missing


@contextlib.contextmanager
def running(s, argv, cwd=None):
    """The program started with argv in the session. A failure inside kills
    it and shows what it said; otherwise File > Quit ends it."""
    app = subprocess.Popen(argv, env=s.env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        yield app
        s.key('alt+f')
        s.key('q')
        wait_for('the program to end', lambda: app.poll() is not None)
    except BaseException:
        if app.poll() is None:
            app.kill()
        app.wait(timeout=LIMIT)
        print('--- the program said:\n' + app.stdout.read().decode(errors='replace'))
        raise


def main_window(s):
    """The main window's id, once it shows, with the keyboard focus."""
    window = s.run('xdotool', 'search', '--sync', '--onlyvisible', '--name',
                   '^' + CAPTION.replace('.', r'\.') + '$').stdout.decode().split()[0]
    s.xdotool('windowfocus', '--sync', window)
    return window


def set_clipboard(s, data):
    subprocess.run(['xclip', '-selection', 'clipboard'], input=data, env=s.env, check=True, timeout=LIMIT)


def copy_page(s, item, offset):
    """Copies a panel's page through the Copy menu (item a: upper, b: lower)
    and waits until the copy's first row is at offset."""
    address = ' %07X:' % offset
    set_clipboard(s, b'marker')  # so a copy of the same page as before is seen too
    s.key('alt+c')
    s.key(item)

    def arrived():
        clip = s.clipboard()
        if clip and clip != b'marker':
            lines = lines_of(clip)
            return len(lines) > 4 and lines[4].startswith(address)
        return False

    try:
        wait_for('the %s page at $%X' % ('upper' if item == 'a' else 'lower', offset), arrived)
    except AssertionError:
        print('--- the clipboard holds:\n' + (s.clipboard() or b'(nothing)').decode(errors='replace')[:300])
        raise
