#include "kits/widgets/UISprite.h"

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

bool UIBasicSprite::FillCommand_(WidgetDrawCommand& cmd, float) {
    engine::Rect uv{0, 0, 1, 1};
    cmd.texture = DrawnTexture(uv);
    cmd.kind = cmd.texture ? WidgetDrawCommand::Kind::Texture : WidgetDrawCommand::Kind::Rect;
    cmd.uv = uv;
    if (type_ != SpriteType::Filled) return true;
    if (fillAmount_ <= 0.001f) return false;
    cmd.fillAmount = fillAmount_;
    cmd.fillDirection = int(fillDirection_);
    cmd.fillInvert = invert_;
    // Straight fills are cut here; the front end only sweeps radial ones.
    const auto cut = [this](float& pos, float& size, float& uvPos, float& uvSize) {
        const float kept = size * fillAmount_, uvKept = uvSize * fillAmount_;
        if (invert_) {
            pos += size - kept;
            uvPos += uvSize - uvKept;
        }
        size = kept;
        uvSize = uvKept;
    };
    if (fillDirection_ == FillDirection::Horizontal) cut(cmd.rect.x, cmd.rect.width, cmd.uv.x, cmd.uv.width);
    if (fillDirection_ == FillDirection::Vertical) cut(cmd.rect.y, cmd.rect.height, cmd.uv.y, cmd.uv.height);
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
