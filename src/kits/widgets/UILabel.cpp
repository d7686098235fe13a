/*
 * Breaks a label's text into printed lines, chooses the printed font size, resizes the widget in
 * the resizing overflow modes and describes the result as a text draw command. Setters mark the
 * layout dirty, and Process rebuilds the cached lines and size when a getter or the draw step
 * needs them; set_text runs it at once. All widths come from MeasureWidth and all heights from
 * LineHeight, so wrapping, fitting and reported sizes agree. UILocalize feeds a label on the same
 * object from a localization key.
 */
#include "kits/widgets/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/Fonts.h"
#include "kits/widgets/Localization.h"
#include "kits/widgets/WidgetDrawList.h"

namespace kits::widgets {
namespace {

// Byte offsets where the UTF-8 code points of `s` start.
std::vector<size_t> CodePointStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). The pair 0xC3 0xA9
// counts once, since 0xA9 & 0xC0 is 0x80.
size_t CodePointCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Returns at least one part, and empty parts are kept: splitting "a  b" at spaces gives "a", ""
// and "b". Wrapping relies on this to preserve repeated spaces, and blank lines survive the same
// way.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Greedy word wrap of one paragraph to lines at most `maxWidth` wide as `width` measures them.
template <class Measure>
void WrapParagraph(const std::string& paragraph, float maxWidth, const Measure& width, std::vector<std::string>& out) {
    std::string line;
    // Tells an empty line that has begun from no line yet, so a leading space is kept and no blank
    // line is emitted before the first word.
    bool started = false;
    const auto fits = [&](const std::string& s) { return width(s) <= maxWidth + 1e-3f; };
    for (const std::string& word : Split(paragraph, ' ')) {
        if (started && fits(line + ' ' + word)) {
            line += ' ' + word;
            continue;
        }
        if (started) out.push_back(line);
        started = true;
        // A word longer than the line breaks between characters (at least one a line).
        const std::vector<size_t> starts = CodePointStarts(word);
        const auto piece = [&](size_t a, size_t b) {
            return word.substr(starts[a], (b < starts.size() ? starts[b] : word.size()) - starts[a]);
        };
        size_t first = 0;
        // Each pass takes at least one code point, so the loop ends even if the width is too small
        // for a single character. With room for three characters, "abcdefgh" emits "abc" and "def"
        // and stops at "gh", which fits.
        while (first < starts.size() && !fits(word.substr(starts[first]))) {
            size_t end = first + 1;
            while (end < starts.size() && fits(piece(first, end + 1))) ++end;
            out.push_back(piece(first, end));
            first = end;
        }
        // The remaining tail stays open so that following words can join it.
        line = first < starts.size() ? word.substr(starts[first]) : std::string();
    }
    out.push_back(line);
}

}  // namespace

void UILabel::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("text", text_);
    r.Field("bitmapFont", bitmapFont_);
    r.Field("trueTypeFont", trueTypeFont_);
    r.Field("fontSize", fontSize_);
    r.Field("fontStyle", fontStyle_);
    r.Field("alignment", alignment_);
    r.Field("effectStyle", effectStyle_);
    r.Field("effectColor", effectColor_);
    r.Field("effectDistance", effectDistance_);
    r.Field("overflowMethod", overflow_);
    r.Field("spacingX", spacingX_);
    r.Field("spacingY", spacingY_);
    r.Field("maxLineCount", maxLineCount_);
    r.Field("multiLine", multiLine_);
    r.Method("AssumeNaturalSize", &UILabel::AssumeNaturalSize);
}

void UILabel::set_text(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
    // Laying out now means a resizing label already has its new dimensions when this returns.
    Process();
}

void UILabel::set_bitmapFont(const Ref<UIFont>& f) {
    bitmapFont_ = f;
    dirty_ = true;
}

void UILabel::set_trueTypeFont(const Ref<TrueTypeFont>& f) {
    trueTypeFont_ = f;
    dirty_ = true;
}

// The bitmap font wins when both are set; the result is null when neither is.
const WidgetFont* UILabel::activeFont() const {
    if (const UIFont* f = bitmapFont_.get()) return f;
    return trueTypeFont_.get();
}

void UILabel::set_fontSize(int s) {
    fontSize_ = std::max(s, 0);
    dirty_ = true;
}

void UILabel::set_overflowMethod(LabelOverflow o) {
    overflow_ = o;
    dirty_ = true;
}

void UILabel::set_spacingX(int s) {
    spacingX_ = s;
    dirty_ = true;
}

void UILabel::set_spacingY(int s) {
    spacingY_ = s;
    dirty_ = true;
}

