/*
 * Checks a TrueType font in memory against what stb_truetype will read from it, and answers glyph,
 * outline and kerning questions with bounded reads. Check must succeed first: it finds the tables,
 * tests their lengths and keeps the offsets that the other methods start from. GlyphIndex then
 * maps a code point to a glyph, OutlineReadable walks that glyph's outline once and remembers the
 * verdict, and KernAdvance looks up the adjustment for a pair. Multi-byte values go through U16,
 * S16 and U32, while single bytes are taken straight from the data after a range test.
 */
#include "engine/render/FontTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The fixed fields stb_truetype reads, by table: the least length each table must have.
constexpr uint32_t kHeadLength = 54;  // unitsPerEm (18), indexToLocFormat (50)
constexpr uint32_t kHheaLength = 36;  // ascent .. lineGap (4..9), numberOfHMetrics (34)
constexpr uint32_t kMaxpLength = 6;   // numGlyphs (4)

}  // namespace

// Font data is big-endian. A read outside the file gives 0, so a lookup led astray by a bad offset
// meets an empty count or an unknown format instead of foreign memory.
uint16_t FontTables::U16(size_t at) const { return Has(at, 2) ? uint16_t(data_[at] << 8 | data_[at + 1]) : 0; }

// Each byte is widened before its shift: a byte of 0x80 or more, promoted to int and shifted by
// 24, would not fit a signed 32-bit value.
uint32_t FontTables::U32(size_t at) const {
    return Has(at, 4) ? uint32_t(data_[at]) << 24 | uint32_t(data_[at + 1]) << 16 | uint32_t(data_[at + 2]) << 8 | data_[at + 3]
                      : 0;
}

// Walks the table directory: a 12-byte header, then 16-byte records with the tag at 0, the offset
// at 8 and the length at 12. The tag is compared without a range test, so Check has to prove that
// the whole directory lies in the file before calling this. The first record with the tag wins.
bool FontTables::Find(const char* tag, uint32_t& offset, uint32_t& length) const {
    const uint16_t count = U16(size_t(fontStart_) + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = size_t(fontStart_) + 12 + 16 * size_t(i);
        if (std::memcmp(data_ + record, tag, 4) == 0) {
            offset = U32(record + 8);
            length = U32(record + 12);
            return true;
        }
    }
    return false;
}

