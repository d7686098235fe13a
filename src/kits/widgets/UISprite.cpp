#include "kits/widgets/UISprite.h"

#include <algorithm>
#include <cmath>

#include "kits/widgets/WidgetDrawList.h"

namespace kits::widgets {
namespace {

// A region of a texture in pixels (origin top-left) as texture coordinates (origin bottom-left).
engine::Rect PixelsToUv(const engine::Texture& t, float x, float y, float w, float h) {
    const float tw = float(std::max(t.width(), 1)), th = float(std::max(t.height(), 1));
    return {x / tw, 1.0f - (y + h) / th, w / tw, h / th};
}

}  // namespace

void UIBasicSprite::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("type", type_);
    r.Field("fillDirection", fillDirection_);
    r.Field("fillAmount", fillAmount_);
    r.Field("invert", invert_);
}

void UIBasicSprite::SliceData_(const engine::Texture* texture, const engine::Rect& uv, engine::Vector4& border,
                               engine::Vector2& regionPixels) const {
    border = engine::Vector4::zero;
    regionPixels = texture ? engine::Vector2(float(texture->width()) * uv.width, float(texture->height()) * uv.height)
                           : engine::Vector2(float(width()), float(height()));
}

bool UIBasicSprite::FillCommand_(WidgetDrawCommand& cmd, float pixelScale) {
    engine::Rect uv{0, 0, 1, 1};
    cmd.texture = DrawnTexture(uv);
    cmd.kind = cmd.texture ? WidgetDrawCommand::Kind::Texture : WidgetDrawCommand::Kind::Rect;
    cmd.uv = uv;
    if (type_ == SpriteType::Sliced || type_ == SpriteType::Tiled) {
        const engine::Texture* texture = cmd.texture.get();
        engine::Vector4 border;
        engine::Vector2 region;
        SliceData_(texture, uv, border, region);
        cmd.spriteType = type_ == SpriteType::Sliced ? 1 : 2;
        cmd.border = border * pixelScale;
        if (texture && texture->width() > 0 && texture->height() > 0) {
            const float tw = float(texture->width()), th = float(texture->height());
            cmd.uvBorder = {border.x / tw, border.y / th, border.z / tw, border.w / th};
        }
        cmd.tileSize = engine::Vector2(std::max(0.0f, region.x - border.x - border.z), std::max(0.0f, region.y - border.y - border.w)) *
                       pixelScale;
    }
    if (type_ != SpriteType::Filled) return true;
    if (fillAmount_ <= 0.001f) return false;
    cmd.fillAmount = fillAmount_;
    cmd.fillDirection = int(fillDirection_);
    cmd.fillInvert = invert_;
    // Straight fills are cut here; the painter only sweeps radial ones. The corners are cut
    // along the widget's own axes, so a turned bar fills along its length.
    const float f = fillAmount_;
    auto& c = cmd.corners;
    const auto lerp = [](const engine::Vector2& a, const engine::Vector2& b, float t) { return engine::Vector2::LerpUnclamped(a, b, t); };
    const auto cut = [this, f](float& pos, float& size, float& uvPos, float& uvSize) {
        const float kept = size * f, uvKept = uvSize * f;
        if (invert_) {
            pos += size - kept;
            uvPos += uvSize - uvKept;
        }
        size = kept;
        uvSize = uvKept;
    };
    if (fillDirection_ == FillDirection::Horizontal) {
        cut(cmd.rect.x, cmd.rect.width, cmd.uv.x, cmd.uv.width);
        if (invert_) c = {lerp(c[3], c[0], f), lerp(c[2], c[1], f), c[2], c[3]};
        else c = {c[0], c[1], lerp(c[1], c[2], f), lerp(c[0], c[3], f)};
    }
    if (fillDirection_ == FillDirection::Vertical) {
        cut(cmd.rect.y, cmd.rect.height, cmd.uv.y, cmd.uv.height);
        if (invert_) c = {lerp(c[1], c[0], f), c[1], c[2], lerp(c[2], c[3], f)};
        else c = {c[0], lerp(c[0], c[1], f), lerp(c[3], c[2], f), c[3]};
    }
    if (fillDirection_ == FillDirection::Horizontal || fillDirection_ == FillDirection::Vertical) cmd.fillAmount = 1;
    return true;
}

