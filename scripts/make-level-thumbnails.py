#!/usr/bin/env python3
"""Writes the level carousel's small thumbnails (Resources/Thumbnails/<level>.png): a sky, a
horizon band and the ground in each level's colours, 96 x 54 pixels. Run from the repository root."""
import struct
import zlib

LEVELS = {
    "Demo": ((59, 74, 120), (199, 123, 90), (30, 43, 34)),
    "Hillside": ((92, 128, 168), (214, 176, 112), (58, 84, 44)),
    "Presentation": ((140, 168, 204), (242, 140, 64), (52, 58, 70)),
}
WIDTH, HEIGHT = 96, 54


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(sky, band, ground):
    rows = bytearray()
    for y in range(HEIGHT):
        colour = sky if y < HEIGHT * 0.55 else band if y < HEIGHT * 0.7 else ground
        rows += b"\x00" + bytes(colour) * WIDTH
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


for name, colours in LEVELS.items():
    with open("assets/Resources/Thumbnails/%s.png" % name, "wb") as f:
        f.write(png(*colours))
