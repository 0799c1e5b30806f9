"""Draws one key or knob in one of its looks."""

from dataclasses import dataclass, replace
from enum import Enum

from . import svg
from .layout import Box

ACCENT = "#4fd0f2"
INK = "#e9edf3"
DARK_INK = "#0d0f12"

SMALLEST_SIZE_WITH_GLYPHS = 4
LARGEST_SIZE_WITH_SHORT_LABELS = 2

# Rough widths in font sizes: enough to centre a label together with its glyph.
LETTER_WIDTHS = {**dict.fromkeys("filrt/. ", 0.33), **dict.fromkeys("Mmw%", 0.87)}
USUAL_LETTER_WIDTH = 0.6


class Look(Enum):
    """In the order of KeyLook."""
    NORMAL, UNAVAILABLE, SELECTED, PRESSED, PRESSED_SELECTED = range(5)

    @property
    def is_pressed(self):
        return self in (Look.PRESSED, Look.PRESSED_SELECTED)

    @property
    def is_lit(self):
        return self in (Look.SELECTED, Look.PRESSED_SELECTED)


@dataclass(frozen=True)
class Paint:
    face: str = "#414752"
    ink: str = INK
    glyph: str = "#b4bdca"


STYLES = {
    "run": Paint("#1f9d55", "#fff", "#fff"),
    "auto": Paint("#1c78d0", "#fff", "#fff"),
    "page": Paint(glyph=ACCENT),
}
NO_CHANNEL = Paint("#262a31", "#626a77", "#4c535f")
FUNCTION_OFF = Paint("#31363f", "#a0a9b6", "#7b8594")  # Still a key: a click switches the spectrum on.


def draw(layout, key, look=Look.NORMAL):
    if key.style == "knob":
        return _knob(layout, key, look)
    face = key.area.inset(layout.pixels(2.4))
    if key.style == "flat":
        return _flat_key(layout, key, face, look)
    paint = _paint(key, look)
    sunk = face.moved(0, layout.pixels(1) if look.is_pressed else 0)
    return _cap(layout, face, paint, look) + _legend(layout, key, sunk, paint)


def _paint(key, look):
    if look is Look.UNAVAILABLE:
        return NO_CHANNEL if key.style == "channel" else FUNCTION_OFF
    if look.is_lit:
        return Paint(key.colour, DARK_INK, DARK_INK)
    if key.colour:
        return Paint(glyph=key.colour)
    if key.style in ("plain", "page") and look.is_pressed:
        return Paint("#27566b", "#fff", "#fff")
    paint = STYLES.get(key.style, Paint())
    return paint if key.label else replace(paint, glyph=paint.ink)


def _cap(layout, face, paint, look):
    radius = 5 * layout.scale
    if paint is NO_CHANNEL:
        return svg.rect(face, paint.face, radius) + svg.border(face, "#fff", radius, opacity=0.04)

    well = svg.rect(face.inset(-1), "#000", radius + 1, opacity=0.45)
    if look.is_lit:
        glow = face.inset(-layout.pixels(2))
        well = svg.rect(glow, paint.face, radius + layout.pixels(2), opacity=0.25)
    cap = svg.rect(face, paint.face, radius)
    if look.is_pressed:
        return well + cap + svg.rect(face, "url(#dent)", radius)
    shadow = svg.rect(face.moved(0, layout.pixels(2)), "#000", radius, opacity=0.3)
    return shadow + well + cap + svg.rect(face, "url(#sheen)", radius) + svg.border(face, "url(#raised-edge)", radius)


def _legend(layout, key, face, paint):
    if key.style == "channel":
        return _channel_legend(layout, key, face, paint)
    if key.drop_down:
        return _split_legend(layout, key, face, paint)
    x, y = face.centre
    if not key.label:
        return _glyph(layout, key.glyph, x, y, paint.glyph)
    if layout.size < SMALLEST_SIZE_WITH_GLYPHS or not key.glyph:
        return _label(layout, key, x, y, paint)
    if key.style == "page":
        return (_glyph(layout, key.glyph, x, y - 7 * layout.scale, paint.glyph, 0.92)
                + _label(layout, key, x, y + 9 * layout.scale, paint))

    glyph_room = 22 * layout.scale
    label_width = layout.font * sum(LETTER_WIDTHS.get(letter, USUAL_LETTER_WIDTH) for letter in key.label)
    left = x - (glyph_room + label_width) / 2
    return (_glyph(layout, key.glyph, left + 8 * layout.scale, y, paint.glyph)
            + _label(layout, key, round(left + glyph_room), y, paint, "start"))


def _channel_legend(layout, key, face, paint):
    """The number over a light pipe in the channel's colour."""
    x, y = face.centre
    thickness = layout.pixels(2.6)
    length = face.width - 2 * layout.pixels(11)
    pipe = Box(x - length / 2, face.bottom - layout.pixels(4) - thickness, length, thickness)
    number = svg.text(key.label, x, y - 2.8 * layout.scale, max(14 * layout.scale, layout.font), paint.ink)
    return number + svg.rect(pipe, paint.glyph, thickness / 2)


def _split_legend(layout, key, face, paint):
    """The program takes the right third of the area as the drop-down."""
    split = key.area.right - key.area.width // 3
    y = face.centre[1]
    groove = Box(split, face.y + layout.pixels(5), 1, face.height - 2 * layout.pixels(5))
    return (_label(layout, key, (face.x + split) / 2, y, paint)
            + svg.rect(groove, "#000", opacity=0.3) + svg.rect(groove.moved(1, 0), "#fff", opacity=0.18)
            + _glyph(layout, "drop-down", (split + face.right) / 2, y, paint.glyph))


def _label(layout, key, x, y, paint, anchor="middle"):
    words = key.short if key.short and layout.size <= LARGEST_SIZE_WITH_SHORT_LABELS else key.label
    return svg.text(words, x, y, layout.font, paint.ink, anchor)


def _glyph(layout, name, x, y, colour, zoom=1):
    scale = max(layout.scale, 0.48) * zoom
    return svg.use(name, x, y, scale, color=colour, stroke_width=max(1.5, 1 / scale))


def _flat_key(layout, key, face, look):
    highlight = "#d13b3b" if key.glyph == "close" else "#505866"
    plate = svg.rect(face, highlight, 5 * layout.scale) if look.is_pressed else ""
    x, y = map(round, face.centre)
    return plate + _glyph(layout, key.glyph, x, y, "#fff" if look.is_pressed else Paint.glyph)


def _knob(layout, key, look):
    x, y = key.area.centre
    knob = svg.use("knob", x, y, layout.scale)
    knob += svg.use("knob-pointer", x, y, layout.scale, turn=30 if look.is_pressed else 0, color=ACCENT)
    if look.is_pressed:
        knob += svg.element("circle", cx=x, cy=y, r=34 * layout.scale, fill="none", stroke=ACCENT,
                            stroke_width=layout.pixels(2))
    return knob
