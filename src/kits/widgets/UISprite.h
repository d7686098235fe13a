#pragma once
// Image widgets: a sprite of an atlas (UISprite), a whole texture (UITexture) and a region of
// a texture (UI2DSprite). They share the drawing type and the fill: a Sliced image keeps its
// sprite's borders unstretched (nine parts), a Tiled one repeats its centre; a Filled image shows
// fillAmount (0..1) of itself, cut along fillDirection (horizontal from the left, vertical from
// the bottom, inverted from the other side; radial fills sweep around the centre).
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetAssets.h"

namespace kits::widgets {

enum class SpriteType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillDirection : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class UIBasicSprite : public UIWidget {
    ENGINE_COMPONENT(UIBasicSprite, UIWidget)
public:
    void Reflect(engine::Reflector& r) override;

    SpriteType type() const { return type_; }
    void set_type(SpriteType t) { type_ = t; }
    FillDirection fillDirection() const { return fillDirection_; }
    void set_fillDirection(FillDirection d) { fillDirection_ = d; }
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float f) { fillAmount_ = engine::Mathf::Clamp01(f); }
    bool invert() const { return invert_; }
    void set_invert(bool i) { invert_ = i; }

    bool FillCommand_(WidgetDrawCommand& cmd, float pixelScale) override;

protected:
    // The texture to draw and the part of it (0..1, origin bottom-left); null draws a rectangle.
    virtual Ref<engine::Texture> DrawnTexture(engine::Rect& uv) const = 0;
    // A sliced or tiled image's borders (left, bottom, right, top) and its whole size, in
    // texture pixels: no borders and the drawn part of the texture unless the kind has them.
    virtual void SliceData_(const engine::Texture* texture, const engine::Rect& uv, engine::Vector4& border,
                            engine::Vector2& regionPixels) const;

private:
    SpriteType type_ = SpriteType::Simple;
    FillDirection fillDirection_ = FillDirection::Radial360;
    float fillAmount_ = 1.0f;
    bool invert_ = false;
};

class UISprite : public UIBasicSprite {
    ENGINE_COMPONENT(UISprite, UIBasicSprite)
public:
    void Reflect(engine::Reflector& r) override;

    Ref<UIAtlas> atlas() const { return atlas_; }
    void set_atlas(const Ref<UIAtlas>& a) { atlas_ = a; }
    const std::string& spriteName() const { return spriteName_; }
    void set_spriteName(const std::string& n) { spriteName_ = n; }
    // The sprite's data in the atlas, or null.
    const UISpriteData* GetAtlasSprite() const;
    // Takes the sprite's pixel size, then rounds as widgets do.
    void MakePixelPerfect() override;

    bool FillCommand_(WidgetDrawCommand& cmd, float pixelScale) override;

protected:
    Ref<engine::Texture> DrawnTexture(engine::Rect& uv) const override;
    void SliceData_(const engine::Texture* texture, const engine::Rect& uv, engine::Vector4& border,
                    engine::Vector2& regionPixels) const override;

private:
    Ref<UIAtlas> atlas_;
    std::string spriteName_;
};

class UITexture : public UIBasicSprite {
    ENGINE_COMPONENT(UITexture, UIBasicSprite)
public:
    void Reflect(engine::Reflector& r) override;

    // The material's main texture when no texture is given.
    Ref<engine::Texture> mainTexture() const;
    void set_mainTexture(const Ref<engine::Texture>& t) { mainTexture_ = t; }
    Ref<engine::Material> material() const { return material_; }
    void set_material(const Ref<engine::Material>& m) { material_ = m; }
    engine::Rect uvRect() const { return uvRect_; }
    void set_uvRect(const engine::Rect& r) { uvRect_ = r; }
    void MakePixelPerfect() override;

protected:
    Ref<engine::Texture> DrawnTexture(engine::Rect& uv) const override;

private:
    Ref<engine::Texture> mainTexture_;
    Ref<engine::Material> material_;
    engine::Rect uvRect_{0, 0, 1, 1};
};

class UI2DSprite : public UIBasicSprite {
    ENGINE_COMPONENT(UI2DSprite, UIBasicSprite)
public:
    void Reflect(engine::Reflector& r) override;

    Ref<engine::Texture> sprite2D() const { return texture_; }
    void set_sprite2D(const Ref<engine::Texture>& t) { texture_ = t; }
    // The region in texture pixels, origin top-left; an empty one is the whole texture.
    engine::Rect spriteRect() const { return spriteRect_; }
    void set_spriteRect(const engine::Rect& r) { spriteRect_ = r; }
    void MakePixelPerfect() override;

protected:
    Ref<engine::Texture> DrawnTexture(engine::Rect& uv) const override;

private:
    Ref<engine::Texture> texture_;
    engine::Rect spriteRect_;
};

}  // namespace kits::widgets
