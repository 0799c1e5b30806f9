"""layout.toml, scaled to whole pixels at each window size."""

import tomllib
from collections import namedtuple
from dataclasses import dataclass

from . import ART

DESIGN_SIZE = 5

ImageIds = namedtuple("ImageIds", "background pressed channels logo math fft outline thumb plain_auto_set")


@dataclass(frozen=True)
class Box:
    x: float
    y: float
    width: float
    height: float

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def centre(self):
        return self.x + self.width / 2, self.y + self.height / 2

    def inset(self, amount):
        return Box(self.x + amount, self.y + amount, self.width - 2 * amount, self.height - 2 * amount)

    def at(self, x, y):
        return Box(x, y, self.width, self.height)

    def moved(self, dx, dy):
        return self.at(self.x + dx, self.y + dy)


@dataclass(frozen=True)
class Key:
    area: Box
    label: str = ""
    short: str = ""
    glyph: str = ""
    style: str = "plain"
    colour: str = ""
    drop_down: bool = False


@dataclass(frozen=True)
class Group:
    area: Box
    title: str
    note: str = ""


class Layout:
    def __init__(self, size, description):
        self.size = size
        self.scale = size / DESIGN_SIZE
        self.font = description["sizes"][str(size)]["font"]
        self.images = ImageIds(*description["sizes"][str(size)]["images"])

        window = description["window"]
        self.window, self.logo, self.screen, self.side_panel, self.time_bar, self.grip = (
            self.box(*window[name]) for name in ("area", "logo", "screen", "side_panel", "time_bar", "grip"))
        self.groups = [self._placed(Group, entry) for entry in description["groups"]]
        self.buttons = {command: self._placed(Key, entry) for command, entry in description["buttons"].items()}
        self.math = self._placed(Key, description["functions"]["math"])
        self.fft = self._placed(Key, description["functions"]["fft"])
        self.time_zoom, self.volt_zoom = (self._placed(Key, description["zoom"][name]) for name in ("time", "volt"))
        self.channels = list(self._channels(description["channels"]["first"], window["channel_colours"]))

    def box(self, *area):
        """Truncates as the program does. Equal areas stay equal, and neighbours never come to overlap."""
        return Box(*(length * self.size // DESIGN_SIZE for length in area))

    def pixels(self, length):
        """A line width or a gap, which must not vanish."""
        return max(1, round(length * self.scale))

    def _placed(self, kind, entry):
        return kind(**{**entry, "area": self.box(*entry["area"])})

    def _channels(self, first, colours):
        x, y, width, height = first
        for index, colour in enumerate(colours):
            row, column = divmod(index, 2)
            area = self.box(x + column * width, y + row * height, width, height)
            yield Key(area, label=str(index + 1), colour=colour, style="channel")


def load():
    """The layouts of all window sizes, smallest first."""
    description = tomllib.loads((ART / "layout.toml").read_text(encoding="utf-8"))
    return [Layout(int(size), description) for size in description["sizes"]]
