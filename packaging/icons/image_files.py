# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes and reads back the icon files: PNG (palette or full colour), XPM
and SVG, with Python's standard library alone.

The PNG files are written without row filters, so reading back the files
written here needs no more than inflating them.
"""

import struct
import zlib

from shapes import number

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
XPM_KEYS = " .:-=+*#%@ox&$OX"  # one character per colour of a palette of sixteen


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def _png(width, height, bit_depth, colour_type, rows, extra_chunks=b""):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    data = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    return (PNG_SIGNATURE + _chunk(b"IHDR", header) + extra_chunks
            + _chunk(b"IDAT", zlib.compress(data, 9)) + _chunk(b"IEND", b""))


def palette_png(pixels, palette):
    """A 4-bit palette PNG; palette entries are (red, green, blue) or None
    for transparent, which only the first entry may be."""
    size = len(pixels)
    assert len(palette) <= 16 and all(rgb is not None for rgb in palette[1:])
    rows = [bytes((line[i] << 4) | (line[i + 1] if i + 1 < size else 0) for i in range(0, size, 2))
            for line in pixels]
    colours = b"".join(bytes(rgb or (0, 0, 0)) for rgb in palette)
    transparency = _chunk(b"tRNS", bytes([0])) if palette[0] is None else b""
    return _png(size, size, 4, 3, rows, _chunk(b"PLTE", colours) + transparency)


def colour_png(pixels):
    """An 8-bit red, green, blue and alpha PNG."""
    rows = [bytes(channel for pixel in line for channel in pixel) for line in pixels]
    return _png(len(pixels[0]), len(pixels), 8, 6, rows)


def png_image(data):
    """What a PNG written here holds: (width, height, bit depth, colour type,
    palette bytes, the rows' bytes), for comparing drawings."""
    assert data.startswith(PNG_SIGNATURE)
    position = len(PNG_SIGNATURE)
    chunks = {}
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunks[kind] = chunks.get(kind, b"") + data[position + 8:position + 8 + length]
        position += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    return width, height, depth, colour_type, chunks.get(b"PLTE"), zlib.decompress(chunks[b"IDAT"])


def xpm(pixels, palette, name):
    lines = ["/* XPM */", f"static const char *const {name}[] = {{",
             f'"{len(pixels[0])} {len(pixels)} {len(palette)} 1",']
    for key, rgb in zip(XPM_KEYS, palette):
        value = "None" if rgb is None else "#%02X%02X%02X" % rgb
        lines.append(f'"{key} c {value}",')
    body = ['"' + "".join(XPM_KEYS[i] for i in line) + '"' for line in pixels]
    lines.append(",\n".join(body))
    lines.append("};")
    return "\n".join(lines) + "\n"


def svg(layers, rgb_of, title, pixels, units):
    """The drawing as SVG: each layer an element, shaded layers filled with a
    linear gradient. pixels is the size it shows at by default."""

    def hex_colour(name):
        return "#%02x%02x%02x" % rgb_of[name]

    gradients = {}
    elements = []
    for shape, paint in layers:
        tag, attributes = shape.svg()
        stops = paint.stops()
        if len(stops) == 1:
            fill = hex_colour(stops[0][1])
        else:
            (x1, y1), (x2, y2) = paint.gradient_line()
            key = (number(x1), number(y1), number(x2), number(y2),
                   tuple((offset, hex_colour(colour)) for offset, colour in stops))
            if key not in gradients:
                gradients[key] = f"shade{len(gradients) + 1}"
            fill = f"url(#{gradients[key]})"
        attributes = dict(attributes)
        attributes["stroke" if attributes.get("fill") == "none" else "fill"] = fill
        text = " ".join(f'{name}="{value}"' for name, value in attributes.items())
        elements.append(f"  <{tag} {text}/>")

    definitions = []
    for (x1, y1, x2, y2, stops), identifier in gradients.items():
        definitions.append(f'    <linearGradient id="{identifier}" gradientUnits="userSpaceOnUse" '
                           f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">')
        for offset, colour in stops:
            definitions.append(f'      <stop offset="{offset:g}" stop-color="{colour}"/>')
        definitions.append("    </linearGradient>")

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{pixels}" height="{pixels}" '
             f'viewBox="0 0 {units} {units}">',
             f"  <title>{title}</title>"]
    if definitions:
        lines += ["  <defs>"] + definitions + ["  </defs>"]
    lines += elements + ["</svg>"]
    return "\n".join(lines) + "\n"
