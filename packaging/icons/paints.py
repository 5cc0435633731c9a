# SPDX-License-Identifier: GPL-3.0-or-later
"""How a shape is coloured: one palette colour, or shaded by the light.

Colours are named by their palette entry. A shaded shape is lit from the top
left: in full colour it runs smoothly from its light colour on the lit side
through its middle colour to its dark colour on the far side (an SVG linear
gradient); in a palette of sixteen it falls into three bands by the direction
from its centre, so the small icons stay crisp.
"""

import math

LIGHT = (-math.sqrt(0.5), -math.sqrt(0.5))  # towards the light: the top left
BAND = 0.45  # cosine of the angle to the light beyond which a band begins


class Flat:
    def __init__(self, colour):
        self.colour = colour

    def band(self, x, y):
        return self.colour

    def stops(self):
        return [(0.0, self.colour)]

    def colour_at(self, x, y):
        return self.colour, self.colour, 0.0


class Shaded:
    """Shaded about the centre (cx, cy); the gradient spans reach either side
    of it."""

    def __init__(self, dark, mid, light, cx, cy, reach):
        self.dark, self.mid, self.light = dark, mid, light
        self.cx, self.cy, self.reach = cx, cy, reach

    def band(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        r = math.hypot(dx, dy) or 1.0
        towards_light = (dx * LIGHT[0] + dy * LIGHT[1]) / r
        if towards_light > BAND:
            return self.light
        if towards_light < -BAND:
            return self.dark
        return self.mid

    def gradient_line(self):
        """Where the gradient starts (light) and ends (dark)."""
        lx, ly = LIGHT[0] * self.reach, LIGHT[1] * self.reach
        return (self.cx + lx, self.cy + ly), (self.cx - lx, self.cy - ly)

    def stops(self):
        return [(0.0, self.light), (0.5, self.mid), (1.0, self.dark)]

    def colour_at(self, x, y):
        """The two colours the point lies between, and how far it is from the first."""
        towards_light = (x - self.cx) * LIGHT[0] + (y - self.cy) * LIGHT[1]
        t = min(1.0, max(0.0, 0.5 - towards_light / (2 * self.reach)))
        if t < 0.5:
            return self.light, self.mid, t * 2
        return self.mid, self.dark, t * 2 - 1
