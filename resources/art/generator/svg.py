"""Writing SVG elements, and taking drawings from the hand-written sheets."""

import copy
import functools
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

from . import ART

NAMESPACE = "http://www.w3.org/2000/svg"
ET.register_namespace("", NAMESPACE)


def element(tag, content="", **attributes):
    """Underscores in the attributes' names stand for hyphens."""
    listed = "".join(f" {name.replace('_', '-')}={quoteattr(str(value))}" for name, value in attributes.items())
    return f"<{tag}{listed}>{content}</{tag}>"


def rect(box, fill, radius=0, **attributes):
    return element("rect", x=box.x, y=box.y, width=box.width, height=box.height, rx=max(radius, 0), fill=fill,
                   **attributes)


def border(box, stroke, radius=0, width=1, **attributes):
    """A line just inside the box."""
    return rect(box.inset(width / 2), "none", radius - width / 2, stroke=stroke, stroke_width=width, **attributes)


def text(words, x, y, size, colour, anchor="middle", **attributes):
    """Capitals are centred on y, with the baseline on a pixel edge so that small lettering stays sharp."""
    baseline = round(y + 0.345 * size)
    return element("text", escape(words), x=x, y=baseline, font_size=size, fill=colour, text_anchor=anchor,
                   **attributes)


def use(part, x, y, scale, turn=0, **attributes):
    return element("use", href=f"#{part}", transform=f"translate({x} {y}) scale({scale}) rotate({turn})", **attributes)


def document(width, height, content, sheets=("parts.svg",), **attributes):
    """A whole file whose content may refer to the styles and definitions of the sheets."""
    shared = "".join(_sheet(name).shared for name in sheets)
    return element("svg", shared + content, xmlns=NAMESPACE, width=width, height=height, **attributes)


class Drawing:
    """A named <svg> element of a sheet."""

    def __init__(self, sheet, name, also=()):
        self._sheets = (*also, sheet)
        self._node = _sheet(sheet).drawings[name]

    def attribute(self, name):
        return self._node.get(name)

    def document(self, side=None, **attributes):
        """The drawing alone, at its own size or as a square of that side."""
        node = copy.copy(self._node)
        node.attrib = {name: value for name, value in node.attrib.items() if name not in ("x", "y")}
        width, height = node.get("width"), node.get("height")
        return document(side or width, side or height, ET.tostring(node, encoding="unicode"), self._sheets,
                        viewBox=f"0 0 {width} {height}", **attributes)


class _Sheet:
    def __init__(self, name):
        root = ET.parse(ART / name).getroot()
        shared = root.findall(f"{{{NAMESPACE}}}style") + root.findall(f"{{{NAMESPACE}}}defs")
        self.shared = "".join(ET.tostring(node, encoding="unicode") for node in shared)
        self.drawings = {node.get("id"): node for node in root.findall(f"{{{NAMESPACE}}}svg")}


_sheet = functools.cache(_Sheet)
