"""Writes the compressed texture container used for ".pvr.ccz" names.

Layout: the magic "QVTX", a uint32 little-endian flag word (bit 0: encrypted; always 0 here), the
uint32 LE width and height, then one zlib stream of width * height * 4 bytes of straight-alpha RGBA,
top row first.
"""

import struct
import zlib

MAGIC = b"QVTX"
FLAG_ENCRYPTED = 1


def encode(image):
    rgba = image.convert("RGBA")
    width, height = rgba.size
    header = MAGIC + struct.pack("<III", 0, width, height)
    return header + zlib.compress(rgba.tobytes(), 9)


def write(image, path):
    with open(path, "wb") as stream:
        stream.write(encode(image))