void UILabel::set_maxLineCount(int n) {
    maxLineCount_ = std::max(n, 0);
    dirty_ = true;
}

void UILabel::set_multiLine(bool m) {
    multiLine_ = m;
    dirty_ = true;
}

// Width per character as a fraction of the font size, used when there are no font faces to measure
// with.
float UILabel::Advance() const {
    const WidgetFont* f = activeFont();
    return f ? f->advance : engine::FontChain::kFallbackAdvance;
}

bool UILabel::bold() const {
    const WidgetFont* f = activeFont();
    return fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic || (f && f->bold);
}

bool UILabel::italic() const { return fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic; }

const engine::FontChain& UILabel::faces() const {
    const WidgetFont* f = activeFont();
    return f ? f->Chain(bold(), italic()) : WidgetFont::FaceChain({}, {}, bold(), italic());
}

// An explicit size wins, then the font's own size if positive, then 16.
int UILabel::BaseSize() const {
    if (fontSize_ > 0) return fontSize_;
    const WidgetFont* f = activeFont();
    return f && f->size > 0 ? f->size : 16;
}

// The spacings are added unscaled, so they do not shrink with the text: a total spacing of 4 gives
// 24 at size 20 and 14 at size 10.
float UILabel::LineHeight(int size) const {
    const WidgetFont* f = activeFont();
    return float(size) + (f ? f->lineSpacing : 0.0f) + float(spacingY_);
}

// spacingX is added for every code point, the last one included. Without faces, five characters at
// size 20 with an advance of 0.5 and spacingX 2 measure 5 * 0.5 * 20 + 10 = 60.
float UILabel::MeasureWidth(const std::string& line, int size) const {
    const float characters = float(CodePointCount(line));
    const engine::FontChain& chain = faces();
    const float glyphs = chain.HasFaces() ? chain.LineWidth(line, float(size)) : characters * Advance() * float(size);
    return glyphs + characters * float(spacingX_);
}

int UILabel::finalFontSize() const {
    Process();
    return printedFontSize_;
}

std::vector<std::string> UILabel::Wrap(int size, float width) const {
    std::vector<std::string> out;
    std::string source = text_;
    // Turning multiLine off removes the explicit breaks, but the text still wraps at the width.
    if (!multiLine_) std::replace(source.begin(), source.end(), '\n', ' ');
    const auto measure = [this, size](const std::string& line) { return MeasureWidth(line, size); };
    for (const std::string& paragraph : Split(source, '\n')) WrapParagraph(paragraph, width, measure, out);
    return out;
}

// Const because the const getters trigger it, hence the cast for resizing. processing_ makes a
// nested call during that resize return at once. dirty_ is cleared last, so a mark set by the
// label's own resize does not cause another layout.
void UILabel::Process() const {
    if (!dirty_ || processing_) return;
    processing_ = true;
    UILabel* self = const_cast<UILabel*>(this);
    const int size = BaseSize();
    printedFontSize_ = size;
    const auto cap = [this](std::vector<std::string>& lines) {
        if (maxLineCount_ > 0 && int(lines.size()) > maxLineCount_) lines.resize(size_t(maxLineCount_));
    };
    if (text_.empty()) {
        lines_.clear();
        // Empty text prints no lines, yet the resizing modes still request the height of one line.
        if (overflow_ == LabelOverflow::ResizeFreely) self->SetDimensions(0, int(std::ceil(LineHeight(size))));
        if (overflow_ == LabelOverflow::ResizeHeight) self->set_height(int(std::ceil(LineHeight(size))));
    } else if (overflow_ == LabelOverflow::ResizeFreely) {
        std::string source = text_;
        if (!multiLine_) std::replace(source.begin(), source.end(), '\n', ' ');
        lines_ = Split(source, '\n');
        cap(lines_);
        float w = 0;
        for (const std::string& l : lines_) w = std::max(w, MeasureWidth(l, size));
        // The small subtraction stops float error from adding a unit: 100.0004 becomes 100, not
        // 101.
        self->SetDimensions(int(std::ceil(w - 1e-3f)), int(std::ceil(LineHeight(size) * float(lines_.size()) - 1e-3f)));
    } else if (overflow_ == LabelOverflow::ResizeHeight) {
        lines_ = Wrap(size, float(width_));
        cap(lines_);
        self->set_height(int(std::ceil(LineHeight(size) * float(lines_.size()) - 1e-3f)));
    } else if (overflow_ == LabelOverflow::ClampContent) {
        lines_ = Wrap(size, float(width_));
        cap(lines_);
        // Counts whole lines: height 50 with lines of 24 keeps 2. A rect lower than one line keeps
        // none, and nothing is drawn.
        const size_t fit = size_t(std::floor(float(height_) / LineHeight(size) + 1e-4f));
        if (lines_.size() > fit) lines_.resize(fit);
    } else {
        // Shrink one size at a time until the lines fit the rect.
        for (int s = size; s >= 1; --s) {
            // Wrapping is redone at each size because smaller text fits more words on a line.
            // Three unspaced lines at size 20 need 60; in a height of 40 they first fit at 13,
            // needing 39, if the wrap still gives three lines.
            lines_ = Wrap(s, float(width_));
            printedFontSize_ = s;
            const bool fitsLines = maxLineCount_ == 0 || int(lines_.size()) <= maxLineCount_;
            if (fitsLines && LineHeight(s) * float(lines_.size()) <= float(height_) + 1e-3f) break;
        }
        // Matters when no size fitted: the lines of the last size tried remain and may exceed the
        // limit.
        cap(lines_);
    }
    dirty_ = false;
    processing_ = false;
}

