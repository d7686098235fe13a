// Face files checked before stb_truetype reads them: a sound face reads exactly as stb_truetype
// reads it, a damaged one is refused or draws nothing where it is damaged, and never crashes.
#include "engine/render/FontTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/Fonts.h"
#include "support/TestFolder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

using namespace engine;
using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::string& path) {
    // A file that can't be opened gives an empty buffer, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Get32(const Bytes& b, size_t at) {
    // Font files store numbers with the high byte first, whatever the machine. The bytes are
    // widened to uint32_t before shifting because a byte of 0x80 or more shifted by 24 would
    // overflow an int. There is no bounds check: the caller keeps at + 3 inside the buffer.
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint16_t Get16(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
void Put16(Bytes& b, size_t at, uint16_t v) { b[at] = uint8_t(v >> 8), b[at + 1] = uint8_t(v); }
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, uint16_t(v >> 16));
    Put16(b, at + 2, uint16_t(v));
}

// The directory record of a table (its offset at +8, its length at +12).
size_t Record(const Bytes& b, const char* tag) {
    // The table count is at byte 4, and the 16-byte records follow the 12-byte header, so a real
    // record is at 12 or later and 0 can stand for "not found". Table() does not test for that 0,
    // so it may be asked just for tables the face has.
    for (size_t i = 0; i < Get16(b, 4); ++i)
        if (std::memcmp(&b[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    return 0;
}
size_t Table(const Bytes& b, const char* tag) { return Get32(b, Record(b, tag) + 8); }

// Where a glyph's outline starts in the file.
size_t Outline(const Bytes& b, int glyph) {
    const size_t loca = Table(b, "loca");
    // The flag at head + 50 selects the width of the location entries: 1 means 4-byte offsets,
    // otherwise 2-byte entries that hold half the offset. A short entry of 0x0100 therefore means
    // 512 bytes into glyf.
    const bool longOffsets = Get16(b, Table(b, "head") + 50) == 1;
    return Table(b, "glyf") + (longOffsets ? Get32(b, loca + 4 * size_t(glyph)) : Get16(b, loca + 2 * size_t(glyph)) * 2u);
}

// Holds a sound face read two ways: info is stb_truetype's view, used as the reference, and tables
// is the checked reader under test. info keeps a pointer into good, so good must stay unchanged
// and in place for the whole test; damage goes into copies.
class FontTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = FontChain::FindFace("DejaVu Sans");
        // Skipping in SetUp also skips the test body, so a machine without the face reports a skip
        // instead of reading an empty buffer.
        if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        good = ReadBytes(path);
        ASSERT_TRUE(stbtt_InitFont(&info, good.data(), 0));
        ASSERT_TRUE(tables.Check(good, 0));
    }
    int Glyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&info, int(cp)); }

    std::string path;
    Bytes good;
    stbtt_fontinfo info{};
    FontTables tables;
};

TEST_F(FontTablesTest, ASoundFaceReadsAsStbTruetypeReadsIt) {
    EXPECT_EQ(tables.numGlyphs(), info.numGlyphs);
    // Covers the first three Unicode planes, 196608 code points. Where stb_truetype returns an
    // index past the face's glyph count, the checked reader must give 0, the missing glyph.
    for (uint32_t cp = 0; cp < 0x30000; ++cp) {
        const int expected = Glyph(cp);
        ASSERT_EQ(tables.GlyphIndex(cp), expected < info.numGlyphs ? expected : 0) << cp;
    }
    const std::string letters = "AVTWYLPFavtwyo.,-'\"1470";
    for (const char a : letters)
        for (const char b : letters) {
            // Kerning depends on the order, so AV and VA are both tried: 23 characters make 529
            // pairs. The cast keeps a char from being taken as a negative code point.
            const int left = Glyph(uint8_t(a)), right = Glyph(uint8_t(b));
            ASSERT_EQ(tables.KernAdvance(left, right), stbtt_GetGlyphKernAdvance(&info, left, right)) << a << b;
        }
    for (int g = 0; g < tables.numGlyphs(); ++g) ASSERT_TRUE(tables.OutlineReadable(g)) << g;
}

