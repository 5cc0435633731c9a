# SPDX-License-Identifier: GPL-3.0-or-later
"""What the icons show: their palette and their shapes, described once.

Tovrel's icon is a spoked locomotive driving wheel with its crank pin and
balance weight. The planner's icon is the same wheel, smaller, in front of a
chart with a rising speed curve.

Every size is drawn from the description here, on a square of 32 drawing
units (raster.UNITS). A drawing function takes the size in pixels it is drawn
for and adapts the wheel to the pixels it spans: at exactly 32 it is the
sixteen-colour icon Tovrel has always had; under 40 otherwise it sits on a
pixel's centre with eight spokes a pixel wide and outlines of one pixel, so
that it stays crisp; from 40 it has finer outlines and tapered, lined
spokes, and from 128 the tyre's flange, a glint on the steel and the turned
ends of axle and crank pin.
"""

import math

from paints import Flat, Shaded
from shapes import Circle, Polygon, Ring, Segment, Stroke

# Sixteen colours, so the 32-pixel icons fit a 4-bit palette. Index 0 is
# transparent; the rest are opaque.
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
    ("curve", (0x1E, 0x64, 0xD2)),
]

# The wheel at full size, in drawing units from its centre, as the 32-pixel
# icon draws it.
OUTER = 15.6      # edge of the outline
TYRE = 14.4       # outer edge of the tyre
RIM = 11.6        # inside of the tyre, where the spokes meet it
RIM_LINE = 0.6    # the outline between tyre and rim
LINING = 10.8     # painted line round the inside of the rim
HUB = 3.0
HUB_LINE = 0.7
SPOKES = 10
SPOKE_HALF_WIDTH = 1.0
CRANK_ANGLE = math.radians(-45)  # up and to the right
CRANK_RADIUS = 7.4
CRANK_PIN = 1.9
CRANK_LINE = 0.7
BALANCE_DEPTH = 3.6  # how far the balance weight reaches in from the rim
BALANCE_LINE = 0.6


def spoke(cx, cy, angle, inner, outer, half_inner, half_outer):
    """A spoke from radius inner to outer, tapering from half_inner to
    half_outer either side of its middle."""
    ux, uy = math.cos(angle), math.sin(angle)
    vx, vy = -uy, ux
    return Polygon([(cx + inner * ux + half_inner * vx, cy + inner * uy + half_inner * vy),
                    (cx + outer * ux + half_outer * vx, cy + outer * uy + half_outer * vy),
                    (cx + outer * ux - half_outer * vx, cy + outer * uy - half_outer * vy),
                    (cx + inner * ux - half_inner * vx, cy + inner * uy - half_inner * vy)])


def arc(cx, cy, r, start, end, steps=24):
    """Points along a circle from angle start to angle end (radians)."""
    return [(cx + r * math.cos(start + (end - start) * i / steps), cy + r * math.sin(start + (end - start) * i / steps))
            for i in range(steps + 1)]


def brass(cx, cy, r):
    return Shaded("brass shadow", "brass", "brass light", cx, cy, r)


def crank_and_balance(cx, cy, crank_radius):
    """Where the crank pin is, and the direction of the balance weight
    opposite it."""
    ux, uy = math.cos(CRANK_ANGLE), math.sin(CRANK_ANGLE)
    return cx + crank_radius * ux, cy + crank_radius * uy, -ux, -uy


def wheel(pixel, cx=16.0, cy=16.0, scale=1.0):
    """The driving wheel's layers, bottom first, centred on (cx, cy) at scale
    times its full size; pixel is the size of a pixel in drawing units."""
    span = round(32 * scale / pixel)  # the wheel's width in pixels
    if span == 32:
        return pixel_wheel(cx, cy, scale)
    if span < 40:
        return small_wheel(pixel, cx, cy, scale)
    return detailed_wheel(pixel, cx, cy, scale)