// --- UISprite ---

void UISprite::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("atlas", atlas_);
    r.Field("spriteName", spriteName_);
}

const UISpriteData* UISprite::GetAtlasSprite() const {
    const UIAtlas* a = atlas_.get();
    return a ? a->GetSprite(spriteName_) : nullptr;
}

void UISprite::SliceData_(const engine::Texture* texture, const engine::Rect& uv, engine::Vector4& border,
                          engine::Vector2& regionPixels) const {
    const UISpriteData* s = GetAtlasSprite();
    if (s == nullptr) return UIBasicSprite::SliceData_(texture, uv, border, regionPixels);
    border = engine::Vector4(float(s->borderLeft), float(s->borderBottom), float(s->borderRight), float(s->borderTop));
    regionPixels = engine::Vector2(float(s->width), float(s->height));
}

Ref<engine::Texture> UISprite::DrawnTexture(engine::Rect& uv) const {
    const UIAtlas* a = atlas_.get();
    const UISpriteData* s = GetAtlasSprite();
    if (a == nullptr || s == nullptr || !a->texture) return {};
    uv = PixelsToUv(*a->texture, float(s->x), float(s->y), float(s->width), float(s->height));
    return a->texture;
}

bool UISprite::FillCommand_(WidgetDrawCommand& cmd, float pixelScale) {
    if (const UIAtlas* a = atlas_.get()) cmd.atlas = a->name();
    cmd.sprite = spriteName_;
    return UIBasicSprite::FillCommand_(cmd, pixelScale);
}

void UISprite::MakePixelPerfect() {
    if (const UISpriteData* s = GetAtlasSprite()) SetDimensions(s->width, s->height);
    UIWidget::MakePixelPerfect();
}

// --- UITexture ---

void UITexture::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("mainTexture", mainTexture_);
    r.Field("material", material_);
    r.Field("uvRect", uvRect_);
}

Ref<engine::Texture> UITexture::mainTexture() const {
    if (mainTexture_) return mainTexture_;
    if (const engine::Material* m = material_.get()) return m->mainTexture();
    return {};
}

Ref<engine::Texture> UITexture::DrawnTexture(engine::Rect& uv) const {
    uv = uvRect_;
    return mainTexture();
}

void UITexture::MakePixelPerfect() {
    if (const Ref<engine::Texture> t = mainTexture())
        SetDimensions(int(std::lround(float(t->width()) * uvRect_.width)), int(std::lround(float(t->height()) * uvRect_.height)));
    UIWidget::MakePixelPerfect();
}

// --- UI2DSprite ---

void UI2DSprite::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("sprite2D", texture_);
    r.Field("spriteRect", spriteRect_);
}

Ref<engine::Texture> UI2DSprite::DrawnTexture(engine::Rect& uv) const {
    const engine::Texture* t = texture_.get();
    if (t == nullptr) return {};
    if (spriteRect_.width > 0 && spriteRect_.height > 0)
        uv = PixelsToUv(*t, spriteRect_.x, spriteRect_.y, spriteRect_.width, spriteRect_.height);
    return texture_;
}

void UI2DSprite::MakePixelPerfect() {
    if (const engine::Texture* t = texture_.get()) {
        if (spriteRect_.width > 0 && spriteRect_.height > 0)
            SetDimensions(int(std::lround(spriteRect_.width)), int(std::lround(spriteRect_.height)));
        else
            SetDimensions(t->width(), t->height());
    }
    UIWidget::MakePixelPerfect();
}

}  // namespace kits::widgets
