#!/usr/bin/env python3
"""Draws Duoscope's tool bar pictures and application icon as 16-colour PNGs.

The pictures are pixel maps written out below, one character per pixel, so
they can be read and changed here; run this script to write the files next to
it. The application icon's one map gives every size the desktop asks for (each
pixel an exact square of pixels) and the scalable SVG (each pixel a square).
The files are checked in, so building needs no Python; `--check` only
compares them with what the maps give. Only the standard library is used.
"""
import os
import struct
import sys
import zlib

# The classic 16-colour palette; '.' is transparent.
PALETTE = {
    '.': None,
    'k': (0, 0, 0), 'm': (128, 0, 0), 'G': (0, 128, 0), 'o': (128, 128, 0),
    'n': (0, 0, 128), 'p': (128, 0, 128), 't': (0, 128, 128), 's': (192, 192, 192),
    'g': (128, 128, 128), 'r': (255, 0, 0), 'l': (0, 255, 0), 'y': (255, 255, 0),
    'b': (0, 0, 255), 'f': (255, 0, 255), 'c': (0, 255, 255), 'w': (255, 255, 255),
}

DOC_1 = """
................
..kkkkkkkkk.....
..kwwwwwwwkk....
..kwwwwwwwkwk...
..kwwwwwwwkkkk..
..kwwwwbbwwwwk..
..kwwwbbbwwwwk..
..kwwbbbbwwwwk..
..kwwwwbbwwwwk..
..kwwwwbbwwwwk..
..kwwwwbbwwwwk..
..kwwwwbbwwwwk..
..kwwbbbbbbwwk..
..kwwwwwwwwwwk..
..kkkkkkkkkkkk..
................
"""

DOC_2 = """
................
..kkkkkkkkk.....
..kwwwwwwwkk....
..kwwwwwwwkwk...
..kwwwwwwwkkkk..
..kwwwbbbbwwwk..
..kwwbbwwbbwwk..
..kwwwwwwbbwwk..
..kwwwwwbbwwwk..
..kwwwwbbwwwwk..
..kwwwbbwwwwwk..
..kwwbbwwwwwwk..
..kwwbbbbbbwwk..
..kwwwwwwwwwwk..
..kkkkkkkkkkkk..
................
"""

QUIT = """
................
.....mmmmmm.....
...mmrrrrrrmm...
..mrrrrrrrrrrm..
..mrwwrrrrwwrm..
.mrrwwwrrwwwrrm.
.mrrrwwwwwwrrrm.
.mrrrrwwwwrrrrm.
.mrrrrwwwwrrrrm.
.mrrrwwwwwwrrrm.
.mrrwwwrrwwwrrm.
..mrwwrrrrwwrm..
..mrrrrrrrrrrm..
...mmrrrrrrmm...
.....mmmmmm.....
................
"""

# One page forward: an arrow pointing down the file.
PAGE_DOWN = """
................
.....nnnnnn.....
.....nbbbbn.....
.....nbbbbn.....
.....nbbbbn.....
.....nbbbbn.....
.....nbbbbn.....
.nnnnnbbbbnnnnn.
..nbbbbbbbbbbn..
...nbbbbbbbbn...
....nbbbbbbn....
.....nbbbbn.....
......nbbn......
.......nn.......
................
................
"""

# Eight pages forward: two stacked chevrons.
EIGHT_DOWN = """
................
.nnnnnnnnnnnnnn.
..nbbbbbbbbbbn..
...nbbbbbbbbn...
....nbbbbbbn....
.....nbbbbn.....
......nbbn......
.......nn.......
.nnnnnnnnnnnnnn.
..nbbbbbbbbbbn..
...nbbbbbbbbn...
....nbbbbbbn....
.....nbbbbn.....
......nbbn......
.......nn.......
................
"""

# One byte on: a green arrow to the right.
BYTE_RIGHT = """
................
................
................
.........G......
.........GG.....
.........GlG....
..GGGGGGGGllG...
..GllllllllllG..
..GllllllllllG..
..GGGGGGGGllG...
.........GlG....
.........GG.....
.........G......
................
................
................
"""

