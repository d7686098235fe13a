// The faces text is measured and painted with: found among the installed fonts by name, in a
// fallback chain that holds every character the shipped texts use.
#include "engine/render/Fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/SourceTree.h"
#include "engine/render/UiPaint.h"

namespace {

using namespace engine;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every string literal of a JSON text (keys too), decoded; read token by token, as the content's
// files repeat their keys.
void Strings(const std::string& text, std::vector<std::string>& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size()) return;
        out.push_back(nlohmann::json::parse(text.substr(i, end - i + 1)).get<std::string>());
        i = end;
    }
}

TEST(FontChainTest, FacesAreFoundByNameInTheInstalledFolders) {
    const FontChain& chain = FontChain::Get();
    if (!chain.HasFaces()) GTEST_SKIP() << "no face installed";
    const std::string regular = FontChain::FindFace("DejaVu Sans");
    ASSERT_FALSE(regular.empty());
    EXPECT_EQ(std::filesystem::path(regular).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(std::filesystem::path(FontChain::FindFace("dejavu sans bold")).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(chain.primary()->path(), regular);
    // An unknown name, or a file that is missing, falls back to the default family.
    EXPECT_EQ(FontChain::Get("No Such Face").primary()->path(), regular);
    EXPECT_EQ(FontChain::Get("/nowhere/Menu.ttf").primary()->path(), regular);
    // A file path is opened as it stands; a cut is its own face.
    EXPECT_EQ(FontChain::Get(FontChain::FindFace("DejaVu Serif")).primary()->path(), FontChain::FindFace("DejaVu Serif"));
    EXPECT_GT(FontChain::Get({}, true).LineWidth("Heavy words", 20), chain.LineWidth("Heavy words", 20));
    // Monospaced: every character advances the same.
    const FontChain& mono = FontChain::Monospace();
    EXPECT_FLOAT_EQ(mono.LineWidth("iiii", 10), mono.LineWidth("mmmm", 10));
    EXPECT_NEAR(mono.LineWidth("m", 10), 6.0f, 0.1f);
    EXPECT_FALSE(FontChain::FontFolders().empty());
}

TEST(FontChainTest, EveryCharacterOfTheShippedTextsIsInAFaceOfTheChain) {
    const FontChain& chain = FontChain::Get();
    if (!chain.HasFaces()) GTEST_SKIP() << "no face installed";
    const std::filesystem::path assets = std::filesystem::path(TANDEM_SOURCE_DIR) / "assets";
    std::vector<std::string> texts;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        const std::string ext = entry.path().extension().string();
        const std::string path = entry.path().string();
        const bool localisation = path.find("/Localisation/") != std::string::npos || entry.path().filename() == "Languages.json" ||
                                  entry.path().filename() == "VoiceLines.json";
        if (ext == ".json" && localisation) {
            Strings(ReadFile(entry.path()), texts);
            ++files;
        } else if (path.find("/Subtitles/") != std::string::npos && (ext == ".srt" || ext == ".xml")) {
            texts.push_back(ReadFile(entry.path()));  // markup and numbers are characters too
            ++files;
        }
    }
    ASSERT_GE(files, 4u);
    size_t characters = 0;
    for (const std::string& text : texts)
        for (const uint32_t cp : FontChain::CodePoints(text)) {
            if (cp < 0x20) continue;  // line breaks and tabs are not drawn
            ++characters;
            const FontFace* face = chain.FaceFor(cp);
            ASSERT_NE(face, nullptr);
            EXPECT_TRUE(face->HasGlyph(cp)) << "U+" << std::hex << cp << " in \"" << text.substr(0, 60) << "\"";
        }
    EXPECT_GT(characters, 500u);
    // The French texts' accents come from the first face itself.
    for (const uint32_t cp : FontChain::CodePoints("éèêàçôœÉ")) EXPECT_TRUE(chain.primary()->HasGlyph(cp));
}

TEST(FontChainTest, ASentenceIsPaintedAsWideAsItIsMeasured) {
    const FontChain& chain = FontChain::Get();
    if (!chain.HasFaces()) GTEST_SKIP() << "no face installed";
    for (const float size : {12.0f, 20.0f, 33.0f}) {
        const std::string sentence = "Take the lantern to the old mill, Wren.";
        SideView::Image img;
        img.Resize(900, 80, Color32(0, 0, 0, 255));
        uipaint::PaintLine(img, sentence, chain, size, 10.0f, 50.0f, Color::white, {0, 0, 900, 80});
        int left = 1 << 30, right = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.GetPixel(x, y).r > 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << size;
        // The pen runs the measured width; the ink leaves out the first glyph's left bearing
        // and the last one's right bearing.
        const FontFace* face = chain.primary();
        const FontFace::Glyph& first = face->Rasterise('T', size), &last = face->Rasterise('.', size);
        const float bearings = float(first.left) + (face->Advance('.') * size - float(last.left + last.width));
        EXPECT_NEAR(float(right + 1 - left) + bearings, chain.LineWidth(sentence, size), 2.0f) << size;
    }
}

TEST(FontChainTest, MalformedTextReadsAsReplacementCharacters) {
    EXPECT_EQ(FontChain::CodePoints("a\xC3\xA9"), (std::vector<uint32_t>{'a', 0xE9}));
    EXPECT_EQ(FontChain::CodePoints("\xE2\x82\xAC!"), (std::vector<uint32_t>{0x20AC, '!'}));
    EXPECT_EQ(FontChain::CodePoints("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    EXPECT_EQ(FontChain::CodePoints("\x80z"), (std::vector<uint32_t>{0xFFFD, 'z'}));
    EXPECT_EQ(FontChain::CodePoints("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
    // Measuring and painting them is safe.
    const FontChain& chain = FontChain::Get();
    EXPECT_GE(chain.LineWidth("\xFF\xFE broken", 16), 0.0f);
    SideView::Image img;
    img.Resize(50, 20, Color32(0, 0, 0, 255));
    uipaint::PaintLine(img, "\xFF\xFE broken", chain, 16, -30, 15, Color::white, {0, 0, 50, 20});
    uipaint::PaintLine(img, "huge", chain, 1e9f, 0, 15, Color::white, {0, 0, 50, 20});
}

}  // namespace
