#!/usr/bin/env python3
"""Turns the window's XPM icon into a Windows icon file: one image, 4 bits per pixel (16
colours), with the XPM's transparent colour in the icon's mask.

Usage: xpm-to-ico.py ICON.xpm ICON.ico
"""

import re
import struct
import sys


def read_xpm(path):
    strings = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, ncolours, chars = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + ncolours]:
        key, value = line[:chars], line[chars:].split()
        colour = value[value.index("c") + 1]
        colours[key] = None if colour.lower() == "none" else int(colour.lstrip("#"), 16)
    rows = strings[1 + ncolours:1 + ncolours + height]
    pixels = [[colours[row[x * chars:(x + 1) * chars]] for x in range(width)] for row in rows]
    return width, height, pixels


def ico(width, height, pixels):
    palette = sorted({p for row in pixels for p in row if p is not None})
    if len(palette) > 16:
        sys.exit("the icon has more than 16 colours")
    palette += [0] * (16 - len(palette))
    xor_stride = (width * 4 + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4
    xor, mask = bytearray(), bytearray()
    for row in reversed(pixels):  # bitmaps run bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, p in enumerate(row):
            index = palette.index(p) if p is not None else 0
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    colour_table = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0)
                            for c in palette)
    image = header + colour_table + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + image


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    with open(argv[2], "wb") as out:
        out.write(ico(*read_xpm(argv[1])))


if __name__ == "__main__":
    main(sys.argv)
