"""Renders one bitmap font with FreeType: a glyph page (PNG) and its text descriptor (.fnt)."""

import os

from PIL import Image, ImageDraw, ImageFont, features

from .sheets import pack

FIRST_CHAR, LAST_CHAR = 32, 126


def _glyphs(font, colour, stroke):
    glyphs = []
    for code in range(FIRST_CHAR, LAST_CHAR + 1):
        char = chr(code)
        left, top, right, bottom = font.getbbox(char, stroke_width=stroke)
        width, height = max(0, right - left), max(0, bottom - top)
        picture = None
        if width and height and not char.isspace():
            picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
            ImageDraw.Draw(picture).text((-left, -top), char, font=font, fill=colour + (255,),
                                         stroke_width=stroke, stroke_fill=(0, 0, 0, 255))
        else:
            width = height = 0
        glyphs.append({
            "id": code, "width": width, "height": height, "xoffset": left, "yoffset": top,
            "xadvance": round(font.getlength(char)), "picture": picture,
        })
    return glyphs


def _kernings(font_path, size):
    """Pair adjustments as the shaping engine applies them; none where only basic layout exists."""
    if not features.check("raqm"):
        return []
    font = ImageFont.truetype(font_path, size, layout_engine=ImageFont.Layout.RAQM)
    chars = [chr(code) for code in range(FIRST_CHAR, LAST_CHAR + 1) if not chr(code).isspace()]
    lengths = {char: font.getlength(char) for char in chars}
    pairs = []
    for first in chars:
        for second in chars:
            amount = round(font.getlength(first + second) - lengths[first] - lengths[second])
            if amount:
                pairs.append((ord(first), ord(second), amount))
    return pairs


def build(entry, out_root, font_path):
    font = ImageFont.truetype(font_path, entry.size, layout_engine=ImageFont.Layout.BASIC)
    stroke = max(1, entry.size // 12)
    glyphs = _glyphs(font, entry.colour, stroke)
    sizes = [(max(1, glyph["width"]), max(1, glyph["height"])) for glyph in glyphs]
    (page_width, page_height), positions = pack(sizes)
    page = Image.new("RGBA", (page_width, page_height), (0, 0, 0, 0))
    for glyph, (x, y) in zip(glyphs, positions):
        glyph["x"], glyph["y"] = x, y
        if glyph["picture"] is not None:
            page.paste(glyph["picture"], (x, y))

    page_path = os.path.join(out_root, entry.page)
    os.makedirs(os.path.dirname(page_path), exist_ok=True)
    page.save(page_path)

    ascent, descent = font.getmetrics()
    family, variant = font.getname()
    kernings = _kernings(font_path, entry.size)
    lines = [
        f'info face="{family} {variant}" size={entry.size} bold=1 italic=0 charset="" unicode=1 '
        f"stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline={stroke}",
        f"common lineHeight={ascent + descent} base={ascent} scaleW={page_width} scaleH={page_height} "
        f"pages=1 packed=0",
        f'page id=0 file="{os.path.basename(entry.page)}"',
        f"chars count={len(glyphs)}",
    ]
    for glyph in glyphs:
        lines.append(
            f"char id={glyph['id']} x={glyph['x']} y={glyph['y']} width={glyph['width']} "
            f"height={glyph['height']} xoffset={glyph['xoffset']} yoffset={glyph['yoffset']} "
            f"xadvance={glyph['xadvance']} page=0 chnl=15")
    lines.append(f"kernings count={len(kernings)}")
    for first, second, amount in kernings:
        lines.append(f"kerning first={first} second={second} amount={amount}")
    with open(os.path.join(out_root, entry.path), "w", encoding="ascii", newline="\n") as stream:
        stream.write("\n".join(lines) + "\n")
