#!/usr/bin/env python3
"""Converts an X window dump (xwd, true-colour ZPixmap) to PNG.

Usage: xwd2png.py IN.xwd OUT.png
Only the standard library is used, so screenshots need no image tools.
"""
import struct
import sys
import zlib


def read_xwd(data):
    fields = struct.unpack('>25I', data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _bitmap_unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _cmap_entries, ncolors) = fields[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError('only true-colour ZPixmap dumps are supported')
    pixels = header_size + ncolors * 12
    step = bits_per_pixel // 8
    endian = 'little' if byte_order == 0 else 'big'

    def shift_of(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [(m, shift_of(m)) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[pixels + y * bytes_per_line: pixels + y * bytes_per_line + width * step]
        row = bytearray()
        for x in range(0, width * step, step):
            v = int.from_bytes(line[x:x + step], endian)
            row += bytes(((v & m) >> s) & 0xFF for m, s in shifts)
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body
                + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b''.join(b'\x00' + r for r in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 6)))
        f.write(chunk(b'IEND', b''))


def main():
    with open(sys.argv[1], 'rb') as f:
        width, height, rows = read_xwd(f.read())
    write_png(sys.argv[2], width, height, rows)


if __name__ == '__main__':
    main()
