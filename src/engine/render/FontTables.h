#pragma once
// The tables of a TrueType face file, checked before stb_truetype reads them. stb_truetype trusts
// every offset and count in the file; a face from the system's font folders may be damaged, so
// the face is only handed to it once what it reads is known to lie inside the file:
//  - the table directory, and each table stb_truetype reads (cmap, head, hhea, hmtx, maxp, loca,
//    glyf) with the least length its fixed fields need; metrics for every glyph index;
//  - a glyph's outline (its contour ends, flags and coordinates, a compound's parts, nested at
//    most kMaxCompoundDepth deep, without loops) inside its own place in the glyf table,
//    checked when it is first drawn.
// The character map and the kerning (kern, GPOS) are read here, with every read checked, by the
// same rules as stb_truetype's own lookups, so a sound face gives the very same glyphs and
// advances. Faces with CFF outlines (no glyf table) are not read.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class FontTables {
public:
    static constexpr int kMaxCompoundDepth = 8;
    // The most outline points one glyph may come to, its compound parts counted each time used.
    static constexpr uint32_t kMaxGlyphPoints = 1u << 16;

    // False when the file is not a TrueType face whose tables can be read safely.
    bool Check(const std::vector<unsigned char>& file, int fontStart);

    int numGlyphs() const { return numGlyphs_; }
    // The glyph of a character (0: none), as stb_truetype's character map lookup, never past the
    // face's glyph count.
    int GlyphIndex(uint32_t codePoint) const;
    // Whether the glyph's outline can be read (an empty glyph can); the answer is kept.
    bool OutlineReadable(int glyph) const;
    // The kerning between two glyphs in font units, as stb_truetype's (GPOS pairs if the face has
    // a GPOS table, else the kern table).
    int KernAdvance(int left, int right) const;

private:
    uint16_t U16(size_t at) const;
    int16_t S16(size_t at) const { return int16_t(U16(at)); }
    uint32_t U32(size_t at) const;
    bool Has(size_t at, size_t count) const { return at <= size_ && count <= size_ - at; }
    // The first directory entry with the tag: its offset and length (false when none).
    bool Find(const char* tag, uint32_t& offset, uint32_t& length) const;
    int GposAdvance(int left, int right) const;
    int KernTableAdvance(int left, int right) const;
    int CoverageIndex(size_t table, int glyph) const;
    int GlyphClass(size_t table, int glyph) const;
    // The range record of a format-2 coverage or class table holding the glyph (0: none).
    size_t FindRange(size_t table, int glyph) const;
    // Points of the glyph (parts counted), or -1 when it can't be read.
    int64_t OutlinePoints(int glyph, int depth) const;

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    int fontStart_ = 0;
    int numGlyphs_ = 0;
    int locaFormat_ = 0;
    uint32_t indexMap_ = 0, loca_ = 0, glyf_ = 0, glyfEnd_ = 0, kern_ = 0, gpos_ = 0;
    // Per glyph: 0 not looked at yet, -1 unreadable, -2 being looked at, else 1 + its points.
    mutable std::vector<int64_t> outline_;
    // Per readable glyph: the box of its outline's coordinates as stb_truetype stores them
    // (and the origin), so that a compound whose scaled parts would leave them is refused.
    struct Box {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    mutable std::vector<Box> boxes_;
};

}  // namespace engine
