"""Packs the frames of one sprite sheet into a texture and writes its property list (format 2 or 3)."""

import os
import plistlib

from PIL import Image

from . import container
from .drawing import draw_picture

PADDING = 2
MAX_SIDE = 4096


def _rect(x, y, width, height):
    return f"{{{{{x},{y}}},{{{width},{height}}}}}"


def _pair(a, b):
    return f"{{{a},{b}}}"


def pack(sizes):
    """Shelf packing, tallest first. Returns the texture size and one (x, y) per size, in input order."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    widest = max(width for width, _ in sizes) + 2 * PADDING
    side = 64
    while side < widest:
        side *= 2
    while side <= MAX_SIDE:
        positions = [None] * len(sizes)
        x = y = PADDING
        shelf = 0
        for index in order:
            width, height = sizes[index]
            if x + width + PADDING > side:
                x, y = PADDING, y + shelf + PADDING
                shelf = 0
            positions[index] = (x, y)
            x += width + PADDING
            shelf = max(shelf, height)
        used = y + shelf + PADDING
        if used <= side:
            height = 64
            while height < used:
                height *= 2
            return (side, height), positions
        side *= 2
    raise ValueError("frames do not fit in a 4096 x 4096 texture")


def _frame_entry(sheet_format, x, y, width, height):
    if sheet_format == 3:
        return {
            "aliases": [],
            "spriteOffset": _pair(0, 0),
            "spriteSize": _pair(width, height),
            "spriteSourceSize": _pair(width, height),
            "textureRect": _rect(x, y, width, height),
            "textureRotated": False,
        }
    return {
        "frame": _rect(x, y, width, height),
        "offset": _pair(0, 0),
        "rotated": False,
        "sourceColorRect": _rect(0, 0, width, height),
        "sourceSize": _pair(width, height),
    }


def build(sheet, out_root, font_path):
    sizes = [(frame.width, frame.height) for frame in sheet.frames]
    (tex_width, tex_height), positions = pack(sizes)
    texture = Image.new("RGBA", (tex_width, tex_height), (0, 0, 0, 0))
    frames = {}
    for frame, (x, y) in zip(sheet.frames, positions):
        texture.paste(draw_picture(frame.name, frame.width, frame.height, frame.style, font_path), (x, y))
        frames[frame.name] = _frame_entry(sheet.format, x, y, frame.width, frame.height)

    texture_path = os.path.join(out_root, sheet.texture)
    os.makedirs(os.path.dirname(texture_path), exist_ok=True)
    if sheet.texture.endswith(".pvr.ccz"):
        container.write(texture, texture_path)
    else:
        texture.save(texture_path)

    texture_name = os.path.basename(sheet.texture)
    document = {
        "frames": frames,
        "metadata": {
            "format": sheet.format,
            "realTextureFileName": texture_name,
            "size": _pair(tex_width, tex_height),
            "textureFileName": texture_name,
        },
    }
    plist_path = os.path.join(out_root, sheet.path)
    os.makedirs(os.path.dirname(plist_path), exist_ok=True)
    with open(plist_path, "wb") as stream:
        plistlib.dump(document, stream, fmt=plistlib.FMT_XML, sort_keys=True)