// Keeps a pointer into the file's bytes and no copy, so the vector must outlive this object's use
// and must not be reallocated. On false the members may be only partly set, and the other methods
// are not to be used.
bool FontTables::Check(const std::vector<unsigned char>& file, int fontStart) {
    data_ = file.data();
    size_ = file.size();
    fontStart_ = fontStart;
    if (fontStart < 0 || !Has(size_t(fontStart), 12)) return false;
    const uint16_t count = U16(size_t(fontStart) + 4);
    if (!Has(size_t(fontStart) + 12, 16 * size_t(count))) return false;
    // Every table stb_truetype looks up lies inside the file, long enough for what it reads.
    struct Wanted {
        const char* tag;
        uint32_t least;
        bool required;
        uint32_t offset = 0, length = 0;
        bool found = false;
    };
    // The order matters: the references and the indices 7 (kern) and 8 (GPOS) below pick entries
    // by position.
    Wanted tables[] = {{"cmap", 4, true},        {"head", kHeadLength, true}, {"hhea", kHheaLength, true},
                       {"hmtx", 0, true},        {"maxp", kMaxpLength, true}, {"loca", 0, true},
                       {"glyf", 0, true},        {"kern", 0, false},          {"GPOS", 0, false}};
    for (Wanted& t : tables) {
        t.found = Find(t.tag, t.offset, t.length);
        if (!t.found) {
            if (t.required) return false;
            continue;
        }
        // An optional table may be absent, but one that is present and out of bounds fails the
        // font. Offset 0 is refused because 0 stands for "no table" in kern_ and gpos_.
        if (t.offset == 0 || !Has(t.offset, t.length) || t.length < t.least) return false;
    }
    const Wanted &cmap = tables[0], &head = tables[1], &hhea = tables[2], &hmtx = tables[3], &maxp = tables[4],
                 &loca = tables[5], &glyf = tables[6];
    numGlyphs_ = U16(maxp.offset + 4);
    if (numGlyphs_ == 0 || U16(head.offset + 18) == 0) return false;  // no glyphs, or no em
    locaFormat_ = U16(head.offset + 50);
    if (locaFormat_ > 1) return false;
    // There is one entry more than there are glyphs, since a glyph ends where the next one starts.
    // 100 glyphs need 202 bytes in the short format and 404 in the long one.
    if (uint64_t(loca.length) < (uint64_t(numGlyphs_) + 1) * (locaFormat_ ? 4 : 2)) return false;
    const uint32_t longMetrics = U16(hhea.offset + 34);
    if (longMetrics == 0) return false;
    // The first glyphs have 4-byte metrics (advance and bearing), the rest only a 2-byte bearing.
    // With 100 glyphs and 10 long metrics the table needs 40 + 180 = 220 bytes.
    const uint64_t shortMetrics = longMetrics < uint32_t(numGlyphs_) ? uint64_t(numGlyphs_) - longMetrics : 0;
    if (hmtx.length < 4 * uint64_t(longMetrics) + 2 * shortMetrics) return false;
    // The character map stb_truetype picks: the last Unicode one (Microsoft's BMP or full, or
    // the Unicode platform's).
    const uint16_t maps = U16(cmap.offset + 2);
    if (uint64_t(cmap.length) < 4 + 8 * uint64_t(maps)) return false;
    indexMap_ = 0;
    for (uint32_t i = 0; i < maps; ++i) {
        const size_t record = size_t(cmap.offset) + 4 + 8 * size_t(i);
        const uint16_t platform = U16(record), encoding = U16(record + 2);
        // There is no break here: a later matching record replaces an earlier one, which keeps the
        // choice equal to stb_truetype's. Another pick would make GlyphIndex name other glyphs
        // than the ones drawn.
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) {
            const uint64_t at = uint64_t(cmap.offset) + U32(record + 4);
            if (at >= uint64_t(cmap.offset) + cmap.length) return false;
            indexMap_ = uint32_t(at);
        }
    }
    if (indexMap_ == 0) return false;
    loca_ = loca.offset;
    glyf_ = glyf.offset;
    glyfEnd_ = glyf.offset + glyf.length;
    kern_ = tables[7].found ? tables[7].offset : 0;
    gpos_ = tables[8].found ? tables[8].offset : 0;
    // Sized once here and not during the walk, because OutlinePoints holds a reference to an
    // element while it calls itself. 0 marks a glyph not yet looked at.
    outline_.assign(size_t(numGlyphs_), 0);
    boxes_.assign(size_t(numGlyphs_), Box{});
    return true;
}