def pixel_wheel(cx, cy, s):
    """The wheel as the sixteen-colour 32-pixel icon draws it."""
    crank_x, crank_y, away_x, away_y = crank_and_balance(cx, cy, s * CRANK_RADIUS)
    layers = [
        (Circle(cx, cy, s * OUTER), Flat("outline")),
        (Ring(cx, cy, s * (RIM + RIM_LINE), s * TYRE), Shaded("tyre shadow", "tyre", "tyre light", cx, cy, s * TYRE)),
        (Circle(cx, cy, s * RIM), Flat("between spokes")),
    ]
    spoke_paint = Shaded("wheel", "wheel", "wheel light", cx, cy, s * RIM)
    half = s * SPOKE_HALF_WIDTH
    for i in range(SPOKES):
        layers.append((spoke(cx, cy, i * 2 * math.pi / SPOKES, 0, s * RIM, half, half), spoke_paint))
    layers += [
        (Ring(cx, cy, s * LINING, s * RIM), Shaded("lining shadow", "lining", "lining", cx, cy, s * RIM)),
        (Segment(cx, cy, s * RIM, away_x, away_y, s * (RIM - BALANCE_DEPTH - BALANCE_LINE)), Flat("outline")),
        (Segment(cx, cy, s * RIM, away_x, away_y, s * (RIM - BALANCE_DEPTH)), Flat("wheel shadow")),
        (Circle(cx, cy, s * (HUB + HUB_LINE)), Flat("outline")),
        (Circle(cx, cy, s * HUB), brass(cx, cy, s * HUB)),
        (Circle(crank_x, crank_y, s * (CRANK_PIN + CRANK_LINE)), Flat("outline")),
        (Circle(crank_x, crank_y, s * CRANK_PIN), brass(crank_x, crank_y, s * CRANK_PIN)),
    ]
    return layers


def small_wheel(pixel, cx, cy, s):
    """The wheel under 40 pixels: centred on a pixel, so that eight spokes a
    pixel wide fall on whole rows, columns and diagonals, with outlines of one
    pixel; the lining only where there is room for it."""
    cx = (math.floor(cx / pixel) + 0.5) * pixel
    cy = (math.floor(cy / pixel) + 0.5) * pixel
    outer = s * 16 - pixel / 2
    tyre = outer - pixel
    rim = tyre - s * 2.9
    lined = s * 32 / pixel >= 20
    inside = rim - pixel if lined else rim
    crank_x, crank_y, away_x, away_y = crank_and_balance(cx, cy, s * 8.2)

    layers = [
        (Circle(cx, cy, outer), Flat("outline")),
        (Ring(cx, cy, rim, tyre), Shaded("tyre shadow", "tyre", "tyre light", cx, cy, tyre)),
        (Circle(cx, cy, rim), Flat("between spokes")),
    ]
    spokes = 8 if s * 32 / pixel >= 14 else 4  # a wheel of a dozen pixels has room for four
    for i in range(spokes):
        layers.append((spoke(cx, cy, i * 2 * math.pi / spokes, 0, rim, pixel / 2, pixel / 2),
                       Shaded("wheel", "wheel light", "wheel light", cx, cy, rim)))
    if lined:
        layers.append((Ring(cx, cy, inside, rim), Flat("lining")))
    layers += [
        (Segment(cx, cy, inside, away_x, away_y, rim * 0.62), Flat("wheel shadow")),
        (Circle(cx, cy, s * HUB + pixel), Flat("outline")),
        (Circle(cx, cy, s * HUB), brass(cx, cy, s * HUB)),
        (Circle(crank_x, crank_y, s * CRANK_PIN + 0.8 * pixel), Flat("outline")),
        (Circle(crank_x, crank_y, s * CRANK_PIN), brass(crank_x, crank_y, s * CRANK_PIN)),
    ]
    return layers


