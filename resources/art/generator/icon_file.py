"""Packs PNG pictures into an .ico or .cur file."""

import struct
import zlib

ICON, CURSOR = 1, 2
LARGEST_BITMAP = 64  # Windows expects bitmaps for the small sizes and PNG for the large one.
RGBA = 6


def pack(pictures, hot_spot=()):
    """With a hot spot the file is a cursor."""
    header = struct.pack("<3H", 0, CURSOR if hot_spot else ICON, len(pictures))
    offset = len(header) + 16 * len(pictures)
    bodies = b""
    for png in pictures:
        width, height = struct.unpack_from(">II", png, 16)
        body = png if width > LARGEST_BITMAP else _bitmap(width, _decode(png))
        planes_and_depth = hot_spot or (1, 32)
        header += struct.pack("<4B2H2I", width % 256, height % 256, 0, 0, *planes_and_depth, len(body),
                              offset + len(bodies))
        bodies += body
    return header + bodies


def _bitmap(width, rows):
    """Bottom-up BGRA, followed by the one-bit mask of the transparent pixels."""
    mask_bytes = (width + 31) // 32 * 4
    colours = mask = b""
    for row in reversed(rows):
        pixels = bytearray(row)
        pixels[0::4], pixels[2::4] = row[2::4], row[0::4]
        colours += pixels
        bits = "".join("0" if alpha else "1" for alpha in row[3::4]).ljust(8 * mask_bytes, "0")
        mask += int(bits, 2).to_bytes(mask_bytes, "big")
    return struct.pack("<3I2H6I", 40, width, 2 * len(rows), 1, 32, 0, len(colours + mask), 0, 0, 0, 0) + colours + mask


def _decode(png):
    """The rows of a PNG that has 8-bit RGBA pixels and no interlacing, as the renderer writes them."""
    width, height, depth, colour_type = struct.unpack_from(">IIBB", png, 16)
    if (depth, colour_type) != (8, RGBA):
        raise ValueError("an icon or cursor needs transparent pixels")
    data = zlib.decompress(b"".join(content for kind, content in _chunks(png) if kind == b"IDAT"))
    stride = 1 + 4 * width
    rows = [bytes(4 * width)]
    for start in range(0, height * stride, stride):
        rows.append(_unfiltered(data[start], data[start + 1:start + stride], rows[-1]))
    return rows[1:]


def _chunks(png):
    position = 8
    while position < len(png):
        length, kind = struct.unpack_from(">I4s", png, position)
        yield kind, png[position + 8:position + 8 + length]
        position += 12 + length


def _unfiltered(method, filtered, above):
    row = bytearray(filtered)
    for i, up in enumerate(above):
        left, corner = (row[i - 4], above[i - 4]) if i >= 4 else (0, 0)
        paeth = min(left, up, corner, key=lambda candidate: abs(left + up - corner - candidate))
        row[i] = (row[i] + (0, left, up, (left + up) // 2, paeth)[method]) % 256
    return row
