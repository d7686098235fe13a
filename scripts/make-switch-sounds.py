#!/usr/bin/env python3
"""Writes the demo's two character-switch chimes, assets/Resources/audio/switch_girl.wav and
switch_fox.wav: 16-bit mono PCM, two short notes each (rising and brighter for the girl, lower
for the fox), with a soft attack and a decay so they do not click. Run it again after changing
the notes; the audio table (Resources/audio/AudioController.json) names the clips and their
length."""
import math
import os
import struct
import wave

RATE = 22050
LENGTH = 0.35  # seconds; the audio table's "length" of the two items
NOTES = {
    "switch_girl": (659.25, 987.77),  # E5 then B5
    "switch_fox": (392.00, 587.33),   # G4 then D5
}


def chime(first, second):
    total = int(RATE * LENGTH)
    half = total // 3
    samples = []
    for i in range(total):
        t = i / RATE
        freq, start = (first, 0) if i < half else (second, half)
        local = (i - start) / RATE
        attack = min(1.0, local / 0.005)
        decay = math.exp(-local * (14.0 if i < half else 9.0))
        tail = min(1.0, (total - i) / (0.01 * RATE))  # ends at zero
        tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        samples.append(0.45 * tone / 1.3 * attack * decay * tail)
    return samples


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "audio")
    for name, (first, second) in NOTES.items():
        path = os.path.normpath(os.path.join(folder, name + ".wav"))
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in chime(first, second)))
        print(path)


if __name__ == "__main__":
    main()