// Damage of the kinds found by fuzzing: the face is refused, or the damaged glyph draws nothing
// while the others draw as before; measuring and drawing never read outside the file.
TEST_F(FontTablesTest, ADamagedFaceIsRefusedOrDrawsNothingWhereItIsDamaged) {
    const int a = Glyph('A'), b = Glyph('B');
    int compound = -1;
    // Finds the first accented letter built from other glyphs. A negative contour count marks a
    // compound outline, hence the int16_t cast; g > 0 passes over characters the face lacks.
    for (uint32_t cp = 0xC0; cp < 0x180 && compound < 0; ++cp)
        if (const int g = Glyph(cp); g > 0 && int16_t(Get16(good, Outline(good, g))) < 0) compound = g;
    ASSERT_GT(compound, 0);
    // refused means that Load returns null. broken is a glyph index in the sound face, not a
    // character, and is compared with what Glyph() returns.
    struct Case {
        const char* label;
        std::function<void(Bytes&)> damage;
        bool refused;
        int broken;  // the glyph that draws nothing (-1: none)
    };
    // Each entry spoils one field that a reader would trust. A directory count of 0xFFFF would
    // need 12 + 16 * 65535 = 1048572 bytes. A contour count of 0x7FFF is the largest that still
    // reads as positive; anything above would be taken for a compound.
    const Case cases[] = {
        {"directory past the end", [](Bytes& f) { Put16(f, 4, 0xFFFF); }, true, -1},
        {"table past the end", [](Bytes& f) { Put32(f, Record(f, "glyf") + 12, 0x7FFFFFFF); }, true, -1},
        {"metrics table too short", [](Bytes& f) { Put16(f, Table(f, "hhea") + 34, 0xFFFF); }, true, -1},
        {"glyph locations too short", [](Bytes& f) { Put16(f, Table(f, "maxp") + 4, 0xFFFF); }, true, -1},
        {"character map outside its table",
         [](Bytes& f) {
             const size_t cmap = Table(f, "cmap");
             // Every subtable offset is spoiled, since a reader may choose any of them and one
             // sound entry could be enough for the face to load.
             for (size_t i = 0; i < Get16(f, cmap + 2); ++i) Put32(f, cmap + 4 + 8 * i + 4, 0x7FFFFFF0);
         },
         true, -1},
        {"character map ranges past the end",
         [](Bytes& f) {
             const size_t cmap = Table(f, "cmap");
             for (size_t i = 0; i < Get16(f, cmap + 2); ++i) {
                 const size_t map = cmap + Get32(f, cmap + 4 + 8 * i + 4);
                 // In a format 4 map this field is twice the segment count, so 0xFFFE claims 32767
                 // ranges. The face still loads, and with broken at -1 the run checks that lookups
                 // stay inside the file, not what they draw.
                 if (Get16(f, map) == 4) Put16(f, map + 6, 0xFFFE);
             }
         },
         false, -1},
        {"contours past the glyph's data", [a](Bytes& f) { Put16(f, Outline(f, a), 0x7FFF); }, false, a},
        {"points past the glyph's data",
         [b](Bytes& f) {
             const size_t g = Outline(f, b);
             const size_t contours = Get16(f, g);
             // The contour end points follow the 10-byte glyph header, 2 bytes each, and the last
             // one is the point count minus one. With three contours it sits at g + 14, and 0xFFFE
             // there claims 65535 points.
             Put16(f, g + 10 + 2 * (contours - 1), 0xFFFE);
         },
         false, b},
        {"glyph placed past its table",
         [a](Bytes& f) {
             const size_t loca = Table(f, "loca");
             // The entry has to be written in the width the face uses, or it would spill into the
             // neighbouring glyph's. It is also the end of the glyph before this one.
             if (Get16(f, Table(f, "head") + 50) == 1) Put32(f, loca + 4 * size_t(a), 0x7FFFFFF0);
             else Put16(f, loca + 2 * size_t(a), 0xFFFE);
         },
         false, a},
        {"compound that contains itself",
         [compound](Bytes& f) { Put16(f, Outline(f, compound) + 12, uint16_t(compound)); }, false, compound},
    };
    const std::string folder = testsupport::TestFolder() + "/damaged-faces";
    std::filesystem::create_directories(folder);
    const std::unique_ptr<FontFace> sound = FontFace::Load(path);
    ASSERT_TRUE(sound);
    const std::vector<uint32_t> text = {'A', 'B', 'C', 'V', 'a', 0xC5, 0xE9, 0x20AC};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes damaged = good;
        c.damage(damaged);
        const std::string file = folder + "/face.ttf";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        const std::unique_ptr<FontFace> face = FontFace::Load(file);
        EXPECT_EQ(face == nullptr, c.refused);
        if (!face) continue;
        for (const uint32_t left : text) {
            // The result is dropped on purpose: damaged kerning has no right value, and the call
            // just has to stay inside the file.
            for (const uint32_t right : text) face->Kerning(left, right);
            face->Advance(left);
            const FontFace::Glyph& glyph = face->Rasterise(left, 24.0f);
            if (Glyph(left) == c.broken) EXPECT_EQ(glyph.width, 0) << left;
        }
        // Glyphs apart from a damaged outline draw as before.
        if (c.broken >= 0)
            for (const uint32_t cp : {'C', 'V', 'a'})
                EXPECT_EQ(face->Rasterise(cp, 24.0f).coverage, sound->Rasterise(cp, 24.0f).coverage) << cp;
    }
    // Cut anywhere, the file is refused or read safely.
    for (size_t length : {size_t(0), size_t(15), size_t(200), good.size() / 3, good.size() / 2, good.size() - 1}) {
        // No outcome is asserted, since either is allowed. 15 bytes end inside the first directory
        // record, 200 leave room for eleven whole records, and the last length drops a single
        // byte.
        const std::string file = folder + "/cut.ttf";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(length));
        if (const std::unique_ptr<FontFace> face = FontFace::Load(file))
            for (const uint32_t cp : text) face->Rasterise(cp, 16.0f);
    }
}

}  // namespace