def detailed_wheel(pixel, cx, cy, s):
    """The wheel from 40 pixels: outlines a little over a pixel wide, finer
    in proportion as the size grows; tapered spokes joining a rim and a boss,
    each lined in red; the crank pin on a boss of its own."""
    line = max(s * 0.45, 1.1 * pixel)
    thin = max(s * 0.3, pixel)  # painted lines
    big = s * 32 / pixel >= 128
    crank_x, crank_y, away_x, away_y = crank_and_balance(cx, cy, s * CRANK_RADIUS)
    outer = s * OUTER
    tyre = outer - line
    rim = s * (RIM + 0.3)
    rim_inner = rim - s * 1.3
    boss = s * (HUB + 1.6)
    hub = s * HUB
    pin = s * CRANK_PIN
    wheel_paint = Shaded("wheel shadow", "wheel", "wheel light", cx, cy, rim)

    layers = [
        (Circle(cx, cy, outer), Flat("outline")),
        (Ring(cx, cy, rim + line, tyre), Shaded("tyre shadow", "tyre", "tyre light", cx, cy, tyre)),
    ]
    if big:
        # The tyre's face meets its flange, and the steel catches the light.
        flange = tyre - s * 0.9
        glint = (flange + rim + line) / 2 + s * 0.1
        layers += [
            (Ring(cx, cy, flange - thin, flange), Shaded("tyre shadow", "tyre shadow", "tyre", cx, cy, tyre)),
            (Stroke(arc(cx, cy, glint, math.radians(195), math.radians(255)), s * 0.35), Flat("white")),
            # Hollows are lit the other way round: their far wall catches the light.
            (Circle(cx, cy, rim), Shaded("between spokes", "between spokes", "outline", cx, cy, rim)),
        ]
    else:
        layers.append((Circle(cx, cy, rim), Flat("between spokes")))
    for i in range(SPOKES):
        layers.append((spoke(cx, cy, i * 2 * math.pi / SPOKES, 0, rim - s * 0.2, s * 1.2, s * 0.8),
                       Shaded("wheel", "wheel", "wheel light", cx, cy, rim)))
    layers += [
        (Ring(cx, cy, rim_inner, rim), wheel_paint),
        (Ring(cx, cy, rim_inner + s * 0.35, rim_inner + s * 0.35 + thin), Flat("lining")),
        (Segment(cx, cy, rim, away_x, away_y, s * (RIM - BALANCE_DEPTH) - line), Flat("outline")),
        (Segment(cx, cy, rim - line, away_x, away_y, s * (RIM - BALANCE_DEPTH)), wheel_paint),
        (Circle(cx, cy, boss), wheel_paint),
        (Ring(cx, cy, boss - s * 0.35 - thin, boss - s * 0.35), Flat("lining")),
        (Circle(cx, cy, hub + line), Flat("outline")),
        (Circle(cx, cy, hub), brass(cx, cy, hub)),
        (Circle(crank_x, crank_y, pin + s * 0.9 + line), Flat("outline")),
        (Circle(crank_x, crank_y, pin + s * 0.9), wheel_paint),
        (Circle(crank_x, crank_y, pin + line), Flat("outline")),
        (Circle(crank_x, crank_y, pin), brass(crank_x, crank_y, pin)),
    ]
    if big:
        # The ends of the axle and of the crank pin, each a turned face inside
        # its chamfer.
        for x, y, r in ((cx, cy, hub * 0.55), (crank_x, crank_y, pin * 0.55)):
            layers += [
                (Circle(x, y, r), Shaded("brass light", "brass", "brass shadow", x, y, r)),
                (Circle(x, y, r - thin), brass(x, y, r)),
            ]
    return layers


def tovrel(size):
    """Tovrel's icon: the wheel filling the square."""
    return wheel(32 / size)


def rounded_box(left, top, right, bottom, radius):
    """The corners of a rectangle with rounded corners, for a Polygon."""
    corners = ((right - radius, top + radius, -90), (right - radius, bottom - radius, 0),
               (left + radius, bottom - radius, 90), (left + radius, top + radius, 180))
    points = []
    for x, y, start in corners:
        points += arc(x, y, radius, math.radians(start), math.radians(start + 90), 6)
    return points


def planner(size):
    """The planner's icon: a chart with a speed curve rising to the upper
    right, and the wheel in front of its lower left corner."""
    pixel = 32 / size

    def snap(value):  # to the nearest edge between pixels, for crisp lines
        return round(value / pixel) * pixel

    line = pixel if size <= 32 else max(0.45, 1.1 * pixel)
    width = max(1.5, 1.6 * pixel)
    left, top, right, bottom = snap(9.0), snap(1.0), snap(31.0), snap(23.0)
    corner = max(2 * pixel, 1.6)
    layers = [
        (Polygon(rounded_box(left, top, right, bottom, corner)), Flat("outline")),
        (Polygon(rounded_box(left + line, top + line, right - line, bottom - line, corner - line)), Flat("white")),
    ]
    if size >= 48:
        for i in range(1, 4):
            x = snap(left + (right - left) * i / 4) + pixel / 2
            y = snap(top + (bottom - top) * i / 4) + pixel / 2
            layers += [
                (Stroke([(x, top + line), (x, bottom - line)], pixel), Flat("tyre light")),
                (Stroke([(left + line, y), (right - line, y)], pixel), Flat("tyre light")),
            ]
    points = [(14.0 + 13.5 * t, 19.0 - 14.5 * (1 - (1 - t) ** 1.7)) for t in (i / 16 for i in range(17))]
    layers.append((Stroke(points, width), Flat("curve")))
    layers += wheel(pixel, 11.0, 21.0, 0.69)
    return layers


# Each icon by its application id: its title, how it is drawn, and whether
# its 32-pixel drawing keeps to the sixteen-colour palette (and has an XPM).
ICONS = {
    "org.example.tovrel": ("Tovrel", tovrel, True),
    "org.example.tovrel.planner": ("Tovrel planner", planner, False),
}
