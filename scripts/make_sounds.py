#!/usr/bin/env python3
"""Makes the game's sounds: one short WAV a clip name, in content/sounds/.

Each clip the content names ("clip" keys of the scenes and templates) is synthesised from a
small recipe picked by a word in its name: tones, sweeps and filtered noise, 22,050 Hz mono,
16-bit. Nothing is recorded or copied; running this again gives the same files.

    python3 scripts/make_sounds.py [CONTENT_DIR]
"""
import glob
import math
import os
import random
import re
import struct
import sys
import wave

RATE = 22050


def envelope(i, n, attack=0.01, release=2.0):
    """A quick rise and a fall to silence at the end of the clip, so nothing clicks."""
    a = min(1.0, (i / RATE) / attack) if attack > 0 else 1.0
    return a * (1.0 - i / n) ** release


def tone(freq0, freq1, seconds, wave_kind="sine", volume=0.5):
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        f = freq0 + (freq1 - freq0) * i / n
        phase += 2 * math.pi * f / RATE
        if wave_kind == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif wave_kind == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        out.append(volume * v * envelope(i, n))
    return out


def noise(seconds, smooth=0.5, volume=0.5, seed=1):
    rnd = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rnd.uniform(-1, 1)
        out.append(volume * last * envelope(i, n, 0.005, 3.0))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def then(*parts):
    out = []
    for p in parts:
        out += p
    return out


RECIPES = [
    ("click", lambda: tone(1200, 900, 0.05, "square", 0.25)),
    ("diam", lambda: then(tone(880, 880, 0.07, "triangle"), tone(1320, 1320, 0.12, "triangle"))),
    ("coin", lambda: then(tone(988, 988, 0.06, "square", 0.3), tone(1319, 1319, 0.14, "square", 0.3))),
    ("chestopen", lambda: mix(noise(0.25, 0.9, 0.4, 2), tone(220, 330, 0.25, "triangle", 0.3))),
    ("chestready", lambda: then(tone(523, 523, 0.08), tone(659, 659, 0.08), tone(784, 784, 0.2))),
    ("chest", lambda: tone(330, 440, 0.2, "triangle")),
    ("door", lambda: mix(noise(0.4, 0.95, 0.5, 3), tone(90, 70, 0.4, "sine", 0.4))),
    ("mine", lambda: mix(noise(0.35, 0.97, 0.6, 4), tone(60, 50, 0.35, "sine", 0.3))),
    ("stone", lambda: mix(noise(0.3, 0.98, 0.7, 5), tone(70, 55, 0.3, "sine", 0.3))),
    ("web", lambda: noise(0.2, 0.3, 0.4, 6)),
    ("laser", lambda: tone(1800, 600, 0.2, "square", 0.2)),
    ("frost", lambda: tone(2400, 1600, 0.25, "triangle", 0.25)),
    ("wind", lambda: noise(0.6, 0.9, 0.35, 7)),
    ("flame", lambda: noise(0.5, 0.8, 0.4, 8)),
    ("lever", lambda: then(tone(300, 300, 0.04, "square", 0.3), tone(200, 200, 0.08, "square", 0.3))),
    ("gate", lambda: mix(noise(0.3, 0.9, 0.3, 9), tone(150, 120, 0.3, "square", 0.15))),
    ("snake", lambda: noise(0.3, 0.1, 0.25, 10)),
    ("die", lambda: tone(440, 110, 0.6, "square", 0.3)),
    ("break", lambda: noise(0.3, 0.6, 0.6, 11)),
]


def default_recipe():
    return tone(660, 660, 0.1, "triangle")


def clip_names(content):
    names = set()
    for f in glob.glob(os.path.join(content, "**", "*.json"), recursive=True):
        with open(f, encoding="utf-8") as fh:
            names |= set(re.findall(r'"clip"\s*:\s*"([^"]+)"', fh.read()))
    return sorted(names)


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    out = os.path.join(content, "sounds")
    os.makedirs(out, exist_ok=True)
    for name in clip_names(content):
        recipe = next((r for k, r in RECIPES if k in name.lower()), default_recipe)
        write(os.path.join(out, name + ".wav"), recipe())


if __name__ == "__main__":
    main()
