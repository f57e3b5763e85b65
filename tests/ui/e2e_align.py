#!/usr/bin/env python3
"""Lines up two 8 MiB files after an insertion, in a real window.

File B is file A with four scattered changes, then 3 bytes inserted, then a
changed Shift_JIS string after the insertion. F6 must reach each change and
the insertion, F7 must line the files up (the lower page 3 bytes on from the
upper one), and the next F6 must land on the changed string. Where each page
stands is read back through the Copy menu: every copy starts with its page's
row address.

Exit status 77 means a tool is missing (the test is skipped).
"""
import argparse
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_support import SKIP, Display, Session, copy_page, main_window, missing_tools, running  # noqa: E402

SIZE = 8 << 20
CHANGES = (0x100005, 0x1FFFF0, 0x2A0047, 0x3800C3)  # one byte each, in file A's offsets
INSERT_AT = 0x400033                                # file A's offset where B gains 3 bytes
STRING_AT = 0x600100                                # file A's offset of the changed text
OLD_TEXT = 'バージョン'.encode('cp932')
NEW_TEXT = 'ばーじょん'.encode('cp932')


def landing(offset):
    """Where a page stands when its third row holds offset."""
    return max((offset & ~0xF) - 0x20, 0)


def make_pair(tmp):
    rng = random.Random(20261214)
    a = bytearray(rng.randbytes(SIZE))
    a[STRING_AT:STRING_AT + len(OLD_TEXT)] = OLD_TEXT
    b = bytearray(a)
    for at in CHANGES:
        b[at] ^= 0x5A
    b[STRING_AT:STRING_AT + len(NEW_TEXT)] = NEW_TEXT
    # Bytes that differ from what they push along, so the insertion starts
    # exactly at INSERT_AT.
    inserted = bytes(((a[INSERT_AT] + k + 1) & 0xFF) for k in range(3))
    assert a[INSERT_AT] not in inserted
    b[INSERT_AT:INSERT_AT] = inserted
    paths = []
    for name, data in (('a.bin', a), ('b.bin', b)):
        paths.append(os.path.join(tmp, name))
        with open(paths[-1], 'wb') as f:
            f.write(data)
    return paths


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    args = parser.parse_args()
    if missing_tools('Xvfb', 'xdotool', 'xclip'):
        return SKIP

    with tempfile.TemporaryDirectory(prefix='duoscope-align-') as tmp, Display() as display:
        s = Session(display, '')
        first, second = make_pair(tmp)
        with running(s, [args.program, first, second]):
            drive(s)
    print('alignment session passed')
    return 0


def drive(s):
    main_window(s)

    def page(item, offset):
        copy_page(s, item, offset)

    page('a', 0)
    # F6 reaches the four changes and then the insertion, the pages together.
    for at in CHANGES + (INSERT_AT,):
        s.key('F6')
        page('a', landing(at))
        page('b', landing(at))
    # F7: the files agree again right after the 3 inserted bytes.
    s.key('F7')
    page('a', landing(INSERT_AT))
    page('b', landing(INSERT_AT) + 3)
    # Lined up, the next difference is the changed text, in both files.
    s.key('F6')
    page('a', landing(STRING_AT))
    page('b', landing(STRING_AT) + 3)
    # Back to no shift: the lower page faces the upper one again.
    s.key('alt+Home')
    page('b', landing(STRING_AT))


if __name__ == '__main__':
    sys.exit(main())
