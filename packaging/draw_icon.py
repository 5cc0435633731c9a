#!/usr/bin/env python3
"""Draws Tovrel's icon: a spoked locomotive driving wheel with its crank and
balance weight, 32 x 32 pixels in a 16-colour palette.

Writes org.example.tovrel.png (indexed, 4 bits per pixel) and
org.example.tovrel.xpm beside this script. The drawings are committed; run
this again only to change the picture. Needs nothing beyond Python 3.
"""

import math
import struct
import zlib
from collections import Counter
from pathlib import Path

SIZE = 32
SAMPLES = 5  # per side of a pixel: each pixel takes its most common colour
CENTRE = SIZE / 2

# Index 0 is transparent; the rest are opaque.
PALETTE = [
    ("transparent", None),
    ("outline", (0x14, 0x14, 0x14)),
    ("tyre shadow", (0x5A, 0x5A, 0x5A)),
    ("tyre", (0x8E, 0x8E, 0x8E)),
    ("tyre light", (0xC8, 0xC8, 0xC8)),
    ("between spokes", (0x26, 0x26, 0x26)),
    ("wheel shadow", (0x1D, 0x5A, 0x2A)),
    ("wheel", (0x2F, 0x8A, 0x3E)),
    ("wheel light", (0x5C, 0xB8, 0x5C)),
    ("brass shadow", (0x8A, 0x6A, 0x1E)),
    ("brass", (0xD4, 0xA6, 0x2A)),
    ("brass light", (0xF0, 0xD8, 0x78)),
    ("lining", (0xB0, 0x20, 0x20)),
    ("lining shadow", (0x70, 0x10, 0x10)),
    ("white", (0xFF, 0xFF, 0xFF)),
    ("black", (0x00, 0x00, 0x00)),
]
INDEX = {name: i for i, (name, _) in enumerate(PALETTE)}

OUTER = 15.6      # edge of the outline
TYRE = 14.4       # outer edge of the tyre
RIM = 11.6        # inside of the tyre, where the spokes meet it
LINING = 10.8     # painted line round the inside of the rim
HUB = 3.0
SPOKES = 10
SPOKE_HALF_WIDTH = 1.0
CRANK_ANGLE = math.radians(-45)  # up and to the right
CRANK_RADIUS = 7.4
CRANK_PIN = 1.9
BALANCE_DEPTH = 3.6  # how far the balance weight reaches in from the rim

LIGHT = (-math.sqrt(0.5), -math.sqrt(0.5))  # light from the top left


def shade(x, y, dark, mid, light):
    r = math.hypot(x, y) or 1.0
    towards_light = (x * LIGHT[0] + y * LIGHT[1]) / r
    if towards_light > 0.45:
        return light
    if towards_light < -0.45:
        return dark
    return mid


def colour_at(px, py):
    """Palette name of the point (px, py), in pixels from the top left."""
    x, y = px - CENTRE, py - CENTRE
    r = math.hypot(x, y)
    if r > OUTER:
        return "transparent"
    if r > TYRE:
        return "outline"
    if r > RIM + 0.6:
        return shade(x, y, "tyre shadow", "tyre", "tyre light")
    if r > RIM:
        return "outline"

    cx, cy = CRANK_RADIUS * math.cos(CRANK_ANGLE), CRANK_RADIUS * math.sin(CRANK_ANGLE)
    crank = math.hypot(x - cx, y - cy)
    if crank < CRANK_PIN:
        return shade(x - cx, y - cy, "brass shadow", "brass", "brass light")
    if crank < CRANK_PIN + 0.7:
        return "outline"
    if r < HUB:
        return shade(x, y, "brass shadow", "brass", "brass light")
    if r < HUB + 0.7:
        return "outline"

    # The balance weight fills the rim opposite the crank.
    along = -(x * math.cos(CRANK_ANGLE) + y * math.sin(CRANK_ANGLE))
    if along > RIM - BALANCE_DEPTH:
        return "wheel shadow"
    if along > RIM - BALANCE_DEPTH - 0.6:
        return "outline"

    if r > LINING:
        return shade(x, y, "lining shadow", "lining", "lining")

    angle = math.atan2(y, x)
    step = 2 * math.pi / SPOKES
    off_spoke = abs((angle + step / 2) % step - step / 2) * r
    if off_spoke < SPOKE_HALF_WIDTH:
        return shade(x, y, "wheel", "wheel", "wheel light")
    return "between spokes"


def draw():
    pixels = []
    for row in range(SIZE):
        line = []
        for col in range(SIZE):
            votes = Counter(
                colour_at(col + (i + 0.5) / SAMPLES, row + (j + 0.5) / SAMPLES)
                for i in range(SAMPLES)
                for j in range(SAMPLES)
            )
            # A tie goes to the colour at the pixel's centre, or else to the
            # first in the palette, so the picture stays symmetric.
            most = max(votes.values())
            tied = sorted((INDEX[name] for name, n in votes.items() if n == most))
            centre = INDEX[colour_at(col + 0.5, row + 0.5)]
            line.append(centre if centre in tied else tied[0])
        pixels.append(line)
    return pixels


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, pixels):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0)  # 4-bit palette
    palette = b"".join(bytes(rgb or (0, 0, 0)) for _, rgb in PALETTE)
    transparency = bytes([0])  # index 0 only; the rest stay opaque
    rows = b""
    for line in pixels:
        packed = bytes((line[i] << 4) | line[i + 1] for i in range(0, SIZE, 2))
        rows += b"\x00" + packed
    path.write_bytes(
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", header)
        + png_chunk(b"PLTE", palette)
        + png_chunk(b"tRNS", transparency)
        + png_chunk(b"IDAT", zlib.compress(rows, 9))
        + png_chunk(b"IEND", b"")
    )


def write_xpm(path, pixels):
    keys = " .:-=+*#%@ox&$OX"
    lines = ["/* XPM */", "static const char *const tovrel_xpm[] = {",
             f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    for key, (_, rgb) in zip(keys, PALETTE):
        value = "None" if rgb is None else "#%02X%02X%02X" % rgb
        lines.append(f'"{key} c {value}",')
    body = ['"' + "".join(keys[i] for i in line) + '"' for line in pixels]
    lines.append(",\n".join(body))
    lines.append("};")
    path.write_text("\n".join(lines) + "\n")


def main():
    here = Path(__file__).resolve().parent
    pixels = draw()
    write_png(here / "org.example.tovrel.png", pixels)
    write_xpm(here / "org.example.tovrel.xpm", pixels)


if __name__ == "__main__":
    main()
