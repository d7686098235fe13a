// Face files: the input is opened as a TrueType face, as a face from the system's font folders
// is, then measured and drawn: every character the shipped texts use and a run of others, their
// advances and the kerning between neighbours, at two sizes. A face is refused or read whole; a
// drawn glyph's coverage is as large as its box says.
#include <cstdint>
#include <string>

#include "engine/render/Fonts.h"
#include "support/FuzzSupport.h"

using engine::FontFace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::RootDir() + "/face.ttf";
    fuzz::WriteFile(path, fuzz::Bytes(data, size));
    const std::unique_ptr<FontFace> face = FontFace::Load(path);
    if (!face) return 0;
    std::u32string text = U"AVTWaefoy.,!?0159 \u00c5\u00e9\u00df\u20ac\u2019\ufffd";
    for (char32_t cp = 0x20; cp < 0x250; cp += 7) text.push_back(cp);
    for (char32_t cp : {char32_t(0x1F600), char32_t(0x10FFFF), char32_t(0xFFFF), char32_t(0)}) text.push_back(cp);
    char32_t previous = 0;
    for (const char32_t cp : text) {
        face->HasGlyph(cp);
        face->Advance(cp);
        if (previous) face->Kerning(previous, cp);
        previous = cp;
        for (const float pixels : {11.0f, 37.5f}) {
            const FontFace::Glyph& glyph = face->Rasterise(cp, pixels);
            fuzz::Check(glyph.coverage.size() == size_t(glyph.width) * size_t(glyph.height),
                        "a glyph's coverage fills its box");
        }
    }
    return 0;
}
