#!/usr/bin/env python3
# Writes the font fuzz target's seed faces (fuzz/corpus/font_face/): small TrueType faces made
# here from nothing, each using other parts of the format that the face reader takes: short and
# long glyph locations, character maps of format 4 (deltas and a glyph array) and 12, simple
# glyphs with repeated flags and off-curve points, a compound glyph, a kern table, GPOS pair
# adjustments of both formats, and a font collection.
import struct
import sys

def u16(*v): return struct.pack(">" + "H" * len(v), *v)
def s16(*v): return struct.pack(">" + "h" * len(v), *v)
def u32(*v): return struct.pack(">" + "I" * len(v), *v)

def simple(points, ends):
    """points: (x, y, on) absolute; ends: last point index of each contour."""
    xs = [p[0] for p in points]; ys = [p[1] for p in points]
    out = s16(len(ends), min(xs), min(ys), max(xs), max(ys)) + u16(*ends) + u16(0)
    flags, xb, yb = [], b"", b""
    px = py = 0
    for x, y, on in points:
        f = 1 if on else 0
        dx, dy = x - px, y - py
        if dx == 0: f |= 16
        elif -255 <= dx <= 255: f |= 2 | (16 if dx > 0 else 0); xb += bytes([abs(dx)])
        else: xb += s16(dx)
        if dy == 0: f |= 32
        elif -255 <= dy <= 255: f |= 4 | (32 if dy > 0 else 0); yb += bytes([abs(dy)])
        else: yb += s16(dy)
        flags.append(f); px, py = x, y
    fb, i = b"", 0
    while i < len(flags):  # runs of one flag use the repeat count
        run = 1
        while i + run < len(flags) and flags[i + run] == flags[i] and run < 255: run += 1
        fb += bytes([flags[i] | 8, run - 1]) if run > 2 else bytes([flags[i]]) * run
        i += run
    out += fb + xb + yb
    return out + b"\0" * (len(out) % 2)

def compound(parts):
    out = s16(-1, 0, 0, 900, 900)
    for n, (glyph, dx, dy, scale) in enumerate(parts):
        flags = 1 | 2 | (8 if scale else 0) | (0x20 if n + 1 < len(parts) else 0)
        out += u16(flags, glyph) + s16(dx, dy) + (s16(int(scale * 16384)) if scale else b"")
    return out

GLYPHS = [
    b"",                                                                        # .notdef
    simple([(100, 0, 1), (500, 0, 1), (500, 700, 1), (100, 700, 1)], [3]),     # A: a square
    simple([(300, 0, 0), (600, 350, 0), (300, 700, 0), (0, 350, 0),            # B: a round shape
            (200, 200, 1), (400, 200, 1), (400, 500, 1), (200, 500, 1)], [3, 7]),
    compound([(1, 0, 0, 0), (2, 200, 100, 0.5)]),                              # C: A and a small B
    b"",                                                                        # space
]
ADVANCES = [500, 600, 650, 700, 250]

