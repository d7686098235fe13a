#pragma once
// Text of the canvas UI, and the rule that measures it.
//
// Measuring uses the advances of the face the text is painted with (engine/render/Fonts.h: the
// font's file, else its name as an installed face, else DejaVu Sans), so layout is the same
// headless, in tests and in the window, and what is measured is what is drawn; a line is
// 1.15 x the font size x lineSpacing high. Wrapping breaks at spaces (a word longer
// than the line is broken between glyphs); explicit line breaks always break. With rich text on,
// the tags <b> <i> <color=..> <size=..> and their closings are left out of the measure and the
// drawing; with it off they are plain text.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

// A font asset: a name and, optionally, the TrueType file its texts are measured and painted in
// ("*.font.json": {"file": "fonts/Menu.ttf"}, a path under assets/ or absolute).
class Font : public Object {
    ENGINE_TYPE(Font, Object)
public:
    Font() = default;
    void Reflect(Reflector& r) override;

    static Ref<Font> CreateDynamicFontFromOSFont(const std::string& fontName, int size);
    const std::string& file() const { return file_; }
    void set_file(const std::string& f) { file_ = f; }
    int fontSize() const { return fontSize_; }
    bool dynamic() const { return true; }

private:
    std::string file_;
    int fontSize_ = 16;
};

class TextMetrics {
public:
    static constexpr float kLineHeight = 1.15f;  // times the font size and the line spacing

    static int GlyphCount(const std::string& utf8);
    // Width of one line in a face (a file or an installed face's name; empty: the default
    // family) and style (FontStyle's bits: 1 bold, 2 italic), by the face's advances.
    static float LineWidth(const std::string& line, int fontSize, const std::string& face = {}, int style = 0);
    static float LineHeight(int fontSize, float lineSpacing) { return kLineHeight * float(fontSize) * lineSpacing; }
    // The text without its rich-text tags.
    static std::string StripRichText(const std::string& text);
    // Lines as written (explicit breaks only), or wrapped at `width` when width >= 0.
    static std::vector<std::string> Lines(const std::string& text, int fontSize, float width, const std::string& face = {},
                                          int style = 0);
    static float Width(const std::vector<std::string>& lines, int fontSize, const std::string& face = {}, int style = 0);
};

class Text : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT(Text, Graphic)
public:
    Text() = default;
    void Reflect(Reflector& r) override;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t);
    Ref<Font> font() const { return font_; }
    void set_font(const Ref<Font>& f);
    int fontSize() const { return fontSize_; }
    void set_fontSize(int s);
    FontStyle fontStyle() const { return fontStyle_; }
    void set_fontStyle(FontStyle s);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a);
    bool alignByGeometry() const { return alignByGeometry_; }
    void set_alignByGeometry(bool a) { alignByGeometry_ = a; }
    bool supportRichText() const { return richText_; }
    void set_supportRichText(bool r);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void set_horizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void set_verticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float s);
    bool resizeTextForBestFit() const { return bestFit_; }
    void set_resizeTextForBestFit(bool b);
    int resizeTextMinSize() const { return minSize_; }
    void set_resizeTextMinSize(int s);
    int resizeTextMaxSize() const { return maxSize_; }
    void set_resizeTextMaxSize(int s);

    // The size used to draw: the font size, or the best fit for the rectangle.
    int fontSizeUsedForBestFit() const;
    // The text as drawn (tags removed with rich text on).
    std::string displayText() const;
    // The lines drawn in the current rectangle (wrapped and truncated as set).
    std::vector<std::string> GetLines() const;
    float pixelsPerUnit() const;
    // The face it is measured and painted in: the font's file, else its name (empty: the
    // default family).
    std::string faceName() const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    // The widest line without wrapping.
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    // The height wrapped at the current rectangle's width.
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

    bool FillDrawCommand(CanvasDrawCommand& cmd) const override;

private:
    std::vector<std::string> LinesAt(int size, float width) const;
    template <class T>
    void Set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        SetAllDirty();
    }

    std::string text_;
    Ref<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool alignByGeometry_ = false;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
};

}  // namespace engine
