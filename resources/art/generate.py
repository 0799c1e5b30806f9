#!/usr/bin/env python3
"""Makes the program's artwork.

    generate.py layouts FOLDER   writes skin_layouts.inc, the hit rectangles
    generate.py images FOLDER    renders the images that changed, and writes art.rc, which lists them all
"""

import sys
from pathlib import Path

from generator import catalogue, layout, render, tables


def write_layouts(folder):
    (folder / "skin_layouts.inc").write_text(tables.skin_layouts(layout.load()), encoding="utf-8")


def write_images(folder):
    resources = list(catalogue.resources())
    render.render_all(resources, folder)
    (folder / "art.rc").write_text(tables.resource_script(resources, folder), encoding="utf-8")


def main(arguments):
    jobs = {"layouts": write_layouts, "images": write_images}
    if len(arguments) != 2 or arguments[0] not in jobs:
        sys.exit(__doc__)
    folder = Path(arguments[1]).resolve()
    folder.mkdir(parents=True, exist_ok=True)
    jobs[arguments[0]](folder)


if __name__ == "__main__":
    main(sys.argv[1:])