# The window icon: two dump panels with a teal caption row each, one cell red.
APP_16 = """
kkkkkkkkkkkkkkkk
kttttttttttttttk
kwnwkkwkkwkkwkkk
kwnwkkwrrwkkwkkk
kwnwkkwkkwkkwkkk
kkkkkkkkkkkkkkkk
kssssssssssssssk
kkkkkkkkkkkkkkkk
kttttttttttttttk
kwnwkkwkkwkkwkkk
kwnwkkwrrwkkwkkk
kwnwkkwkkwkkwkkk
kkkkkkkkkkkkkkkk
kssssssssssssssk
kkkkkkkkkkkkkkkk
................
"""


def parse(art):
    rows = [r for r in art.strip('\n').split('\n')]
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), art
    return rows


def flip_vertical(rows):
    return list(reversed(rows))


def flip_horizontal(rows):
    return [r[::-1] for r in rows]


# The sizes of the application icon in the hicolor theme.
APP_SIZES = (16, 32, 48, 64, 128, 256)


def scale(rows, factor):
    out = []
    for r in rows:
        wide = ''.join(ch * factor for ch in r)
        out += [wide] * factor
    return out


def svg(rows):
    """The pixel map as an SVG: one rectangle per run of a colour in a row."""
    height, width = len(rows), len(rows[0])
    rects = []
    for y, r in enumerate(rows):
        x = 0
        while x < width:
            end = x
            while end < width and r[end] == r[x]:
                end += 1
            if PALETTE[r[x]] is not None:
                fill = '#%02x%02x%02x' % PALETTE[r[x]]
                rects.append(f'  <rect x="{x}" y="{y}" width="{end - x}" height="1" fill="{fill}"/>\n')
            x = end
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            f'viewBox="0 0 {width} {height}" shape-rendering="crispEdges">\n'
            + ''.join(rects) + '</svg>\n').encode()


def png(rows):
    """Writes rows of palette characters as an indexed PNG with transparency."""
    keys = sorted({ch for r in rows for ch in r}, key=lambda ch: (ch != '.', ch))
    index = {ch: i for i, ch in enumerate(keys)}
    plte = b''.join(bytes(PALETTE[ch] or (255, 255, 255)) for ch in keys)
    trns = bytes(0 if PALETTE[ch] is None else 255 for ch in keys)
    width, height = len(rows[0]), len(rows)
    raw = b''.join(b'\x00' + bytes(index[ch] for ch in r) for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    data = b'\x89PNG\r\n\x1a\n'
    data += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 3, 0, 0, 0))
    data += chunk(b'PLTE', plte)
    if '.' in index:
        data += chunk(b'tRNS', trns)
    data += chunk(b'IDAT', zlib.compress(raw, 9))
    data += chunk(b'IEND', b'')
    return data


def files():
    """Every file this script writes, by name, as bytes."""
    pictures = {
        'file1.png': parse(DOC_1),
        'file2.png': parse(DOC_2),
        'quit.png': parse(QUIT),
        'plus100.png': parse(PAGE_DOWN),
        'minus100.png': flip_vertical(parse(PAGE_DOWN)),
        'plus800.png': parse(EIGHT_DOWN),
        'minus800.png': flip_vertical(parse(EIGHT_DOWN)),
        'minus1.png': flip_horizontal(parse(BYTE_RIGHT)),
        'plus1.png': parse(BYTE_RIGHT),
    }
    for size in APP_SIZES:
        pictures[f'duoscope{size}.png'] = scale(parse(APP_16), size // 16)
    out = {name: png(rows) for name, rows in pictures.items()}
    out['duoscope.svg'] = svg(parse(APP_16))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    check = sys.argv[1:] == ['--check']
    stale = []
    for name, data in files().items():
        path = os.path.join(here, name)
        if check:
            try:
                with open(path, 'rb') as f:
                    same = f.read() == data
            except FileNotFoundError:
                same = False
            if not same:
                stale.append(name)
        else:
            with open(path, 'wb') as f:
                f.write(data)
    if stale:
        print('out of date (run resources/icons/make_icons.py): ' + ', '.join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
