#!/usr/bin/env python3
"""Draws an exe's icon and writes it as a Windows .ico. ocutwin: a dark rounded tile with a red
and a cyan lens that overlap in white, as the two colours of an anaglyph add up. standin: a
light sheet with a grid and two bars, the stand-in spreadsheet's charts. 16, 24, 32 and 48
pixels as 32-bit bitmaps (what every Windows version reads), 256 as PNG. Only the standard
library, and no time stamps: the same script always writes the same bytes.

    make-icon.py [--check] [--icon ocutwin|standin] [OUTPUT]
                 default: --icon ocutwin; OUTPUT app/ocutwin.ico or standin/standin.ico

--check compares instead of writing, and exits 1 when OUTPUT differs from what it would write.
"""

import argparse
import struct
import sys
import zlib
from pathlib import Path

SIZES = (16, 24, 32, 48, 256)
SUPERSAMPLE = 4

TILE = (0x26, 0x2B, 0x33)
RED = (0xE5, 0x25, 0x2F)
CYAN = (0x1F, 0xC7, 0xE0)
BOTH = (0xF4, 0xF4, 0xF4)

SHEET = (0xF7, 0xF8, 0xF5)
GRID = (0xB9, 0xC3, 0xB4)
HEADER = (0x2E, 0x7D, 0x32)
BAR_LEFT = (0x1E, 0x63, 0xC8)
BAR_RIGHT = (0xF0, 0x8C, 0x1E)


def inside_rounded_square(x, y, margin=0.03, radius=0.2):
    lo, hi = margin, 1.0 - margin
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def ocutwin_colour(x, y):
    """The colour of the point (x, y) of the unit square, or None outside the tile."""
    if not inside_rounded_square(x, y):
        return None
    r2 = 0.235 ** 2
    red = (x - 0.355) ** 2 + (y - 0.53) ** 2 <= r2
    cyan = (x - 0.645) ** 2 + (y - 0.53) ** 2 <= r2
    if red and cyan:
        return BOTH
    if red:
        return RED
    if cyan:
        return CYAN
    return TILE


def standin_colour(x, y):
    """The stand-in's sheet: a green title band, grid lines, two bars on the bottom line."""
    if not inside_rounded_square(x, y, margin=0.06, radius=0.08):
        return None
    if y < 0.24:
        return HEADER
    if 0.22 <= x <= 0.44 and 0.42 <= y <= 0.86:
        return BAR_LEFT
    if 0.56 <= x <= 0.78 and 0.58 <= y <= 0.86:
        return BAR_RIGHT
    line = 0.035
    if any(abs(x - g) < line / 2 for g in (0.33, 0.67)) or any(
            abs(y - g) < line / 2 for g in (0.45, 0.66, 0.87)):
        return GRID
    return SHEET


ICONS = {"ocutwin": (ocutwin_colour, Path("app") / "ocutwin.ico"),
         "standin": (standin_colour, Path("standin") / "standin.ico")}


def render(size, colour_at):
    """Rows of (r, g, b, a), top row first; colours not premultiplied."""
    n = SUPERSAMPLE
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            acc[i] += c[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple((v + covered // 2) // covered for v in acc)
                           + ((covered * 255 + n * n // 2) // (n * n),))
        rows.append(row)
    return rows


def bmp_entry(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    mask = bytearray()
    stride = ((size + 31) // 32) * 4
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(colour) + bytes(mask)


def png_entry(rows):
    size = len(rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def icon_file(colour_at):
    images = [(size, png_entry(render(size, colour_at)) if size >= 256
               else bmp_entry(render(size, colour_at)))
              for size in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("output", nargs="?", help="default: the icon's file in the source tree")
    parser.add_argument("--icon", choices=sorted(ICONS), default="ocutwin",
                        help="which exe's icon (default ocutwin)")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when OUTPUT is not what this script writes")
    args = parser.parse_args()
    colour_at, default_output = ICONS[args.icon]
    data = icon_file(colour_at)
    path = Path(args.output) if args.output else Path(__file__).resolve().parent.parent / default_output
    if args.check:
        if not path.exists() or path.read_bytes() != data:
            print(f"make-icon: {path} is not what scripts/make-icon.py draws; run it again",
                  file=sys.stderr)
            return 1
        return 0
    path.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