// Gives 0, the missing glyph, for a code point the map does not cover or a map format not handled
// here.
int FontTables::GlyphIndex(uint32_t cp) const {
    const size_t map = indexMap_;
    const uint16_t format = U16(map);
    uint32_t glyph = 0;
    if (format == 0) {
        const uint32_t bytes = U16(map + 2);
        // The length at map + 2 counts the 6-byte header too: a length of 262 covers codes 0 to
        // 255, as 255 + 6 is still below it.
        if (cp + 6 < bytes && Has(map + 6 + cp, 1)) glyph = data_[map + 6 + cp];
    } else if (format == 6) {
        const uint32_t first = U16(map + 6), count = U16(map + 8);
        // One dense run of codes: with first 32 and count 95, code 65 reads entry 33, at map + 10
        // + 66.
        if (cp >= first && cp < first + count) glyph = U16(map + 10 + (cp - first) * 2);
    } else if (format == 4) {
        if (cp > 0xFFFF) return 0;
        // The header stores these sizes in bytes, hence the halving. Four parallel arrays follow,
        // one 2-byte entry per segment: end codes, then after 2 bytes of padding start codes,
        // deltas and range offsets.
        const uint32_t segments = U16(map + 6) >> 1;
        uint32_t searchRange = U16(map + 8) >> 1;
        uint32_t entrySelector = U16(map + 10);
        const uint32_t rangeShift = U16(map + 12) >> 1;
        const size_t endCount = map + 14;
        size_t search = endCount;
        if (cp >= U16(search + rangeShift * 2)) search += rangeShift * 2;
        search -= 2;
        // Finds the first segment whose end is not below cp. With ends 10, 20, 30, 40, 0xFFFF and
        // cp 35, the range shift moves to index 1 and the step back to 0; 35 > 30 moves on to 2,
        // 35 > 40 fails, and the final step forward gives segment 3.
        for (; entrySelector; --entrySelector) {
            searchRange >>= 1;
            if (cp > U16(search + searchRange * 2)) search += searchRange * 2;
        }
        search += 2;
        const uint16_t item = uint16_t((search - endCount) >> 1);
        const uint32_t start = U16(map + 14 + segments * 2 + 2 + 2 * size_t(item));
        const uint32_t last = U16(endCount + 2 * size_t(item));
        if (cp < start || cp > last) return 0;
        // Offset 0 means the glyph is cp plus the segment's delta, modulo 65536: code 65 with
        // delta -29 is glyph 36. Any other offset is a distance in bytes from this very entry to
        // the segment's glyph list.
        const uint16_t offset = U16(map + 14 + segments * 6 + 2 + 2 * size_t(item));
        if (offset == 0) glyph = uint16_t(cp + uint32_t(S16(map + 14 + segments * 4 + 2 + 2 * size_t(item))));
        else glyph = U16(offset + (cp - start) * 2 + map + 14 + segments * 6 + 2 + 2 * size_t(item));
    } else if (format == 12 || format == 13) {
        const uint32_t groups = U32(map + 12);
        int64_t low = 0, high = groups;
        // Groups are sorted by code and do not overlap, which the halving relies on. For a group
        // starting at 0x100 with glyph 50, code 0x105 gives glyph 55 in format 12, where glyphs
        // count up, and 50 in format 13, where the group shares one.
        while (low < high) {
            const int64_t mid = low + ((high - low) >> 1);
            const size_t group = map + 16 + size_t(mid) * 12;
            const uint32_t startChar = U32(group), endChar = U32(group + 4);
            if (cp < startChar) {
                high = mid;
            } else if (cp > endChar) {
                low = mid + 1;
            } else {
                const uint32_t startGlyph = U32(group + 8);
                glyph = format == 12 ? startGlyph + (cp - startChar) : startGlyph;
                break;
            }
        }
    }
    // A map can name a glyph the font does not have; turning it into 0 keeps the result usable as
    // an index into per-glyph data.
    return glyph < uint32_t(numGlyphs_) ? int(glyph) : 0;
}

bool FontTables::OutlineReadable(int glyph) const { return OutlinePoints(glyph, 0) >= 0; }

