#pragma once
// The widget kit's assets: sprite atlases and fonts. They load through the engine's resources
// (assets/Resources/<path>) and scene asset references (assets/<path>) by file kind:
//
//   *.atlas.json  a UIAtlas: {"texture": "atlas.png" (a PNG beside the file, optional),
//                 "sprites": [{"name": "button", "x": 0, "y": 0, "width": 32, "height": 32,
//                              "border": [8, 8, 8, 8]}]}
//                 Sprite rects are in texture pixels, origin at the image's top-left; the
//                 optional border (left, bottom, right, top, pixels) is what a sliced or tiled
//                 sprite keeps unstretched. Without a texture the sprites draw as rectangles in
//                 the widget's colour.
//   *.font.json   a UIFont (a bitmap font): {"size": 20, "advance": 0.6, "lineSpacing": 0,
//                 "file": "Face.ttf" (the face it is measured and painted in, optional), "bold": false}
//   *.ttf         a TrueTypeFont (a dynamic font) drawn with that file.
//
// Text is measured with the real advances of the font's face (engine/render/Fonts.h: the font's
// `file`, else its name as an installed face, else DejaVu Sans), the same headless and in a
// window; a line is the font size + `lineSpacing` tall. `advance` (0.6 of the size a character)
// only measures when no face is installed at all.
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {
class FontChain;
}

namespace kits::widgets {

using engine::Ref;

struct UISpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    // Nine-slice borders in texture pixels; sliced and tiled sprites keep them unstretched.
    int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool hasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
    void Reflect(engine::Reflector& r);
};

class UIAtlas : public engine::Object {
    ENGINE_TYPE(UIAtlas, engine::Object)
public:
    UIAtlas() = default;
    void Reflect(engine::Reflector& r) override;

    Ref<engine::Texture> texture;
    std::vector<UISpriteData> sprites;

    // The sprite of that name, or null.
    const UISpriteData* GetSprite(const std::string& name) const;
    // Builds an atlas from the file's text (see the top of this file); throws FormatException
    // naming the file. PNG paths are relative to `folder`.
    static Ref<UIAtlas> FromJson(const std::string& text, const std::string& file, const std::string& folder);
};

// What text measurement and drawing need of a font.
class WidgetFont : public engine::Object {
    ENGINE_TYPE(WidgetFont, engine::Object)
public:
    void Reflect(engine::Reflector& r) override;

    // The size the font was made at; labels with size 0 use it.
    int size = 16;
    // Width of one character as a fraction of the size, and extra space between lines.
    float advance = 0.6f;
    float lineSpacing = 0.0f;
    bool bold = false;
    // The face file its text is measured and painted with (empty: the face named like the
    // font, else the default family).
    std::string file;

    // The faces text in a font of that file and name is measured and painted with.
    static const engine::FontChain& FaceChain(const std::string& file, const std::string& name, bool bold, bool italic);
    const engine::FontChain& Chain(bool boldStyle, bool italic) const { return FaceChain(file, name(), boldStyle || bold, italic); }

protected:
    WidgetFont() = default;
};

class UIFont : public WidgetFont {
    ENGINE_TYPE(UIFont, WidgetFont)
public:
    UIFont() = default;
    static Ref<UIFont> FromJson(const std::string& text, const std::string& file, const std::string& folder);
};

class TrueTypeFont : public WidgetFont {
    ENGINE_TYPE(TrueTypeFont, WidgetFont)
public:
    TrueTypeFont() { size = 0; }
};

}  // namespace kits::widgets
