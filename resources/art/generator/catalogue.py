"""Everything that goes into the program as a picture, with its resource id."""

import re
from dataclasses import dataclass

from . import SOURCES, layout, skin
from .svg import Drawing

SPLASH_ID = 266
ICON_ID = 128
MONITOR_ICON_ID = 420
MONITOR_ICON_SIDES = (16, 20, 24, 32)
DIALOG_PICTURES = {"OptionStrip": 299, "HoldOff": 500, "PreviewToolbar": 284,
                   "PassFailMask": 276, "SpiTiming": 515, "VoltmeterMark": 518,
                   "SaveIcon": 246, "LoadIcon": 247, "CloseIcon": 258, "DeleteIcon": 259,
                   **{f"Channel{n}": 248 + n for n in range(1, 7)}, **{f"Channel{n}": 253 + n for n in range(7, 13)}}
ICON_SIDES = (16, 20, 24, 32, 48, 64, 256)
LARGEST_PLAIN_ICON = 32

# Entries 0 to 15 of the program's colour table.
BASE_COLOURS = ("#000000 #000080 #008000 #008080 #800000 #800080 #808000 #c0c0c0 "
                "#707070 #0000ff #00ff00 #00ffff #ff0000 #ff00ff #ffff00 #ffffff").split()


@dataclass(frozen=True)
class Resource:
    kind: str  # As a resource script names it: RCDATA (a PNG), ICON or CURSOR.
    id: int
    documents: tuple  # SVG; several only for the sizes of an icon.
    hot_spot: tuple = ()

    @property
    def file_name(self):
        extension = {"RCDATA": "png", "ICON": "ico", "CURSOR": "cur"}[self.kind]
        return f"{self.id}.{extension}"


def resources():
    for size in layout.load():
        for resource_id, document in skin.images(size):
            yield _png(resource_id, document)
    for name, resource_id in _enumerators("instrument/panel_picture.h"):
        yield _png(resource_id, Drawing("pictures.svg", name).document())
    for name, resource_id in DIALOG_PICTURES.items():
        yield _png(resource_id, Drawing("dialogs.svg", name).document())
    yield _png(SPLASH_ID, _brand("Splash").document())
    yield Resource("ICON", ICON_ID, tuple(
        _brand("SmallIcon" if side <= LARGEST_PLAIN_ICON else "Icon").document(side) for side in ICON_SIDES))
    yield Resource("ICON", MONITOR_ICON_ID, tuple(_brand("MonitorIcon").document(side) for side in MONITOR_ICON_SIDES))
    yield from _cursors()


def _png(resource_id, document):
    return Resource("RCDATA", resource_id, (document,))


def _brand(name):
    return Drawing("brand.svg", name, also=["parts.svg"])


def _cursors():
    for name, first_id in _enumerators("display/core/pointer_shape.h"):
        drawing = Drawing("cursors.svg", name)
        hot_spot = tuple(map(int, drawing.attribute("data-hot-spot").split()))
        colours = BASE_COLOURS if drawing.attribute("data-colours") == "base" else ["#fff"]
        for index, colour in enumerate(colours):
            yield Resource("CURSOR", first_id + index, (drawing.document(color=colour),), hot_spot)


def _enumerators(header):
    """The names and values of the header's enum, so that the program and the pictures share one list of ids."""
    lines = re.findall(r"^ +(\w+) = ([1-9]\d*),", (SOURCES / header).read_text(encoding="utf-8"), re.MULTILINE)
    return [(name, int(value)) for name, value in lines]
