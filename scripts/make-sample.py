#!/usr/bin/env python3
"""Draws data/sample.bmp: a 128 x 50 one-bit picture for the Mikrosha's standard screen."""
import struct
import sys

WIDTH, HEIGHT = 128, 50

# 5 x 7 letters; '#' is lit (white on the Mikrosha's screen).
GLYPHS = {
    "М": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "И": ["#...#", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#"],
    "К": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "Р": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "О": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "Ш": ["#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#####"],
    "А": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
}


def draw():
    lit = [[False] * WIDTH for _ in range(HEIGHT)]

    def dot(x, y):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            lit[y][x] = True

    for x in range(WIDTH):  # a double frame
        for y in (0, 2, HEIGHT - 3, HEIGHT - 1):
            dot(x, y)
    for y in range(HEIGHT):
        for x in (0, 2, WIDTH - 3, WIDTH - 1):
            dot(x, y)

    left, top, scale = 8, 8, 2
    for index, letter in enumerate("МИКРОША"):
        for row, line in enumerate(GLYPHS[letter]):
            for column, mark in enumerate(line):
                if mark == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            dot(left + index * 12 + column * scale + dx, top + row * scale + dy)

    # A small screen with a checkerboard of every quarter pattern underneath the name.
    for x in range(8, 120):
        dot(x, 27)
        dot(x, 43)
    for y in range(27, 44):
        dot(8, y)
        dot(119, y)
    for y in range(30, 41):
        for x in range(12, 116):
            if ((x // 2) + (y // 2)) % 3 == 0 or (x + y) % 7 == 0:
                dot(x, y)
    return lit


def bmp(lit):
    stride = ((WIDTH + 31) // 32) * 4
    rows = []
    for y in reversed(range(HEIGHT)):
        bits = bytearray(stride)
        for x in range(WIDTH):
            if lit[y][x]:
                bits[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(bits))
    pixels = b"".join(rows)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])  # index 0 black, index 1 white
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 1, 0, len(pixels), 2835, 2835, 2, 0)
    return header + info + palette + pixels


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "data/sample.bmp"
    with open(target, "wb") as out:
        out.write(bmp(draw()))
