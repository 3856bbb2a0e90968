#!/usr/bin/env python3
"""Draws data/sample.bmp: a 128 x 50 one-bit picture for the Mikrosha's standard screen, written by the tests'
bitmap writer (the write_bitmap program of a build).

Usage: scripts/docs/make-sample.py WRITE_BITMAP [TARGET]        writes TARGET (data/sample.bmp by default)
       scripts/docs/make-sample.py WRITE_BITMAP --check FILE    exits 1 unless the drawing is FILE byte for byte
"""
import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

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


def write(writer, lit, target):
    """One palette index per pixel, rows from the top: index 0 black, index 1 white (lit)."""
    indices = bytes(int(dot) for row in lit for dot in row)
    subprocess.run([writer, str(WIDTH), str(HEIGHT), "1", str(target), "000000", "FFFFFF"], input=indices,
                   check=True)


def main():
    parser = argparse.ArgumentParser(description="Draws the sample bitmap.")
    parser.add_argument("writer", help="the write_bitmap program of a build")
    parser.add_argument("target", nargs="?", default="data/sample.bmp")
    parser.add_argument("--check", metavar="FILE", help="compare the drawing with FILE instead of writing")
    arguments = parser.parse_args()
    if arguments.check is None:
        write(arguments.writer, draw(), arguments.target)
        return 0
    with tempfile.TemporaryDirectory() as folder:
        drawn = Path(folder) / "sample.bmp"
        write(arguments.writer, draw(), drawn)
        if drawn.read_bytes() != Path(arguments.check).read_bytes():
            print(f"make-sample: the drawing differs from {arguments.check}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
