#!/usr/bin/env python3
"""Generates the stand-in resource set from tools/resources.list into a build folder.

The set is written into "<out>.partial" first and moved over "<out>" only when every file was
written, so a failed run never leaves a half-made set behind.
"""

import argparse
import os
import shutil
import sys
from concurrent.futures import ThreadPoolExecutor

from standin import catalogue, fonts, particles, sheets, sounds
from standin.drawing import draw_picture


def _save_image(entry, out_root, font_path):
    path = os.path.join(out_root, entry.name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    draw_picture(entry.name, entry.width, entry.height, entry.style, font_path).save(path)


def generate(resources, out_root, font_path, lame):
    for entry in resources.images:
        _save_image(entry, out_root, font_path)
    for sheet in resources.sheets:
        sheets.build(sheet, out_root, font_path)
    for font in resources.fonts:
        fonts.build(font, out_root, font_path)
    for particle in resources.particles:
        particles.build(particle, out_root, font_path)
    with ThreadPoolExecutor(max_workers=4) as pool:
        for done in [pool.submit(sounds.build, sound, out_root, lame) for sound in resources.sounds]:
            done.result()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--list", required=True, help="the resource list")
    parser.add_argument("--out", required=True, help="the folder that receives qv/...")
    parser.add_argument("--font", required=True, help="a TrueType font for names and bitmap fonts")
    parser.add_argument("--lame", default="lame", help="the MP3 encoder")
    args = parser.parse_args()

    try:
        resources = catalogue.read(args.list)
    except catalogue.CatalogueError as error:
        print(f"make_resources: {error}", file=sys.stderr)
        return 1

    out_root = os.path.abspath(args.out)
    partial = out_root + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    os.makedirs(partial)
    generate(resources, partial, args.font, args.lame)
    shutil.rmtree(out_root, ignore_errors=True)
    os.replace(partial, out_root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
