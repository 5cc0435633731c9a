#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Tovrel's icons at every size from their one description (picture.py).

For each icon it writes, under the output folder, the hicolor theme's
folders: NxN/apps/ID.png for each size and scalable/apps/ID.svg. Tovrel's
32-pixel PNG, which is also its window icon, keeps to the sixteen-colour
palette and has an XPM beside it in pixmaps/ID.xpm; every other PNG is
anti-aliased full colour.

    draw_icons.py            # redraw into hicolor/ and pixmaps/ beside this script
    draw_icons.py DIR        # draw into DIR instead
    draw_icons.py --check    # fail unless the files beside this script are what
                             # the description draws now

The drawings are committed; run this again only to change the picture. Needs
nothing beyond Python 3.
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree

import image_files  # noqa: E402 (after the setting above)
import picture  # noqa: E402
import raster  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PALETTE_SIZE = 32  # drawn in the sixteen-colour palette
SVG_PIXELS = 256   # the size whose detail the scalable drawing has

INDEX_OF = {name: i for i, (name, _) in enumerate(picture.PALETTE)}
RGB_OF = {name: rgb for name, rgb in picture.PALETTE if rgb is not None}
PALETTE_RGB = [rgb for _, rgb in picture.PALETTE]


def drawings():
    """Every file of every icon: (path under the output folder, contents)."""
    for app_id, (title, draw, sixteen_colours) in picture.ICONS.items():
        for size in SIZES:
            layers = draw(size)
            path = f"hicolor/{size}x{size}/apps/{app_id}.png"
            if size == PALETTE_SIZE and sixteen_colours:
                pixels = raster.palette_pixels(layers, size, INDEX_OF)
                yield path, image_files.palette_png(pixels, PALETTE_RGB)
                name = app_id.replace(".", "_") + "_xpm"
                yield f"pixmaps/{app_id}.xpm", image_files.xpm(pixels, PALETTE_RGB, name).encode()
            else:
                yield path, image_files.colour_png(raster.colour_pixels(layers, size, RGB_OF))
        text = image_files.svg(draw(SVG_PIXELS), RGB_OF, title, SVG_PIXELS, raster.UNITS)
        yield f"hicolor/scalable/apps/{app_id}.svg", text.encode()


def same_drawing(path, wanted, found):
    """PNG files are compared by what they show, as zlib may pack the same
    pixels differently on another machine."""
    if path.endswith(".png"):
        return image_files.png_image(wanted) == image_files.png_image(found)
    return wanted == found


def main(arguments):
    here = Path(__file__).resolve().parent
    if arguments == ["--check"]:
        stale = []
        for path, contents in drawings():
            target = here / path
            if not target.is_file() or not same_drawing(path, contents, target.read_bytes()):
                stale.append(path)
        for path in stale:
            print(f"draw_icons: {path} is not what the description draws; run packaging/icons/draw_icons.py",
                  file=sys.stderr)
        return 1 if stale else 0
    if len(arguments) > 1 or (arguments and arguments[0].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    out = Path(arguments[0]) if arguments else here
    for path, contents in drawings():
        target = out / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(contents)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
