"""Writes a particle-system property list and the small dot texture it names."""

import os
import plistlib

from .drawing import draw_picture

GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771

TEXTURE_SIZE = 32


def _colour(prefix, rgba):
    return {f"{prefix}{channel}": value for channel, value in zip(("Red", "Green", "Blue", "Alpha"), rgba)}


# Each preset: the emitter's numbers; colours are floats from 0 to 1; angles in degrees, 90 = up.
PRESETS = {
    # The fire sweep over the reels: a long-lived flame bar that the scene moves and shows.
    "fire": {
        "maxParticles": 160, "duration": -1.0, "emissionRate": 200.0,
        "angle": 90.0, "angleVariance": 20.0, "speed": 140.0, "speedVariance": 40.0,
        "gravityx": 0.0, "gravityy": 40.0,
        "particleLifespan": 0.8, "particleLifespanVariance": 0.2,
        "startParticleSize": 56.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 12.0, "finishParticleSizeVariance": 4.0,
        "start": (1.0, 0.55, 0.1, 0.9), "startVariance": (0.0, 0.15, 0.05, 0.1),
        "finish": (0.9, 0.1, 0.0, 0.0), "finishVariance": (0.0, 0.0, 0.0, 0.0),
        "sourcePositionVariancex": 60.0, "sourcePositionVariancey": 10.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
    },
    # The coin burst behind the win label and the lobby bonus: a short spray that falls back.
    "coins": {
        "maxParticles": 80, "duration": 0.6,
        "angle": 90.0, "angleVariance": 45.0, "speed": 260.0, "speedVariance": 60.0,
        "gravityx": 0.0, "gravityy": -420.0,
        "particleLifespan": 1.2, "particleLifespanVariance": 0.3,
        "startParticleSize": 26.0, "startParticleSizeVariance": 6.0,
        "finishParticleSize": 14.0, "finishParticleSizeVariance": 2.0,
        "start": (1.0, 0.85, 0.2, 1.0), "startVariance": (0.0, 0.1, 0.1, 0.0),
        "finish": (1.0, 0.7, 0.1, 0.0), "finishVariance": (0.0, 0.0, 0.0, 0.0),
        "sourcePositionVariancex": 40.0, "sourcePositionVariancey": 8.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
    },
    # Lobby snow: slow white flakes across the top edge, for ever.
    "snow": {
        "maxParticles": 120, "duration": -1.0,
        "angle": 270.0, "angleVariance": 15.0, "speed": 40.0, "speedVariance": 15.0,
        "gravityx": 5.0, "gravityy": -6.0,
        "particleLifespan": 9.0, "particleLifespanVariance": 2.0,
        "startParticleSize": 12.0, "startParticleSizeVariance": 5.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 3.0,
        "start": (1.0, 1.0, 1.0, 0.9), "startVariance": (0.0, 0.0, 0.0, 0.1),
        "finish": (1.0, 1.0, 1.0, 0.2), "finishVariance": (0.0, 0.0, 0.0, 0.0),
        "sourcePositionVariancex": 480.0, "sourcePositionVariancey": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    },
}


def document(preset, texture_name):
    values = dict(PRESETS[preset])
    body = {key: value for key, value in values.items() if key not in ("start", "startVariance", "finish", "finishVariance")}
    body.update(_colour("startColor", values["start"]))
    body.update(_colour("startColorVariance", values["startVariance"]))
    body.update(_colour("finishColor", values["finish"]))
    body.update(_colour("finishColorVariance", values["finishVariance"]))
    body.update({
        "emitterType": 0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "textureFileName": texture_name,
    })
    return body


def build(entry, out_root, font_path):
    plist_path = os.path.join(out_root, entry.path)
    texture_path = os.path.join(out_root, entry.texture)
    if os.path.dirname(entry.texture) != os.path.dirname(entry.path):
        raise ValueError(f"{entry.path}: the texture must lie next to the particle file")
    os.makedirs(os.path.dirname(plist_path), exist_ok=True)
    draw_picture(entry.texture, TEXTURE_SIZE, TEXTURE_SIZE, "glow", font_path).save(texture_path)
    with open(plist_path, "wb") as stream:
        plistlib.dump(document(entry.preset, os.path.basename(entry.texture)), stream,
                      fmt=plistlib.FMT_XML, sort_keys=True)
