/*
 * Loads font descriptions, measures and breaks text into lines, and packs the result into a draw
 * command. FillDrawCommand leads the way: it takes the text without tags, picks a font size, wraps
 * at that size and drops the lines that do not fit. Drawing, best fit and preferred sizes share
 * the same line breaker and font measurements, so what is measured agrees with what is drawn.
 * Layout is done in unscaled units, and the command's scale is applied only at the end.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/render/Fonts.h"
#include "engine/scene/Resources.h"
#include "engine/ui/CanvasDrawList.h"

namespace engine {

// ---- Font -------------------------------------------------------------------------------

void Font::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("file", file_);
    r.Field("fontSize", fontSize_);
}

// No file is set, so faceName falls back to the name given here when the font is looked up.
Ref<Font> Font::CreateDynamicFontFromOSFont(const std::string& fontName, int size) {
    Ref<Font> f = Object::CreateObject<Font>();
    f->set_name(fontName);
    f->fontSize_ = size;
    return f;
}

namespace {
// The constant exists for its initializer, which registers the loader while static objects are
// being set up.
const bool fontLoaderRegistered = [] {
    Resources::RegisterLoader(
        "font.json",
        [](const AssetSource& src) {
            Json j;
            try {
                // The last argument makes the parser skip comments, so font files may contain
                // them. A failed read is caught here too and is reported with the asset's path.
                j = Json::parse(File::ReadAllText(src.filePath), nullptr, true, true);
            } catch (const std::exception& e) {
                throw FormatException(src.assetPath + ".font.json: " + e.what());
            }
            if (!j.is_object()) throw FormatException(src.assetPath + ".font.json: a font file holds one JSON object");
            Ref<Font> f = Object::CreateObject<Font>();
            f->set_name(src.name);
            try {
                Reflection::Load(*f, j);
            } catch (const std::exception& e) {
                // The object already exists when loading its fields fails, so it is destroyed
                // before the error goes on; otherwise a half-filled font would remain.
                Object::DestroyImmediate(Ref<Object>(f));
                throw FormatException(src.assetPath + ".font.json: " + e.what());
            }
            // A relative file is taken from the data folder, while a leading slash marks a full
            // path. An empty entry stays empty so that the font's name is used instead.
            if (!f->file().empty() && f->file().front() != '/') f->set_file(Path::Combine(Application::dataPath(), f->file()));
            return Ref<Object>(f);
        },
        &Font::StaticType());
    return true;
}();
}  // namespace

// ---- TextMetrics ------------------------------------------------------------------------

int TextMetrics::GlyphCount(const std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Removes known tags and keeps everything else, so "<b>hi</b> <x>" becomes "hi <x>". A '<' with no
// '>' after it is plain text.
std::string TextMetrics::StripRichText(const std::string& text) {
    static const char* const kTags[] = {"b", "i", "color", "size", "material", "quad"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                const size_t eq = tag.find('=');
                // Cuts off the value, so "color=red" is looked up as "color"; without '=' the
                // whole tag is the name. The match is exact, including case.
                const std::string name = tag.substr(0, eq);
                bool known = false;
                for (const char* k : kTags) known = known || name == k;
                // <b> and <i> take no value; the others need one when opening.
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

float TextMetrics::LineWidth(const std::string& line, int fontSize, const std::string& face, int style) {
    // The style is read as two separate bits, so 3 switches on both flags.
    return FontChain::Get(face, (style & 1) != 0, (style & 2) != 0).LineWidth(line, float(fontSize));
}

namespace {
// Byte offset of glyph `n` in `s`.
size_t GlyphOffset(const std::string& s, int n) {
    size_t i = 0;
    for (int g = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (g == n) return i;
            ++g;
        }
    // An index past the last glyph gives the end of the string. In "aéb", glyph 2 starts at byte 3
    // because the middle letter takes two.
    return s.size();
}

// Fills each line with as many words as fit and appends at least one line, so an empty paragraph
// still takes up a row.
template <class Measure>
void WrapParagraph(const std::string& para, float maxWidth, const Measure& width, std::vector<std::string>& out) {
    // The small allowance keeps rounding from wrapping a text whose box is exactly as wide as the
    // text.
    const auto fits = [&](const std::string& s) { return width(s) <= maxWidth + 1e-3f; };
    std::string line;
    size_t i = 0;
    // The end itself is included, so that a space at the end of the paragraph yields a last empty
    // word and is kept on the line.
    while (i <= para.size()) {
        size_t space = para.find(' ', i);
        if (space == std::string::npos) space = para.size();
        std::string word = para.substr(i, space - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate)) {
            line = candidate;
        } else {
            if (!line.empty()) out.push_back(line);
            // A word wider than the line is broken between glyphs (one at least a line).
            while (!fits(word) && TextMetrics::GlyphCount(word) > 1) {
                // Starting at one glyph guarantees progress even when a single glyph is too wide.
                // If three glyphs fit, a word of eight is split into 3, 3 and 2.
                int n = 1;
                while (n + 1 < TextMetrics::GlyphCount(word) && fits(word.substr(0, GlyphOffset(word, n + 1)))) ++n;
                const size_t cut = GlyphOffset(word, n);
                out.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            // The remainder of a broken word opens the next line, where following words may still
            // join it.
            line = word;
        }
        i = space + 1;
    }
    out.push_back(line);
}
}  // namespace

std::vector<std::string> TextMetrics::Lines(const std::string& text, int fontSize, float width, const std::string& face,
                                            int style) {
    std::vector<std::string> out;
    const FontChain& chain = FontChain::Get(face, (style & 1) != 0, (style & 2) != 0);
    const float size = float(std::max(fontSize, 1));
    const auto measure = [&chain, size](const std::string& s) { return chain.LineWidth(s, size); };
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A negative width means no wrapping, only splitting at line feeds. Zero is a real width
        // and breaks words down to single glyphs.
        if (width < 0.0f) out.push_back(para);
        else WrapParagraph(para, width, measure, out);
        if (nl == std::string::npos) break;
        // A line feed at the very end leaves an empty paragraph, so "a" followed by one gives two
        // lines.
        start = nl + 1;
    }
    return out;
}

float TextMetrics::Width(const std::vector<std::string>& lines, int fontSize, const std::string& face, int style) {
    float w = 0.0f;
    for (const auto& l : lines) w = std::max(w, LineWidth(l, fontSize, face, style));
    return w;
}

// ---- Text -------------------------------------------------------------------------------

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("m_Text", text_);
    r.Field("m_Font", font_);
    r.Field("m_FontSize", fontSize_);
    r.Field("m_FontStyle", fontStyle_);
    r.Field("m_BestFit", bestFit_);
    r.Field("m_MinSize", minSize_);
    r.Field("m_MaxSize", maxSize_);
    r.Field("m_Alignment", alignment_);
    r.Field("m_AlignByGeometry", alignByGeometry_);
    r.Field("m_RichText", richText_);
    r.Field("m_HorizontalOverflow", horizontalOverflow_);
    r.Field("m_VerticalOverflow", verticalOverflow_);
    r.Field("m_LineSpacing", lineSpacing_);
}

void Text::set_text(const std::string& t) { Set(text_, t); }
void Text::set_font(const Ref<Font>& f) {
    // References that compare equal but differ in IsSet still count as a change.
    if (f == font_ && f.IsSet() == font_.IsSet()) return;
    font_ = f;
    SetAllDirty();
}
void Text::set_fontSize(int s) { Set(fontSize_, std::max(s, 0)); }
void Text::set_fontStyle(FontStyle s) { Set(fontStyle_, s); }
void Text::set_alignment(TextAnchor a) { Set(alignment_, a); }
void Text::set_supportRichText(bool r) { Set(richText_, r); }
void Text::set_horizontalOverflow(HorizontalWrapMode m) { Set(horizontalOverflow_, m); }
void Text::set_verticalOverflow(VerticalWrapMode m) { Set(verticalOverflow_, m); }
void Text::set_lineSpacing(float s) { Set(lineSpacing_, s); }
void Text::set_resizeTextForBestFit(bool b) { Set(bestFit_, b); }
void Text::set_resizeTextMinSize(int s) { Set(minSize_, std::max(s, 0)); }
void Text::set_resizeTextMaxSize(int s) { Set(maxSize_, std::max(s, 0)); }

std::string Text::displayText() const { return richText_ ? TextMetrics::StripRichText(text_) : text_; }

float Text::pixelsPerUnit() const {
    if (Ref<Canvas> c = canvas()) return c->scaleFactor();
    return 1.0f;
}

std::string Text::faceName() const {
    const Font* f = font_.get();
    if (f == nullptr) return {};
    return !f->file().empty() ? f->file() : f->name();
}

std::vector<std::string> Text::LinesAt(int size, float width) const {
    return TextMetrics::Lines(displayText(), size, horizontalOverflow_ == HorizontalWrapMode::Wrap ? width : -1.0f, faceName(),
                              int(fontStyle_));
}

// Tries sizes from the largest down, wrapping anew for each because the breaks depend on the size.
// With limits 10 and 14 it tests 14 to 11 and then returns 10 untested, so the smallest size may
// still overflow.
int Text::fontSizeUsedForBestFit() const {
    if (!bestFit_) return fontSize_;
    const Rect r = rectTransform()->rect();
    const int lo = std::min(minSize_, maxSize_), hi = std::max(minSize_, maxSize_);
    for (int size = hi; size > lo; --size) {
        const auto lines = LinesAt(size, r.width);
        const bool fitsHeight = float(lines.size()) * TextMetrics::LineHeight(size, lineSpacing_) <= r.height + 1e-3f;
        // Wrapping alone does not ensure this: lines may be allowed to overflow, and a single
        // glyph can be wider than the box.
        const bool fitsWidth = TextMetrics::Width(lines, size, faceName(), int(fontStyle_)) <= r.width + 1e-3f;
        if (fitsHeight && fitsWidth) return size;
    }
    return lo;
}

std::vector<std::string> Text::GetLines() const {
    const Rect r = rectTransform()->rect();
    const int size = fontSizeUsedForBestFit();
    std::vector<std::string> lines = LinesAt(size, r.width);
    if (verticalOverflow_ == VerticalWrapMode::Truncate) {
        const float lh = TextMetrics::LineHeight(size, lineSpacing_);
        // Only whole lines count: a height of 50 with lines of 20 keeps 2. The small addition
        // saves a line that rounding puts just under a whole number, and a line height of zero or
        // less keeps all lines.
        const size_t fit = lh > 0.0f ? size_t(std::max(0.0f, std::floor(r.height / lh + 1e-4f))) : lines.size();
        if (lines.size() > fit) lines.resize(fit);
    }
    return lines;
}

float Text::preferredWidth() const {
    // No face is needed for the splitting, since without wrapping nothing is measured there. The
    // set font size is used, not the best-fit one.
    return TextMetrics::Width(TextMetrics::Lines(displayText(), fontSize_, -1.0f), fontSize_, faceName(), int(fontStyle_));
}

float Text::preferredHeight() const {
    // With wrapping, the height depends on the present width of the rectangle, so the width has to
    // be settled first.
    const float width = horizontalOverflow_ == HorizontalWrapMode::Wrap ? rectTransform()->rect().width : -1.0f;
    const auto lines = TextMetrics::Lines(displayText(), fontSize_, width, faceName(), int(fontStyle_));
    return float(lines.size()) * TextMetrics::LineHeight(fontSize_, lineSpacing_);
}

bool Text::FillDrawCommand(CanvasDrawCommand& cmd) const {
    cmd.kind = CanvasDrawCommand::Kind::Text;
    cmd.text = displayText();
    cmd.lines = GetLines();
    const int size = fontSizeUsedForBestFit();
    // The caller must have set the scale already. Size 14 at scale 1.5 becomes 21; only the size
    // is rounded, and the line breaks above do not depend on the scale.
    cmd.fontSize = int(std::lround(float(size) * cmd.scale));
    cmd.lineHeight = TextMetrics::LineHeight(size, lineSpacing_) * cmd.scale;
    cmd.alignment = alignment_;
    cmd.fontStyle = int(fontStyle_);
    cmd.fontFile = faceName();
    // An empty text still has one empty line, hence the second test; the first catches a box too
    // low for a single line.
    return !cmd.lines.empty() && !text_.empty();
}

}  // namespace engine