const std::vector<std::string>& UILabel::printedLines() const {
    Process();
    return lines_;
}

std::string UILabel::processedText() const {
    const std::vector<std::string>& lines = printedLines();
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

Vector2 UILabel::printedSize() const {
    const std::vector<std::string>& lines = printedLines();
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, MeasureWidth(l, printedFontSize_));
    return {w, LineHeight(printedFontSize_) * float(lines.size())};
}

// Measures at the base size without wrapping to the width or touching the cached lines. Empty text
// counts as one empty line, so the result is zero wide and one line high.
Vector2 UILabel::NaturalSize() const {
    const int size = BaseSize();
    std::string source = text_;
    if (!multiLine_) std::replace(source.begin(), source.end(), '\n', ' ');
    std::vector<std::string> lines = Split(source, '\n');
    if (maxLineCount_ > 0 && int(lines.size()) > maxLineCount_) lines.resize(size_t(maxLineCount_));
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, MeasureWidth(l, size));
    return {w, LineHeight(size) * float(lines.size())};
}

void UILabel::AssumeNaturalSize() {
    const Vector2 n = NaturalSize();
    int w = int(std::lround(n.x)), h = int(std::lround(n.y));
    // Odd sizes grow by one, 101 to 102, so that half the size is a whole number.
    w += w & 1;
    h += h & 1;
    SetDimensions(w, h);
    // Makes the next Process lay the text out again for the new dimensions.
    dirty_ = true;
}

void UILabel::MakePixelPerfect() {
    if (overflow_ == LabelOverflow::ResizeFreely) AssumeNaturalSize();
    UIWidget::MakePixelPerfect();
}

// Returns false when there are no lines to draw. The printed size, line height and effect distance
// are multiplied by pixelScale, while the text carries the line breaks already chosen in label
// units.
bool UILabel::FillCommand_(WidgetDrawCommand& cmd, float pixelScale) {
    Process();
    if (lines_.empty()) return false;
    cmd.kind = WidgetDrawCommand::Kind::Text;
    cmd.text = processedText();
    const WidgetFont* font = activeFont();
    if (font) {
        cmd.fontFile = font->file;
        cmd.fontName = font->name();
    }
    cmd.fontSize = float(printedFontSize_) * pixelScale;
    cmd.lineHeight = LineHeight(printedFontSize_) * pixelScale;
    cmd.bold = bold();
    cmd.italic = italic();
    int align = 0;
    switch (alignment_) {
        case LabelAlignment::Left: align = 0; break;
        case LabelAlignment::Center: align = 1; break;
        case LabelAlignment::Right: align = 2; break;
        case LabelAlignment::Automatic: {
            const float px = pivotOffset().x;
            // Automatic alignment follows the horizontal pivot: 0 gives left, 0.5 centre and 1
            // right.
            align = px < 0.25f ? 0 : px > 0.75f ? 2 : 1;
            break;
        }
    }
    cmd.alignment = align;
    cmd.effect = int(effectStyle_);
    cmd.effectColor = effectColor_;
    // Reads the command's colour, which must therefore be filled in before this call. An effect
    // alpha of 0.5 on a label alpha of 0.5 draws at 0.25.
    cmd.effectColor.a *= cmd.color.a;
    cmd.effectDistance = effectDistance_ * pixelScale;
    return true;
}

// --- UILocalize ---

void UILocalize::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("key", key_);
    r.Method("OnLocalize", &UILocalize::OnLocalize);
}

void UILocalize::OnLocalize() {
    // An empty key leaves the label's existing text alone.
    if (key_.empty()) return;
    const engine::Ref<UILabel> label = gameObject()->GetComponent<UILabel>();
    if (label) label->set_text(Localization::Get(key_));
}

}  // namespace kits::widgets
