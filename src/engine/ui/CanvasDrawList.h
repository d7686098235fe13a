#pragma once
// The canvases' draw list: what the window front end paints over the scene (and what tests read
// headless). Building it walks every canvas that sorts by itself, lowest sorting order first,
// and each canvas's hierarchy depth-first in child order, so later siblings draw over earlier
// ones. Positions are screen pixels with the origin at the bottom left, as the engine's screen
// and input use; the front end flips them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct CanvasDrawCommand {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    Ref<Graphic> graphic;
    std::string name;  // the graphic's object name
    Ref<Canvas> canvas;  // the canvas it sorts with
    int sortingOrder = 0;
    int depth = 0;  // drawing order over all canvases
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels; and their bounding box.
    std::array<Vector2, 4> corners;
    Rect rect;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    // The graphic's colour times its renderer's, alpha times the canvas groups'.
    Color color;
    // Screen pixels per canvas unit at this element.
    float scale = 1.0f;

    // Image and RawImage.
    Ref<Sprite> sprite;
    Ref<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    Vector4 border;  // sliced borders in screen pixels (left, bottom, right, top)
    Vector4 uvBorder;  // the same borders as parts of the texture (0..1)
    Vector2 tileSize;  // Tiled: one repeat of the sprite's centre in screen pixels (0: stretched)

    // Text: the lines as laid out, the size in screen pixels, the alignment in the rect.
    std::string text;
    std::vector<std::string> lines;
    int fontSize = 0;
    float lineHeight = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontStyle = 0;
    std::string fontFile;  // the face (a file or an installed face's name); empty: the default family
};

class CanvasDrawList {
public:
    // Walks every canvas now and returns the list in drawing order.
    static const std::vector<CanvasDrawCommand>& Build();
    // The list of the last Build.
    static const std::vector<CanvasDrawCommand>& Commands();
    // Texts of the last Build, in drawing order (tests).
    static std::vector<std::string> DrawnTexts();
    // The first command of the last Build drawn for the object named `name`; null when none.
    static const CanvasDrawCommand* Find(const std::string& name);

    // Visits the graphics a canvas draws, in order, with their combined group alpha and the
    // screen clip of the masks above (engine: the raycaster and Build share it). Nested canvases
    // that override sorting are left to their own walk. Sets each graphic's depth. The visitor
    // must not add, remove or destroy objects.
    struct WalkState {
        float alpha = 1.0f;
        bool clipped = false;
        Rect clip;
        bool showGraphic = true;  // false for the graphic of a mask that hides it
        const Canvas* canvas = nullptr;  // the nearest enabled canvas above the graphic
    };
    static void Walk(const Canvas& canvas, const std::function<void(Graphic&, const WalkState&)>& visit);
};

}  // namespace engine
