#!/usr/bin/env python3
"""Draws the program icon res/data/Pellinvale.png (48 x 48, with transparency).

A blue rounded square with a white house and an orange rule under it: the program prices the
renovation of a dwelling. The shapes and the 4x4 supersampling are those of make_icons.py; the
coverage of the rounded square becomes the alpha channel. Run from anywhere; the file is
committed, the build only copies it beside the programs.
"""
import os
import struct
import zlib

from make_icons import box, polygon, render, segment

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "Pellinvale.png")

SIZE = 48
BLUE = (38, 98, 178)
WHITE = (255, 255, 255)
ORANGE = (236, 146, 36)
BLACK = (0, 0, 0)


def rounded(inset, radius):
    core = box(inset + radius, inset + radius, SIZE - inset - radius, SIZE - inset - radius)

    def dist(x, y):
        cx = min(max(x, inset + radius), SIZE - inset - radius)
        cy = min(max(y, inset + radius), SIZE - inset - radius)
        outside = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        return outside - radius if outside > 0 else core(x, y) - radius
    return dist


def house():
    return polygon([(24, 9), (38, 21), (34, 21), (34, 34), (14, 34), (14, 21), (10, 21)])


def door():
    return box(21, 25, 27, 34)


def main():
    plate = rounded(2, 8)
    colour = render((SIZE, SIZE), BLUE, [
        (house(), WHITE),
        (door(), BLUE),
        (segment(11, 39.5, 37, 39.5, 1.4), ORANGE),
    ])
    alpha = render((SIZE, SIZE), BLACK, [(plate, WHITE)])
    raw = bytearray()
    for colour_row, alpha_row in zip(colour, alpha):
        raw.append(0)  # no filter
        for (r, g, b), (a, _, _) in zip(colour_row, alpha_row):
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(OUT, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
