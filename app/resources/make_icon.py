#!/usr/bin/env python3
"""Draws the Lumeridan icon: a compass rose over a horizon, inside a round frame.

Writes icon/lumeridan-<size>.png for every size and lumeridan.ico holding all of them (32 bits per
pixel; the 256-pixel image as PNG, the others as bitmaps, as Windows expects). Standard library
only, and deterministic: run it again after changing the drawing and commit the outputs.

    python3 app/resources/make_icon.py
"""

import math
import os
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))

RIM = (20, 42, 74)
SKY_TOP = (43, 108, 176)
SKY_HORIZON = (99, 170, 230)
GROUND_HORIZON = (56, 161, 105)
GROUND_LOW = (34, 84, 61)
NORTH_LIGHT = (245, 101, 101)
NORTH_DARK = (197, 48, 48)
POINT_LIGHT = (255, 255, 255)
POINT_DARK = (203, 213, 224)
HUB = RIM

FRAME_RADIUS = 0.96
RIM_WIDTH = 0.09
HORIZON_Y = 0.22  # below the centre: more sky than ground
STAR_LENGTH = 0.74
STAR_WAIST = 0.19
DIAGONAL_LENGTH = 0.42
DIAGONAL_WAIST = 0.11
HUB_RADIUS = 0.07


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    has_negative = d1 < 0 or d2 < 0 or d3 < 0
    has_positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (has_negative and has_positive)


def star_halves(length, waist, angle_offset, colours):
    """Each point of a four-pointed star as two triangles, lit on one side, shaded on the other."""
    halves = []
    for k in range(4):
        angle = angle_offset + k * math.pi / 2
        tip = (math.sin(angle) * length, -math.cos(angle) * length)
        left = (math.sin(angle - math.pi / 4) * waist, -math.cos(angle - math.pi / 4) * waist)
        right = (math.sin(angle + math.pi / 4) * waist, -math.cos(angle + math.pi / 4) * waist)
        light, dark = colours(k)
        halves.append(((0.0, 0.0), tip, left, light))
        halves.append(((0.0, 0.0), tip, right, dark))
    return halves


def main_star_colours(k):
    return (NORTH_LIGHT, NORTH_DARK) if k == 0 else (POINT_LIGHT, POINT_DARK)


def diagonal_colours(_k):
    return (POINT_DARK, RIM)


MAIN_STAR = star_halves(STAR_LENGTH, STAR_WAIST, 0.0, main_star_colours)
DIAGONALS = star_halves(DIAGONAL_LENGTH, DIAGONAL_WAIST, math.pi / 4, diagonal_colours)


def shade(x, y):
    """The colour at (x, y) in [-1, 1] square coordinates (y down), or None outside the icon."""
    distance = math.hypot(x, y)
    if distance > FRAME_RADIUS:
        return None
    if distance <= HUB_RADIUS:
        return HUB
    for a, b, c, colour in MAIN_STAR + DIAGONALS:
        if inside_triangle(x, y, a, b, c):
            return colour
    if distance > FRAME_RADIUS - RIM_WIDTH:
        return RIM
    if y < HORIZON_Y:
        return mix(SKY_TOP, SKY_HORIZON, (y + 1) / (1 + HORIZON_Y))
    return mix(GROUND_HORIZON, GROUND_LOW, (y - HORIZON_Y) / (1 - HORIZON_Y))


def render(size):
    """RGBA rows of the icon at size pixels, anti-aliased by supersampling."""
    grid = 8 if size <= 48 else 4
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            red = green = blue = covered = 0.0
            for sy in range(grid):
                for sx in range(grid):
                    x = ((px + (sx + 0.5) / grid) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / grid) / size) * 2 - 1
                    colour = shade(x, y)
                    if colour is not None:
                        red += colour[0]
                        green += colour[1]
                        blue += colour[2]
                        covered += 1
            if covered == 0:
                row += bytes(4)
                continue
            alpha = covered / (grid * grid)
            row += bytes((round(red / covered), round(green / covered), round(blue / covered),
                          round(alpha * 255)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def dib(size, rows):
    """A 32-bit icon bitmap: BGRA rows bottom-up, then the 1-bit AND mask (all shown)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            pixels += bytes((row[i + 2], row[i + 1], row[i], row[i + 3]))
    mask_stride = ((size + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_stride * size)


def ico(images):
    directory = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    data = bytearray()
    offset = 6 + 16 * len(images)
    for size, blob in images:
        dimension = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(blob),
                                 offset + len(data))
        data += blob
    return bytes(directory + data)


def main():
    images = []
    for size in SIZES:
        rows = render(size)
        encoded = png(size, rows)
        with open(os.path.join(HERE, "icon", f"lumeridan-{size}.png"), "wb") as out:
            out.write(encoded)
        images.append((size, encoded if size >= 256 else dib(size, rows)))
    with open(os.path.join(HERE, "lumeridan.ico"), "wb") as out:
        out.write(ico(images))


if __name__ == "__main__":
    main()
