# SPDX-License-Identifier: GPL-3.0-or-later
"""The shapes the icons are drawn with.

Each shape answers the same three questions for both the pixel renderer and
the SVG writer, so a picture described once comes out alike in both:
distance(x, y) is the signed distance from the shape's edge (negative
inside), bounds() the box it lies in, and svg() its outline as an SVG element.
Coordinates are in drawing units, y pointing down as in SVG.
"""

import math


def number(value):
    """A coordinate as SVG text: three decimals at most, no trailing zeros."""
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def point(x, y):
    return f"{number(x)},{number(y)}"


def circle_path(cx, cy, r):
    """A full circle as path data, for shapes with holes: two half circles.
    The ends are worked out from the rounded centre and radius, as a half
    circle whose ends lie closer than its diameter has its centre moved."""
    cx, cy, r = round(cx, 3), round(cy, 3), round(r, 3)
    return (f"M{point(cx + r, cy)}A{number(r)},{number(r)} 0 1 0 {point(cx - r, cy)}"
            f"A{number(r)},{number(r)} 0 1 0 {point(cx + r, cy)}Z")


def distance_to_segment(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length_squared = dx * dx + dy * dy
    t = 0.0 if length_squared == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length_squared))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def distance(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def bounds(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)

    def svg(self):
        return "circle", {"cx": number(self.cx), "cy": number(self.cy), "r": number(self.r)}


class Ring:
    """The band between two circles about one centre."""

    def __init__(self, cx, cy, inner, outer):
        self.cx, self.cy, self.inner, self.outer = cx, cy, inner, outer

    def distance(self, x, y):
        r = math.hypot(x - self.cx, y - self.cy)
        return max(self.inner - r, r - self.outer)

    def bounds(self):
        return (self.cx - self.outer, self.cy - self.outer, self.cx + self.outer, self.cy + self.outer)

    def svg(self):
        data = circle_path(self.cx, self.cy, self.outer) + circle_path(self.cx, self.cy, self.inner)
        return "path", {"d": data, "fill-rule": "evenodd"}


class Polygon:
    """Any simple polygon, its corners in order."""

    def __init__(self, points):
        self.points = list(points)

    def distance(self, x, y):
        nearest = math.inf
        inside = False
        previous = self.points[-1]
        for current in self.points:
            (ax, ay), (bx, by) = previous, current
            nearest = min(nearest, distance_to_segment(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            previous = current
        return -nearest if inside else nearest

    def bounds(self):
        xs = [x for x, _ in self.points]
        ys = [y for _, y in self.points]
        return (min(xs), min(ys), max(xs), max(ys))

    def svg(self):
        return "polygon", {"points": " ".join(point(x, y) for x, y in self.points)}


class Segment:
    """The part of a circle beyond a chord: the points of the circle whose
    distance along the unit direction (ux, uy) from its centre exceeds cut."""

    def __init__(self, cx, cy, r, ux, uy, cut):
        self.cx, self.cy, self.r = cx, cy, r
        self.ux, self.uy, self.cut = ux, uy, cut

    def distance(self, x, y):
        along = (x - self.cx) * self.ux + (y - self.cy) * self.uy
        return max(math.hypot(x - self.cx, y - self.cy) - self.r, self.cut - along)

    def chord_ends(self):
        half = math.sqrt(self.r * self.r - self.cut * self.cut)
        mx, my = self.cx + self.cut * self.ux, self.cy + self.cut * self.uy
        return (mx - half * self.uy, my + half * self.ux), (mx + half * self.uy, my - half * self.ux)

    def bounds(self):
        ends = self.chord_ends()
        xs = [x for x, _ in ends]
        ys = [y for _, y in ends]
        # The arc reaches each side of the circle that lies beyond the chord.
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if dx * self.ux + dy * self.uy > self.cut / self.r:
                xs.append(self.cx + dx * self.r)
                ys.append(self.cy + dy * self.r)
        return (min(xs), min(ys), max(xs), max(ys))

    def svg(self):
        (ax, ay), (bx, by) = self.chord_ends()
        # The first end lies at the greater angle: the arc turns against the
        # angle (sweep 0) to the second, the short way when the chord is off
        # the centre towards (ux, uy).
        large = 1 if self.cut < 0 else 0
        r = number(self.r)
        return "path", {"d": f"M{point(ax, ay)}A{r},{r} 0 {large} 0 {point(bx, by)}Z"}


class Stroke:
    """A line through the given points, drawn width wide with round ends and
    corners."""

    def __init__(self, points, width):
        self.points = list(points)
        self.width = width

    def distance(self, x, y):
        nearest = min(distance_to_segment(x, y, ax, ay, bx, by)
                      for (ax, ay), (bx, by) in zip(self.points, self.points[1:]))
        return nearest - self.width / 2

    def bounds(self):
        half = self.width / 2
        xs = [x for x, _ in self.points]
        ys = [y for _, y in self.points]
        return (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)

    def svg(self):
        data = "M" + " L".join(point(x, y) for x, y in self.points)
        return "path", {"d": data, "fill": "none", "stroke-width": number(self.width),
                        "stroke-linecap": "round", "stroke-linejoin": "round"}
