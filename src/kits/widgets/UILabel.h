#pragma once
// The widget kit's text label and its localisation-key component.
//
// Measuring (see WidgetAssets.h): a line is as wide as its characters' advances in the font's
// face at the size (+ spacingX each), the same the painter draws; a line is size + lineSpacing
// + spacingY tall. The label
// prints its text into its rect by its overflow method:
// - ResizeFreely: no wrapping; the rect takes the printed size.
// - ResizeHeight: words wrap at the width; the height takes the printed height.
// - ClampContent: words wrap at the width; lines that do not fit the height are dropped.
// - ShrinkContent: words wrap at the width; the size steps down until the lines fit.
// A word wider than the line breaks between characters; '\n' always breaks; maxLineCount
// (0 = any) caps the lines; with multiLine off the text is one line.
#include <string>
#include <vector>

#include "engine/object/Delegate.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetAssets.h"

namespace kits::widgets {

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class LabelOverflow : int { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
enum class LabelAlignment : int { Automatic = 0, Left = 1, Center = 2, Right = 3 };
enum class LabelEffect : int { None = 0, Shadow = 1, Outline = 2 };

class UILabel : public UIWidget {
    ENGINE_COMPONENT(UILabel, UIWidget)
public:
    void Reflect(engine::Reflector& r) override;

    const std::string& text() const { return text_; }
    void set_text(const std::string& text);
    // The kit's older name for set_text.
    void SetText(const std::string& text) { set_text(text); }

    // The bitmap font wins over the true-type font; with neither, the default face.
    Ref<UIFont> bitmapFont() const { return bitmapFont_; }
    void set_bitmapFont(const Ref<UIFont>& f);
    Ref<TrueTypeFont> trueTypeFont() const { return trueTypeFont_; }
    void set_trueTypeFont(const Ref<TrueTypeFont>& f);
    // The font in use (either kind), or null.
    const WidgetFont* activeFont() const;

    // 0 takes the font's own size.
    int fontSize() const { return fontSize_; }
    void set_fontSize(int s);
    // The size after shrinking (ShrinkContent), else the size in use.
    int finalFontSize() const;
    FontStyle fontStyle() const { return fontStyle_; }
    void set_fontStyle(FontStyle s) { fontStyle_ = s; }
    LabelAlignment alignment() const { return alignment_; }
    void set_alignment(LabelAlignment a) { alignment_ = a; }

    LabelEffect effectStyle() const { return effectStyle_; }
    void set_effectStyle(LabelEffect e) { effectStyle_ = e; }
    Color effectColor() const { return effectColor_; }
    void set_effectColor(const Color& c) { effectColor_ = c; }
    Vector2 effectDistance() const { return effectDistance_; }
    void set_effectDistance(const Vector2& d) { effectDistance_ = d; }

    LabelOverflow overflowMethod() const { return overflow_; }
    void set_overflowMethod(LabelOverflow o);
    int spacingX() const { return spacingX_; }
    void set_spacingX(int s);
    int spacingY() const { return spacingY_; }
    void set_spacingY(int s);
    int maxLineCount() const { return maxLineCount_; }
    void set_maxLineCount(int n);
    bool multiLine() const { return multiLine_; }
    void set_multiLine(bool m);

    // The printed lines, their count and the printed size (UI units) as the rect shows them.
    const std::vector<std::string>& printedLines() const;
    std::string processedText() const;
    int lineCount() const { return int(printedLines().size()); }
    Vector2 printedSize() const;
    // The size the text takes unwrapped at its font size.
    Vector2 NaturalSize() const;
    // Takes the natural size, rounded to whole units and, when odd, one more.
    void AssumeNaturalSize();
    void MakePixelPerfect() override;

    // Width of a text of one line at a size in the label's faces, with its character spacing.
    float MeasureWidth(const std::string& line, int size) const;
    // The faces the label measures and paints with (its font's, in its style).
    const engine::FontChain& faces() const;
    bool bold() const;
    bool italic() const;

    bool FillCommand_(WidgetDrawCommand& cmd, float pixelScale) override;
    void BeforeDraw_() override { Process(); }

protected:
    void OnResize() override { dirty_ = true; }

private:
    float Advance() const;
    int BaseSize() const;
    float LineHeight(int size) const;
    // Re-prints when anything that shapes the text changed.
    void Process() const;
    std::vector<std::string> Wrap(int size, float width) const;

    std::string text_;
    Ref<UIFont> bitmapFont_;
    Ref<TrueTypeFont> trueTypeFont_;
    int fontSize_ = 16;
    FontStyle fontStyle_ = FontStyle::Normal;
    LabelAlignment alignment_ = LabelAlignment::Automatic;
    LabelEffect effectStyle_ = LabelEffect::None;
    Color effectColor_ = Color::black;
    Vector2 effectDistance_{1, 1};
    LabelOverflow overflow_ = LabelOverflow::ShrinkContent;
    int spacingX_ = 0;
    int spacingY_ = 0;
    int maxLineCount_ = 0;
    bool multiLine_ = true;

    mutable bool dirty_ = true;
    mutable bool processing_ = false;
    mutable std::vector<std::string> lines_;
    mutable int printedFontSize_ = 16;
};

// Relabels the label on its object from the kit's localisation: on enable, and whenever a
// language is installed.
class UILocalize : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UILocalize, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    const std::string& key() const { return key_; }
    void set_key(const std::string& key) { key_ = key; }
    // Sets the label's text to the key's text in the installed language.
    void OnLocalize();

protected:
    void OnEnable() override { OnLocalize(); }

private:
    std::string key_;
};

}  // namespace kits::widgets
