"""Draws one stand-in picture: a colour of its own, a simple shape and its name."""

import colorsys
import hashlib
import os

from PIL import Image, ImageDraw, ImageFont

SHAPES = ("ellipse", "diamond", "triangle", "rounded", "hexagon")
MIN_TEXT_SIZE = 7
REFERENCE_SIZE = 100


def _digest(name):
    return hashlib.sha256(name.encode("utf-8")).digest()


def colour_for(name):
    """A colour derived from the name alone, so a picture keeps its colour when the list changes."""
    digest = _digest(name)
    hue = int.from_bytes(digest[0:2], "big") / 65536.0
    saturation = 0.55 + digest[2] / 255.0 * 0.3
    value = 0.7 + digest[3] / 255.0 * 0.25
    red, green, blue = colorsys.hsv_to_rgb(hue, saturation, value)
    return round(red * 255), round(green * 255), round(blue * 255)


def shape_for(name):
    return SHAPES[_digest(name)[4] % len(SHAPES)]


def _shade(colour, factor):
    return tuple(max(0, min(255, round(channel * factor))) for channel in colour)


def _shape_points(shape, box):
    left, top, right, bottom = box
    cx, cy = (left + right) / 2, (top + bottom) / 2
    if shape == "diamond":
        return [(cx, top), (right, cy), (cx, bottom), (left, cy)]
    if shape == "triangle":
        return [(cx, top), (right, bottom), (left, bottom)]
    if shape == "hexagon":
        dx = (right - left) / 4
        return [(left + dx, top), (right - dx, top), (right, cy), (right - dx, bottom), (left + dx, bottom), (left, cy)]
    return None


def _draw_shape(draw, shape, box, fill, outline, width):
    points = _shape_points(shape, box)
    if points:
        draw.polygon(points, fill=fill, outline=outline, width=width)
    elif shape == "ellipse":
        draw.ellipse(box, fill=fill, outline=outline, width=width)
    else:
        radius = max(1, min(box[2] - box[0], box[3] - box[1]) // 5)
        draw.rounded_rectangle(box, radius=radius, fill=fill, outline=outline, width=width)


def label_for(name):
    return os.path.splitext(os.path.basename(name))[0]


def _fit_text(draw, text, font_path, max_width, max_height):
    """Largest font (and line split) that fits; None when even the smallest is too big."""
    candidates = [text]
    for separator in ("_", "-"):
        if separator in text:
            head, _, tail = text.rpartition(separator)
            candidates.append(head + separator + "\n" + tail)
    best = None
    for candidate in candidates:
        # Text extents grow in proportion to the size: guess from one measurement, then step down.
        left, top, right, bottom = draw.multiline_textbbox(
            (0, 0), candidate, font=ImageFont.truetype(font_path, REFERENCE_SIZE), align="center")
        scale = min(max_width / max(1, right - left), max_height / max(1, bottom - top))
        size = int(REFERENCE_SIZE * scale)
        while size >= MIN_TEXT_SIZE:
            font = ImageFont.truetype(font_path, size)
            left, top, right, bottom = draw.multiline_textbbox((0, 0), candidate, font=font, align="center")
            if right - left <= max_width and bottom - top <= max_height:
                if best is None or size > best[1]:
                    best = (candidate, size, font)
                break
            size -= 1
    return best


def _draw_label(image, text, font_path, area):
    draw = ImageDraw.Draw(image)
    left, top, right, bottom = area
    fitted = _fit_text(draw, text, font_path, right - left, bottom - top)
    if fitted is None:
        return
    candidate, size, font = fitted
    stroke = max(1, size // 10)
    centre = ((left + right) / 2, (top + bottom) / 2)
    draw.multiline_text(centre, candidate, font=font, fill=(255, 255, 255, 255), anchor="mm",
                        align="center", stroke_width=stroke, stroke_fill=(0, 0, 0, 255))


def _glow(width, height, colour):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pixels = image.load()
    cx, cy = (width - 1) / 2, (height - 1) / 2
    radius = min(width, height) / 2
    for y in range(height):
        for x in range(width):
            distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 / radius
            alpha = max(0.0, 1.0 - distance) ** 1.5
            pixels[x, y] = colour + (round(alpha * 255),)
    return image


def draw_picture(name, width, height, style, font_path):
    """The picture for one name: the shape fills the frame, the name is written across its middle."""
    colour = colour_for(name)
    if style == "glow":
        return _glow(width, height, (255, 255, 255))
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    border = max(1, min(width, height) // 40)
    inset = border * 2
    inner = (inset, inset, width - 1 - inset, height - 1 - inset)
    if style == "solid":
        draw.rectangle((0, 0, width - 1, height - 1), fill=colour + (255,), outline=_shade(colour, 0.45) + (255,), width=border)
        _draw_shape(draw, shape_for(name), inner, _shade(colour, 1.25) + (255,), _shade(colour, 0.6) + (255,), border)
    elif style == "cutout":
        _draw_shape(draw, shape_for(name), (0, 0, width - 1, height - 1), colour + (255,), _shade(colour, 0.45) + (255,), border)
    elif style == "ring":
        ring = max(2, min(width, height) // 12)
        draw.ellipse((0, 0, width - 1, height - 1), outline=colour + (255,), width=ring)
    elif style == "veil":
        draw.rectangle((0, 0, width - 1, height - 1), fill=colour + (150,), outline=_shade(colour, 0.5) + (220,), width=border)
        _draw_shape(draw, shape_for(name), inner, None, _shade(colour, 1.3) + (200,), border * 2)
    margin = width * 0.08
    band = height * 0.4 if style != "ring" else height * 0.22
    area = (margin, (height - band) / 2, width - margin, (height + band) / 2)
    _draw_label(image, label_for(name), font_path, area)
    return image
