# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a drawing into pixels, in two ways.

A drawing is a list of layers, (shape, paint) pairs from the bottom up, on a
square UNITS drawing units wide.

palette_pixels: each pixel takes the palette colour that most of a grid of
points inside it show, with no blending; the sixteen-colour icons.

colour_pixels: each shape covers a pixel by as much as its edge crosses it
(from the shape's distance at the pixel's centre), and the layers are blended
over each other; the full-colour icons, anti-aliased.
"""

from collections import Counter

UNITS = 32
SAMPLES = 5  # per side of a pixel in palette_pixels


def _layers_near(layers, x0, y0, x1, y1):
    """The layers that can reach the box (x0, y0)-(x1, y1), topmost first."""
    near = []
    for shape, paint in reversed(layers):
        left, top, right, bottom = shape.bounds()
        if left <= x1 and right >= x0 and top <= y1 and bottom >= y0:
            near.append((shape, paint))
    return near


def palette_pixels(layers, size, index_of):
    """Rows of palette indices; 0 is transparent. index_of maps a colour name
    to its index."""
    unit = UNITS / size
    rows = []
    for row in range(size):
        line = []
        for col in range(size):
            near = _layers_near(layers, col * unit, row * unit, (col + 1) * unit, (row + 1) * unit)

            def colour_at(px, py):
                x, y = px * unit, py * unit
                for shape, paint in near:
                    if shape.distance(x, y) < 0:
                        return index_of[paint.band(x, y)]
                return 0

            votes = Counter(colour_at(col + (i + 0.5) / SAMPLES, row + (j + 0.5) / SAMPLES)
                            for i in range(SAMPLES) for j in range(SAMPLES))
            # A tie goes to the colour at the pixel's centre, or else to the
            # first in the palette, so a symmetric drawing stays symmetric.
            most = max(votes.values())
            tied = sorted(index for index, n in votes.items() if n == most)
            centre = colour_at(col + 0.5, row + 0.5)
            line.append(centre if centre in tied else tied[0])
        rows.append(line)
    return rows


def colour_pixels(layers, size, rgb_of):
    """Rows of (red, green, blue, alpha) pixels, 0 to 255, not premultiplied.
    rgb_of maps a colour name to its (red, green, blue)."""
    unit = UNITS / size
    rows = []
    for row in range(size):
        line = []
        for col in range(size):
            x, y = (col + 0.5) * unit, (row + 0.5) * unit
            # Front to back: what a layer shows is what the layers above it
            # leave uncovered.
            red = green = blue = 0.0
            uncovered = 1.0
            for shape, paint in _layers_near(layers, x - unit, y - unit, x + unit, y + unit):
                cover = min(1.0, max(0.0, 0.5 - shape.distance(x, y) / unit))
                if cover == 0.0:
                    continue
                first, second, t = paint.colour_at(x, y)
                a, b = rgb_of[first], rgb_of[second]
                weight = uncovered * cover
                red += weight * (a[0] + (b[0] - a[0]) * t)
                green += weight * (a[1] + (b[1] - a[1]) * t)
                blue += weight * (a[2] + (b[2] - a[2]) * t)
                uncovered *= 1.0 - cover
                if uncovered < 1e-4:
                    uncovered = 0.0
                    break
            alpha = 1.0 - uncovered
            if alpha == 0.0:
                line.append((0, 0, 0, 0))
            else:
                line.append((round(red / alpha), round(green / alpha), round(blue / alpha), round(alpha * 255)))
        rows.append(line)
    return rows