// Returns the number of points, 0 for an empty glyph, or -1 when the outline cannot be read. The
// result is remembered in outline_: 0 is not looked at, -2 in progress, -1 unreadable, and any
// positive value is the count plus one.
int64_t FontTables::OutlinePoints(int glyph, int depth) const {
    if (glyph < 0 || glyph >= numGlyphs_) return 0;  // drawn as nothing
    int64_t& known = outline_[size_t(glyph)];
    if (known == -2) return -1;  // a compound that contains itself
    if (known != 0) return known < 0 ? -1 : known - 1;
    // The short format stores offsets halved: an entry of 150 means byte 300 of the glyph table.
    const size_t entry = size_t(loca_) + size_t(glyph) * (locaFormat_ ? 4 : 2);
    const uint64_t g1 = uint64_t(glyf_) + (locaFormat_ ? U32(entry) : uint64_t(U16(entry)) * 2);
    const uint64_t g2 = uint64_t(glyf_) + (locaFormat_ ? U32(entry + 4) : uint64_t(U16(entry + 2)) * 2);
    if (g1 == g2) {
        known = 1;
        return 0;
    }
    // An outline is read inside its own place in the table.
    const uint64_t end = std::min<uint64_t>(g2, glyfEnd_);
    // The 10 bytes are the glyph header: the contour count and four 16-bit box values.
    if (g2 < g1 || g1 + 10 > end) {
        known = -1;
        return -1;
    }
    // Set before any part is visited, so that a compound reached again through its own parts is
    // caught above instead of recursing without end.
    known = -2;
    int64_t points = -1;
    const int contours = S16(size_t(g1));
    if (contours > 0) {
        // A simple glyph, walked as stb_truetype walks it: contour ends, instructions, then the
        // flags (with repeats), x and y coordinates, each as long as its flag says.
        const size_t ends = size_t(g1) + 10;
        uint64_t at = ends + 2 * uint64_t(contours);
        if (at + 2 > end) return known = -1;
        at += 2 + uint64_t(U16(size_t(at)));
        // Contour ends are point indices, so the last one plus one is the number of points: ends 3
        // and 7 make 8.
        const uint32_t n = 1u + U16(ends + 2 * size_t(contours) - 2);
        std::vector<uint8_t> flags(n);
        uint8_t flag = 0, repeat = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (repeat == 0) {
                if (at >= end) return known = -1;
                flag = data_[at++];
                // Bit 8 says the next byte counts further points with this same flag: a count of 3
                // covers four points in all.
                if (flag & 8) {
                    if (at >= end) return known = -1;
                    repeat = data_[at++];
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        // A coordinate takes one byte if its short bit is set, none if it repeats the previous
        // value, and two otherwise. The sum is tested before the loop below, which reads its
        // single bytes without a test of its own.
        uint64_t coordinates = 0;
        for (const uint8_t f : flags) {
            coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
            coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        }
        if (at + coordinates > end) return known = -1;
        // The coordinates, summed as stb_truetype sums them and kept as 16-bit values.
        Box box;
        uint64_t read = at;
        // All x values come before all y values, so `read` runs on from one axis into the next
        // while `value` starts again at 0.
        for (int axis = 0; axis < 2; ++axis) {
            const uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
            int32_t value = 0;
            for (const uint8_t f : flags) {
                // The second bit has two meanings: for a one-byte delta it is the sign, set for
                // plus; for the long form it says that the coordinate has not changed and no bytes
                // are stored.
                if (f & shortBit) {
                    const int32_t d = data_[read++];
                    value += (f & sameBit) ? d : -d;
                } else if (!(f & sameBit)) {
                    value += S16(size_t(read));
                    read += 2;
                }
                // The running sum stays wide and only the stored copy wraps: 40000 is kept as
                // -25536, and the box must cover that value.
                const int32_t stored = int16_t(uint16_t(uint32_t(value) & 0xffffu));
                int32_t& lo = axis ? box.y0 : box.x0;
                int32_t& hi = axis ? box.y1 : box.x1;
                lo = std::min(lo, stored);
                hi = std::max(hi, stored);
            }
        }
        // A compound takes this box for its range test, but only after this glyph has come back as
        // readable.
        boxes_[size_t(glyph)] = box;
        // A contour that starts off the curve takes its start from the next point: there must
        // be one.
        uint32_t nextStart = 0, contour = 0;
        // Visits only the points that start a contour: with ends 3 and 7 these are points 0 and 4.
        for (uint32_t i = 0; i < n; ++i) {
            if (nextStart != i) continue;
            if (!(flags[i] & 1)) {
                if (i + 1 >= n) return known = -1;
                if (flags[i + 1] & 1) ++i;
            }
            if (contour >= uint32_t(contours)) return known = -1;
            nextStart = 1u + U16(ends + 2 * size_t(contour));
            ++contour;
        }
        points = n;
    } else if (contours < 0) {
        // A compound: its parts' records inside the table, each part readable in turn.
        uint64_t at = g1 + 10;
        points = 0;
        Box box;
        for (bool more = true; more;) {
            if (at + 4 > end) return known = -1;
            const uint16_t partFlags = U16(size_t(at)), part = U16(size_t(at) + 2);
            at += 4;
            if (!(partFlags & 2)) return known = -1;  // matched points: not read
            // The part's placement, as stb_truetype reads it: offsets, then a scale, an x and y
            // scale or a 2x2 matrix (2.14 fixed point).
            const uint64_t placement = at;
            // Bit 1 makes the two offsets 16-bit instead of 8-bit. With bit 1 and a single scale
            // (bit 8) the placement takes 4 + 2 = 6 bytes.
            at += (partFlags & 1) ? 4 : 2;
            if (partFlags & 8) at += 2;
            else if (partFlags & 0x40) at += 4;
            else if (partFlags & 0x80) at += 8;
            // Tested before the placement is decoded, since the byte-sized offsets are read
            // directly from the data.
            if (at > end || depth >= kMaxCompoundDepth) return known = -1;
            // A part number beyond the font's glyphs yields 0 points and adds nothing; the test
            // further down keeps it from indexing boxes_.
            const int64_t partPoints = OutlinePoints(part, depth + 1);
            if (partPoints < 0) return known = -1;
            double mtx[6] = {1, 0, 0, 1, 0, 0};
            uint64_t p = placement;
            if (partFlags & 1) {
                mtx[4] = S16(size_t(p));
                mtx[5] = S16(size_t(p) + 2);
                p += 4;
            } else {
                mtx[4] = int8_t(data_[p]);
                mtx[5] = int8_t(data_[p + 1]);
                p += 2;
            }
            // 16384 stands for 1.0, so a stored 24576 is a scale of 1.5.
            const auto f2dot14 = [this](uint64_t q) { return double(S16(size_t(q))) / 16384.0; };
            if (partFlags & 8) {
                mtx[0] = mtx[3] = f2dot14(p);
            } else if (partFlags & 0x40) {
                mtx[0] = f2dot14(p);
                mtx[3] = f2dot14(p + 2);
            } else if (partFlags & 0x80) {
                mtx[0] = f2dot14(p);
                mtx[1] = f2dot14(p + 2);
                mtx[2] = f2dot14(p + 4);
                mtx[3] = f2dot14(p + 6);
            }
            // Each of the part's points moves to m (a x + c y + e), n (b x + d y + f), stored in
            // 16 bits again: past that range the conversion is undefined, so such a part
            // makes the glyph unreadable. The extremes lie on the corners of the part's box.
            if (part < numGlyphs_) {
                // The factors m and n apply to the offset as well: with scale 0.5, offset 100 and
                // x 200, tx is 0.5 * (100 + 100) = 100.
                const double m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
                const double n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
                const Box& b = boxes_[part];
                for (const int32_t x : {b.x0, b.x1})
                    for (const int32_t y : {b.y0, b.y1}) {
                        const double tx = m * (mtx[0] * x + mtx[2] * y + mtx[4]);
                        const double ty = n * (mtx[1] * x + mtx[3] * y + mtx[5]);
                        if (!(tx > -32768.0 && tx < 32767.0 && ty > -32768.0 && ty < 32767.0)) return known = -1;
                        box.x0 = std::min(box.x0, int32_t(tx));
                        box.x1 = std::max(box.x1, int32_t(tx));
                        box.y0 = std::min(box.y0, int32_t(ty));
                        box.y1 = std::max(box.y1, int32_t(ty));
                    }
            }
            points += partPoints;
            // Tested after each part, because nested compounds can multiply the count from very
            // few bytes.
            if (points > int64_t(kMaxGlyphPoints)) return known = -1;
            more = (partFlags & 0x20) != 0;
        }
        boxes_[size_t(glyph)] = box;
    } else {
        points = 0;
    }
    if (points > int64_t(kMaxGlyphPoints)) return known = -1;
    // Stored one higher, so that an empty glyph is 1 and not mistaken for one not yet looked at.
    known = points + 1;
    return points;
}

// A GPOS table takes precedence entirely: when it has no value for the pair, the kern table is not
// asked.
int FontTables::KernAdvance(int left, int right) const {
    if (gpos_) return GposAdvance(left, right);
    if (kern_) return KernTableAdvance(left, right);
    return 0;
}

int FontTables::KernTableAdvance(int left, int right) const {
    // The first table only, horizontal, format 0: pairs sorted by (left, right).
    const size_t table = kern_;
    if (U16(table + 2) < 1 || U16(table + 8) != 1) return 0;
    int64_t l = 0, r = int64_t(U16(table + 10)) - 1;
    // Both glyphs form one sorted key: left 36 and right 57 make 36 * 65536 + 57 = 2359353.
    // Records are 6 bytes, the key and then a signed 16-bit advance.
    const uint32_t needle = uint32_t(left) << 16 | uint32_t(right);
    while (l <= r) {
        const int64_t m = (l + r) >> 1;
        const uint32_t straw = U32(table + 18 + size_t(m) * 6);
        if (needle < straw) r = m - 1;
        else if (needle > straw) l = m + 1;
        else return S16(table + 22 + size_t(m) * 6);
    }
    return 0;
}

// Gives the glyph's position in the coverage order, which selects its pair set, or -1 if it is not
// covered. In format 2, a range from 40 with start index 12 puts glyph 43 at 15.
int FontTables::CoverageIndex(size_t table, int glyph) const {
    const uint16_t format = U16(table);
    if (format == 1) {
        int64_t l = 0, r = int64_t(U16(table + 2)) - 1;
        while (l <= r) {
            const int64_t m = (l + r) >> 1;
            const int straw = U16(table + 4 + 2 * size_t(m));
            if (glyph < straw) r = m - 1;
            else if (glyph > straw) l = m + 1;
            else return int(m);
        }
    } else if (format == 2) {
        if (const size_t range = FindRange(table, glyph)) return U16(range + 4) + glyph - U16(range);
    }
    return -1;
}

// Returns the offset of the matching record. 0 can mean "none" because a record lies at least 4
// bytes past its table's start.
size_t FontTables::FindRange(size_t table, int glyph) const {
    // Range records (first, last, value) sorted by glyph, after their count.
    int64_t l = 0, r = int64_t(U16(table + 2)) - 1;
    while (l <= r) {
        const int64_t m = (l + r) >> 1;
        const size_t range = table + 4 + 6 * size_t(m);
        const int start = U16(range), last = U16(range + 2);
        if (glyph < start) r = m - 1;
        else if (glyph > last) l = m + 1;
        else return range;
    }
    return 0;
}

// A glyph listed nowhere has class 0, which is a valid class with its own row or column. Only an
// unknown format gives -1, which the caller turns into no adjustment.
int FontTables::GlyphClass(size_t table, int glyph) const {
    const uint16_t format = U16(table);
    if (format == 1) {
        const int start = U16(table + 2), count = U16(table + 4);
        if (glyph >= start && glyph < start + count) return U16(table + 6 + 2 * size_t(glyph - start));
        return 0;
    }
    if (format == 2) {
        const size_t range = FindRange(table, glyph);
        return range ? U16(range + 4) : 0;
    }
    return -1;
}

// Goes from lookups to subtables to the pair; the offsets at each level count from the start of
// the structure that holds them. A subtable that does not cover the left glyph is passed over.
int FontTables::GposAdvance(int left, int right) const {
    const size_t gpos = gpos_;
    if (U16(gpos) != 1 || U16(gpos + 2) != 0) return 0;
    const size_t lookups = gpos + U16(gpos + 8);
    const uint16_t lookupCount = U16(lookups);
    for (uint32_t i = 0; i < lookupCount; ++i) {
        const size_t lookup = lookups + U16(lookups + 2 + 2 * size_t(i));
        if (U16(lookup) != 2) continue;  // pair adjustments only
        const uint16_t subtables = U16(lookup + 4);
        for (uint32_t s = 0; s < subtables; ++s) {
            const size_t table = lookup + U16(lookup + 6 + 2 * size_t(s));
            const uint16_t posFormat = U16(table);
            const int coverage = CoverageIndex(table + U16(table + 2), left);
            if (coverage == -1) continue;
            // Only the x advance of the first glyph (value formats 4 and 0) is read.
            if ((posFormat != 1 && posFormat != 2) || U16(table + 4) != 4 || U16(table + 6) != 0) return 0;
            if (posFormat == 1) {
                // Each covered left glyph has its own list of 4-byte records, right glyph and
                // advance, sorted by right glyph. A pair not found here falls through to the next
                // subtable.
                const uint16_t pairSets = U16(table + 8);
                const size_t pairs = table + U16(table + 10 + 2 * size_t(coverage));
                const uint16_t pairCount = U16(pairs);
                if (coverage >= pairSets) return 0;
                int64_t l = 0, r = int64_t(pairCount) - 1;
                while (l <= r) {
                    const int64_t m = (l + r) >> 1;
                    const size_t pair = pairs + 2 + 4 * size_t(m);
                    const int straw = U16(pair);
                    if (right < straw) r = m - 1;
                    else if (right > straw) l = m + 1;
                    else return S16(pair + 2);
                }
            } else {
                // The values form a grid with a row per left class. With 10 right classes, left
                // class 3 and right class 4 read cell 34, 68 bytes past the grid's start at table
                // + 16. Unlike the pair lists, this form ends the search with whatever the cell
                // holds, even 0.
                const int leftClass = GlyphClass(table + U16(table + 8), left);
                const int rightClass = GlyphClass(table + U16(table + 10), right);
                const uint16_t class1Count = U16(table + 12), class2Count = U16(table + 14);
                if (leftClass < 0 || leftClass >= class1Count || rightClass < 0 || rightClass >= class2Count) return 0;
                return S16(table + 16 + 2 * (size_t(leftClass) * class2Count) + 2 * size_t(rightClass));
            }
        }
    }
    return 0;
}

}  // namespace engine
