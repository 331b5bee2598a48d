#!/usr/bin/env python3
"""Draws the small grid icons of the budget table (res/data/icon/*.bmp).

Each icon is a set of shapes given as signed-distance functions, rendered with 4x4
supersampling onto the background colour of the cell it sits in, and written as a 24-bit BMP.
Run from anywhere; the files are committed, the build only copies them.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "icon")

WHITE = (255, 255, 255)
ROOM_ROW = (0xED, 0xED, 0xED)  # background of room rows and the add row
RED = (214, 69, 65)
GREY = (128, 128, 128)
BLUE = (47, 111, 196)
ORANGE = (222, 135, 32)
DARK = (70, 70, 70)
LIGHT_GREY = (200, 200, 200)


def segment(ax, ay, bx, by, half_width):
    def dist(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - half_width
    return dist


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def box(x0, y0, x1, y1):
    return lambda x, y: max(x0 - x, x - x1, y0 - y, y - y1)


def frame(x0, y0, x1, y1, half_width):
    inner = box(x0, y0, x1, y1)
    return lambda x, y: abs(inner(x, y)) - half_width


def polygon(points):
    def dist(x, y):
        inside = False
        best = float("inf")
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            best = min(best, segment(ax, ay, bx, by, 0)(x, y))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return dist


def render(size, background, layers):
    width, height = size
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            colour = list(background)
            for shape, ink in layers:
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        if shape(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4) <= 0:
                            hits += 1
                a = hits / 16
                colour = [round(c * (1 - a) + i * a) for c, i in zip(colour, ink)]
            row.append(tuple(colour))
        rows.append(row)
    return rows


def write_bitmap(name, pixels):
    height, width = len(pixels), len(pixels[0])
    row_size = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(row_size - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + info + data)


def cross(colour, background):
    return render((16, 16), background, [
        (segment(4, 4, 12, 12, 1.1), colour),
        (segment(12, 4, 4, 12, 1.1), colour),
    ])


def triangle(points):
    return render((16, 16), WHITE, [(polygon(points), DARK)])


def check_box(selected):
    if not selected:
        return render((16, 16), WHITE, [(frame(2.5, 2.5, 13.5, 13.5, 0.6), GREY)])
    return render((16, 16), WHITE, [
        (box(2, 2, 14, 14), BLUE),
        (segment(4.8, 8.2, 7.2, 10.8, 1.0), WHITE),
        (segment(7.2, 10.8, 11.4, 5.2, 1.0), WHITE),
    ])


def cart():
    return render((16, 16), WHITE, [
        (segment(1.5, 3, 4, 3, 0.7), DARK),
        (polygon([(4, 4.5), (14.5, 4.5), (13, 10), (5.5, 10)]), BLUE),
        (circle(6.5, 13, 1.4), DARK),
        (circle(12, 13, 1.4), DARK),
    ])


def cart_disabled():
    return render((16, 16), WHITE, [
        (segment(1.5, 3, 4, 3, 0.7), LIGHT_GREY),
        (polygon([(4, 4.5), (14.5, 4.5), (13, 10), (5.5, 10)]), LIGHT_GREY),
        (circle(6.5, 13, 1.4), LIGHT_GREY),
        (circle(12, 13, 1.4), LIGHT_GREY),
    ])


def new_file():
    return render((20, 20), ROOM_ROW, [
        (circle(10, 10, 8.5), BLUE),
        (segment(10, 5.5, 10, 14.5, 1.1), WHITE),
        (segment(5.5, 10, 14.5, 10, 1.1), WHITE),
    ])


def pen():
    return render((16, 16), ROOM_ROW, [
        (segment(4.5, 11.5, 12, 4, 1.6), ORANGE),
        (polygon([(2.2, 13.8), (3.2, 10.6), (5.4, 12.8)]), DARK),
    ])


def more_dots():
    return render((16, 16), WHITE, [(circle(x, 8, 1.5), BLUE) for x in (3.5, 8, 12.5)])


def main():
    os.makedirs(OUT, exist_ok=True)
    write_bitmap("del.bmp", cross(RED, WHITE))
    write_bitmap("del_Dark.bmp", cross(GREY, ROOM_ROW))
    write_bitmap("icon_del.bmp", cross(RED, WHITE))  # delete column of the room editor's grids
    write_bitmap("toggle.bmp", triangle([(6, 4), (11, 8), (6, 12)]))
    write_bitmap("expand.bmp", triangle([(4, 6), (12, 6), (8, 11)]))
    write_bitmap("sel.bmp", check_box(True))
    write_bitmap("unsel.bmp", check_box(False))
    write_bitmap("car.bmp", cart())
    write_bitmap("BTN_NewFile.bmp", new_file())
    write_bitmap("icon_Pen.bmp", pen())
    write_bitmap("Icon_More_Blue.bmp", more_dots())
    # The material grids of the template preview and editor.
    write_bitmap("icon_MaterialChoose.bmp", check_box(True))
    write_bitmap("icon_MaterialChoose_No.bmp", check_box(False))
    write_bitmap("icon_more.bmp", cart())
    write_bitmap("icon_more_No.bmp", cart_disabled())
    write_bitmap("Icon_MaterialDel.bmp", cross(RED, WHITE))


if __name__ == "__main__":
    main()
