#pragma once
// Sprite: a rectangle of a texture with a pivot, a nine-slice border and a pixels-per-unit
// scale, as the UI images and the game's icons use it. Sprites load from "*.sprite.json"
// files (format below) or are made in code with Sprite::Create; a sprite without a texture is
// still a valid size-and-border description, which the front ends draw as a flat shape.
//
//   {"rect": [0, 0, 64, 32], "pivot": [0.5, 0.5], "border": [8, 8, 8, 8],
//    "pixelsPerUnit": 100, "texture": "ui/Button.png"}
//
// `texture` is a PNG under assets/ (optional); `rect` defaults to the whole texture (or 0 x 0).
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Object {
    ENGINE_TYPE(Sprite, Object)
public:
    Sprite() = default;
    void Reflect(Reflector& r) override;

    // `pivot` is normalised (0..1 of the rect); `border` is left, bottom, right, top in pixels.
    static Ref<Sprite> Create(const Ref<Texture2D>& texture, const Rect& rect, const Vector2& pivot,
                              float pixelsPerUnit = 100.0f, const Vector4& border = Vector4::zero);

    Ref<Texture2D> texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    // In pixels from the rect's bottom-left corner, as the engine reports it.
    Vector2 pivot() const { return Vector2(pivot_.x * rect_.width, pivot_.y * rect_.height); }
    Vector2 normalizedPivot() const { return pivot_; }
    const Vector4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units (rect / pixels per unit), centred on the pivot.
    Bounds bounds() const;

    // Builds a sprite from the JSON of a sprite file; throws FormatException naming `file`.
    static Ref<Sprite> FromJson(const std::string& text, const std::string& file);

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    Vector4 border_;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
