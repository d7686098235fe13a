#pragma once
// What the widget kit draws: the kit's layout pass (after LateUpdate, in the frame's GUI phase)
// walks every enabled root's tree, updates anchors, measures labels and places the touchable
// areas every frame; the commands, one per visible widget in painting order (panels by depth,
// then widgets by depth, ties in tree order), are made from what that pass placed when the list
// is first read after it (the UI painter paints it into the side view's image,
// kits/widgets/WidgetPaint.h; tests read it).
// Headless, where nothing reads it, no command is made. A widget destroyed between the pass and
// the read is left out.
//
// Coordinates are screen pixels with the origin at the bottom-left (as Input and Camera use);
// `screenWidth`/`screenHeight` are the screen size the list was made for.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture.h"

namespace kits::widgets {

using engine::Color;
using engine::Rect;
using engine::Ref;
using engine::Vector2;
using engine::Vector4;

class UIWidget;

struct WidgetDrawCommand {
    enum class Kind { Rect, Texture, Text };
    Kind kind = Kind::Rect;
    Rect rect;   // the drawn area (the bounding box when rotated)
    // The drawn area's corners: bottom-left, top-left, top-right, bottom-right of the widget
    // (a turned widget's turned quad).
    std::array<Vector2, 4> corners;
    Rect clip;   // drawing is cut to this (the screen when no panel clips)
    Color color;  // the widget's colour with its final alpha
    int panelDepth = 0;
    int depth = 0;
    Ref<UIWidget> widget;

    // Sprites and textures: the sprite's atlas and name, the texture and the part of it drawn
    // (0..1, origin bottom-left). A sprite without a texture draws as a coloured rectangle.
    std::string atlas, sprite;
    Ref<engine::Texture> texture;
    Rect uv{0, 0, 1, 1};
    // Radial fills are recorded for the front end; horizontal and vertical fills are already
    // cut into `rect` and `uv`. fillDirection: 2 radial 90, 3 radial 180, 4 radial 360.
    float fillAmount = 1.0f;
    int fillDirection = 0;
    bool fillInvert = false;
    // Sliced and tiled sprites: 0 simple, 1 sliced (nine parts: the corners keep their size),
    // 2 tiled (the centre repeats in tiles of `tileSize`). Borders in screen pixels (left,
    // bottom, right, top) and as parts of the texture.
    int spriteType = 0;
    Vector4 border, uvBorder;
    Vector2 tileSize;
    bool fillCenter = true;

    // Text: the printed lines joined by '\n', the font (its face's file, and a
    // name), sizes in pixels, alignment 0 left / 1 centre / 2 right, effect 0 none / 1 shadow /
    // 2 outline, its colour and its offset in pixels.
    std::string text, fontFile, fontName;
    float fontSize = 16;
    float lineHeight = 16;
    bool bold = false, italic = false;
    int alignment = 0;
    int effect = 0;
    Color effectColor = Color::black;
    Vector2 effectDistance{1, 1};
};

class WidgetDrawList {
public:
    // The last layout pass's commands, in painting order.
    static const std::vector<WidgetDrawCommand>& Commands();
    // Changes whenever a layout pass places the touchable areas otherwise than the pass before
    // (an area added, gone, moved, clipped or on another layer): HitTest's answer for a point
    // stays while it holds.
    static uint64_t touchableAreasVersion();
    // The texts of the Text commands, in painting order (a test helper).
    static std::vector<std::string> Texts();
    // The command of a widget's object by its name, or null.
    static const WidgetDrawCommand* Find(const std::string& objectName);
    static int screenWidth();
    static int screenHeight();

    // Runs the layout pass now (the frame runs it once per frame; tests and tools may too).
    static void Rebuild();

    // The topmost touchable widget's object under a screen point among widgets on layers in
    // `layerMask`, as of the last layout pass; null when none.
    static Ref<engine::GameObject> HitTest(const Vector2& screenPoint, int layerMask = -1);
    // Every touchable object under the point, topmost first.
    static std::vector<Ref<engine::GameObject>> HitTestAll(const Vector2& screenPoint, int layerMask = -1);

    // A touchable widget's object under a point, with what places it among the UI: its panel's
    // depth and its object's layer.
    struct Hit {
        Ref<engine::GameObject> object;
        int panelDepth = 0;
        int layer = 0;
    };
    // Every touchable widget under the point, topmost first.
    static std::vector<Hit> HitTestAreas(const Vector2& screenPoint, int layerMask = -1);

    // Forgets everything (the player's reset does this).
    static void Clear();

    // A widget was enabled: the next layout pass checks that some root holds it (a widget no
    // root holds is never drawn; each such widget is named once, in a warning).
    static void NoteEnabled_(UIWidget* widget);
};

}  // namespace kits::widgets
