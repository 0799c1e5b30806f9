"""Composes the images of one window size."""

from dataclasses import replace

from . import keys, svg
from .keys import Look
from .layout import DESIGN_SIZE, Box

EDGE = "#0c0d10"
GROUP = "#1d2026"
TRACK = "#111317"
CAPTION = "#a3adbb"
FAINT = "#7b8594"
PRESSED_ITEM = "#173c4d"

SMALLEST_SIZE_WITH_NOTES = 3
THUMB_WIDTH = 629  # Longer than the time bar: the program draws as much of each end as it needs.


def images(layout):
    """Pairs of a resource id and an SVG document."""
    ids = layout.images
    yield ids.background, _background(layout, Look.NORMAL)
    yield ids.pressed, _background(layout, Look.PRESSED)
    yield ids.channels, _strip(layout, layout.channels)
    yield ids.logo, _logo(layout)
    yield ids.math, _strip(layout, [layout.math])
    yield ids.fft, _strip(layout, [layout.fft])
    yield ids.outline, _outline(layout)
    yield ids.thumb, _thumb(layout)
    yield ids.plain_auto_set, _plain_auto_set(layout)


def _corner_radius(layout):
    return 12 * layout.scale


def _background(layout, look):
    parts = [_body(layout), _screen(layout), _time_bar(layout),
             svg.use("grip", *layout.grip.centre, layout.scale, color=FAINT, stroke_width=max(1.5, 1 / layout.scale))]
    if look.is_pressed:
        parts.append(svg.rect(layout.side_panel, PRESSED_ITEM))
    parts += [_group(layout, group) for group in layout.groups]
    parts += [keys.draw(layout, key, look) for key in layout.buttons.values()]
    parts += [keys.draw(layout, key, look) for key in (layout.time_zoom, layout.volt_zoom)]
    return svg.document(layout.window.width, layout.window.height, "".join(parts))


def _body(layout):
    shown = layout.window.inset(1)
    radius = _corner_radius(layout)
    return (svg.rect(layout.window, EDGE) + svg.rect(shown, "url(#body)", radius)
            + svg.border(shown, "url(#raised-edge)", radius))


def _recess(box, fill, radius):
    return svg.border(box.inset(-1), "url(#sunken-edge)", radius + 1) + svg.rect(box, fill, radius)


def _screen(layout):
    return _recess(layout.screen, "#000", 7 * layout.scale)


def _caption(layout, words, x, y, colour=CAPTION, anchor="start"):
    size = max(0.8 * layout.font, 6.5)
    return svg.text(words, x, y, size, colour, anchor, letter_spacing=1.1 * layout.scale if words.isupper() else 0)


def _group(layout, group):
    area = group.area
    margin = layout.pixels(9)
    y = area.y + 13 * layout.scale
    drawn = _recess(area, GROUP, 8 * layout.scale) + _caption(layout, group.title, area.x + margin, y)
    if group.note and layout.size >= SMALLEST_SIZE_WITH_NOTES:
        drawn += _caption(layout, group.note, _note_end(layout, area) - margin, y, FAINT, "end")
    return drawn


def _note_end(layout, area):
    """A zoom key in the title row pushes the note to its left."""
    in_row = [key.area.x for key in (layout.time_zoom, layout.volt_zoom)
              if area.x < key.area.x < area.right and area.y <= key.area.y < area.y + 26 * layout.scale]
    return min(in_row, default=area.right)


def _time_bar(layout):
    bar = layout.time_bar
    reach = layout.pixels(6)
    track = Box(bar.x - reach, bar.y + layout.pixels(1), bar.width + 2 * reach, bar.height)
    caption_x = layout.buttons["AcquirePage"].area.centre[0]
    drawn = _recess(track, TRACK, track.height / 2)
    if layout.size >= SMALLEST_SIZE_WITH_NOTES:
        drawn += _caption(layout, "POSITION", caption_x, track.centre[1], FAINT, "middle")
    return drawn


def _thumb(layout):
    """Drawn on the track's colour: that becomes transparent, and the soft edges still match what is behind them."""
    whole = Box(0, 0, THUMB_WIDTH * layout.size // DESIGN_SIZE, layout.time_bar.height)
    top = layout.pixels(1) + layout.pixels(3)
    bar = Box(0, top, whole.width, whole.height - 2 * layout.pixels(3))
    radius = bar.height / 2
    return svg.document(whole.width, whole.height,
                        svg.rect(whole, TRACK) + svg.rect(bar, "#5c6675", radius) + svg.rect(bar, "url(#sheen)", radius)
                        + svg.border(bar, "url(#raised-edge)", radius))


def _strip(layout, rows):
    """A row for each key and a column for each look, on the colour of the group that holds them."""
    cell = rows[0].area
    whole = Box(0, 0, cell.width * len(Look), cell.height * len(rows))
    cells = [svg.element("svg", keys.draw(layout, key, look), x=look.value * cell.width, y=row * cell.height,
                         width=cell.width, height=cell.height,
                         viewBox=f"{key.area.x} {key.area.y} {cell.width} {cell.height}")
             for row, key in enumerate(rows) for look in Look]
    return svg.document(whole.width, whole.height, svg.rect(whole, GROUP) + "".join(cells))


def _plain_auto_set(layout):
    """The AutoSet key without its drop-down, normal and pressed, for units that offer no list: cut from the body."""
    key = replace(layout.buttons["AutoSet"], drop_down=False)
    cell = key.area
    cells = [svg.element("svg", _body(layout) + keys.draw(layout, key, look), x=column * cell.width, y=0,
                         width=cell.width, height=cell.height,
                         viewBox=f"{cell.x} {cell.y} {cell.width} {cell.height}")
             for column, look in enumerate((Look.NORMAL, Look.PRESSED))]
    return svg.document(2 * cell.width, cell.height, "".join(cells))


def _logo(layout):
    scale = layout.scale
    drawn = (svg.use("mark", 19 * scale, 10 * scale, scale)
             + svg.use("word-mark", 54 * scale, 16 * scale, scale, color="#f2f5f9")
             + svg.use("product-mark", 144 * scale, 16 * scale, scale, color=keys.ACCENT))
    if layout.size >= SMALLEST_SIZE_WITH_NOTES:
        drawn += svg.rect(Box(round(189 * scale), 15 * scale, 1, 14 * scale), "#fff", opacity=0.16)
        drawn += _caption(layout, "USB OSCILLOSCOPE", 202 * scale, 22 * scale, FAINT)
    return svg.document(layout.logo.width, layout.logo.height, drawn)


def _outline(layout):
    shape = svg.rect(layout.window, "#000", _corner_radius(layout) + 1, shape_rendering="crispEdges")
    return svg.document(layout.window.width, layout.window.height, svg.rect(layout.window, "#fff") + shape, sheets=())