def cmap4(segments):
    """segments: (start, end, delta or list of glyphs)."""
    segments = segments + [(0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    ends = u16(*[s[1] for s in segments]); starts = u16(*[s[0] for s in segments])
    deltas = s16(*[0 if isinstance(s[2], list) else ((s[2] + 0x8000) % 0x10000) - 0x8000 for s in segments])
    offsets, arrays = [], b""
    for i, s in enumerate(segments):
        if isinstance(s[2], list):
            offsets.append(2 * (n - i) + len(arrays)); arrays += u16(*s[2])
        else:
            offsets.append(0)
    search = 1
    while search * 2 <= n: search *= 2
    selector = search.bit_length() - 1
    body = u16(n * 2, search * 2, selector, n * 2 - search * 2) + ends + u16(0) + starts + deltas + u16(*offsets) + arrays
    return u16(4, 6 + len(body), 0) + body

def cmap12(groups):
    body = b"".join(u32(a, b, g) for a, b, g in groups)
    return u16(12, 0) + u32(16 + len(body), 0, len(groups)) + body

def cmap(subtables):
    head = u16(0, len(subtables)); offset = 4 + 8 * len(subtables); data = b""
    for (platform, encoding), table in subtables:
        head += u16(platform, encoding) + u32(offset + len(data)); data += table
    return head + data

def kern():
    pairs = [(1, 2, -50), (2, 1, 30), (3, 3, -10)]
    sub = u16(0, 6 + 8 + 6 * len(pairs), 1) + u16(len(pairs), 12, 1, 6)
    return u16(0, 1) + sub + b"".join(u16(a, b) + s16(v) for a, b, v in pairs)

def gpos():
    cov1 = u16(1, 1, 1)                                   # glyph A
    pairset = u16(2) + u16(2) + s16(-40) + u16(3) + s16(-20)
    fmt1 = u16(1, 0, 4, 0, 1, 0)                          # coverage, value formats, one pair set
    fmt1 = u16(1, 12 + 0, 4, 0, 1, 12 + len(cov1)) + cov1 + pairset
    cov2 = u16(2, 1) + u16(2, 3, 0)                       # glyphs B..C
    class1 = u16(1, 2, 2, 1, 0)                           # B: 1, C: 0
    class2 = u16(2, 1) + u16(1, 2, 1)                     # A..B: 1
    values = s16(0, 5, -15, 25)                           # 2 x 2
    base = 16 + len(values)
    fmt2 = u16(2, base, 4, 0, base + len(cov2), base + len(cov2) + len(class1), 2, 2) + values + cov2 + class1 + class2
    lookup_subs = [fmt1, fmt2]
    lookup = u16(2, 0, len(lookup_subs)); at = 6 + 2 * len(lookup_subs); body = b""
    for s in lookup_subs:
        lookup += u16(at + len(body)); body += s
    lookup += body
    lookups = u16(1, 4) + lookup
    return u16(1, 0, 10, 10, 10) + lookups

def font(long_loca, cmaps, extra):
    glyf, loca = b"", []
    for g in GLYPHS:
        loca.append(len(glyf)); glyf += g
    loca.append(len(glyf))
    loca_bytes = u32(*loca) if long_loca else u16(*[o // 2 for o in loca])
    tables = {
        b"head": u32(0x10000, 0x10000, 0, 0x5F0F3CF5) + u16(0, 1000) + b"\0" * 16 + s16(0, -200, 900, 900) +
                 u16(0, 8) + s16(2, 1 if long_loca else 0, 0),
        b"hhea": u32(0x10000) + s16(800, -200, 0) + u16(700) + s16(0, 0, 900, 1, 0, 0) + b"\0" * 8 + s16(0) +
                 u16(len(ADVANCES) - 1),
        b"maxp": u32(0x10000) + u16(len(GLYPHS)) + u16(8, 2, 8, 2, 2, 0, 0, 0, 0, 0, 0, 2, 1),
        b"hmtx": b"".join(u16(a) + s16(50) for a in ADVANCES[:-1]) + s16(20),
        b"cmap": cmap(cmaps),
        b"loca": loca_bytes,
        b"glyf": glyf,
    }
    tables.update(extra)
    return tables

def sfnt(tables, start=0):
    tags = sorted(tables)
    n = len(tags)
    out = u32(0x10000) + u16(n, 16, 0, n * 16 - 16)
    offset = start + 12 + 16 * n; data = b""
    for t in tags:
        body = tables[t]
        out += t + u32(0, offset + len(data), len(body)); data += body + b"\0" * ((4 - len(body) % 4) % 4)
    return out + data

folder = sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/font_face"
short = font(False, [((3, 1), cmap4([(0x20, 0x20, 4 - 0x20), (0x41, 0x43, 1 - 0x41), (0x61, 0x62, [2, 1])]))], {b"kern": kern()})
full = font(True, [((0, 4), cmap12([(0x20, 0x20, 4), (0x41, 0x43, 1), (0x1F600, 0x1F600, 2)])),
                   ((3, 10), cmap12([(0x20, 0x20, 4), (0x41, 0x43, 1)]))], {b"GPOS": gpos()})
open(folder + "/short_kern.ttf", "wb").write(sfnt(short))
open(folder + "/long_gpos.ttf", "wb").write(sfnt(full))
inner = sfnt(short, start=16)
open(folder + "/collection.ttc", "wb").write(b"ttcf" + u32(0x10000, 1, 16) + inner)
