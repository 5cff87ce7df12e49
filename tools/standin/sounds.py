"""Synthesises a short tone sequence for one sound name and encodes it as MP3 with lame."""

import io
import math
import os
import struct
import subprocess
import wave

SAMPLE_RATE = 44100
BITRATE_KBPS = 64
ATTACK_S = 0.005


def samples(notes, length_ms):
    """16-bit mono samples: the notes one after another, each with a soft attack and a decay."""
    total = int(SAMPLE_RATE * length_ms / 1000)
    per_note = max(1, total // len(notes))
    out = bytearray()
    for index in range(total):
        note = notes[min(index // per_note, len(notes) - 1)]
        t = (index % per_note) / SAMPLE_RATE
        span = per_note / SAMPLE_RATE
        envelope = min(1.0, t / ATTACK_S) * math.exp(-3.0 * t / span)
        phase = 2.0 * math.pi * note * index / SAMPLE_RATE
        value = (math.sin(phase) + 0.3 * math.sin(2.0 * phase)) / 1.3 * envelope * 0.6
        out += struct.pack("<h", round(value * 32767))
    return bytes(out)


def wav_bytes(notes, length_ms):
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as writer:
        writer.setnchannels(1)
        writer.setsampwidth(2)
        writer.setframerate(SAMPLE_RATE)
        writer.writeframes(samples(notes, length_ms))
    return buffer.getvalue()


def build(entry, out_root, lame):
    path = os.path.join(out_root, entry.path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([lame, "--quiet", "-m", "m", "-b", str(BITRATE_KBPS), "-", path],
                   input=wav_bytes(entry.notes, entry.length_ms), check=True)
