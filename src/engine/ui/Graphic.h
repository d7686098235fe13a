#pragma once
// Graphics: what a canvas draws and what the graphic raycaster hits. A Graphic has a colour
// (the content's) and a CanvasRenderer colour (tints and fades) that multiply when drawn, and a
// raycast-target flag. Image shows a sprite (simple, sliced, tiled or filled by an amount),
// RawImage a texture; Mask and RectMask2D clip their children to their rectangle, for drawing
// and for raycasts. Text lives in Text.h.
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace engine {

struct CanvasDrawCommand;

class Graphic : public UIBehaviour {
    ENGINE_COMPONENT(Graphic, UIBehaviour)
public:
    void Reflect(Reflector& r) override;

    Color color() const { return color_; }
    void set_color(const Color& c);
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool t) { raycastTarget_ = t; }

    // Added with the graphic when missing.
    Ref<CanvasRenderer> canvasRenderer() const;
    // The nearest enabled canvas above (or on) the object.
    Ref<Canvas> canvas() const;
    // Drawing order within its canvas, as of the last walk of the canvas (raycast or draw list);
    // -1 when not drawn.
    int depth() const { return depth_; }

    // Whether a raycast at this screen point counts, given the filters of the object and its
    // parents (canvas groups that block raycasts, masks). The rectangle test is the raycaster's.
    virtual bool Raycast(const Vector2& screenPoint, const Ref<Camera>& eventCamera) const;

    void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    void SetMaterialDirty() {}

    // Tweens the CanvasRenderer's colour (the graphic's own colour is kept). Duration 0, or a
    // graphic that is not active, applies it at once.
    void CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading_() const { return tween_.active; }
    // Steps the running fade (the update pass does this every frame).
    void StepTween_(float scaledDelta, float unscaledDelta);

    // The rectangle in local space (no pixel snapping here).
    Rect GetPixelAdjustedRect() const;
    virtual Ref<Texture> mainTexture() const { return {}; }

    // Fills the kind-specific part of a draw command; false draws nothing.
    virtual bool FillDrawCommand(CanvasDrawCommand& /*cmd*/) const { return false; }
    void set_depth_(int d) const { depth_ = d; }

protected:
    Graphic() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

    Color color_ = Color::white;
    bool raycastTarget_ = true;

private:
    struct Tween {
        bool active = false;
        Color start, target;
        float duration = 0.0f, elapsed = 0.0f;
        bool ignoreTimeScale = true, rgb = true, alpha = true;
    };
    void Apply(const Tween& t, float fraction) const;
    Tween tween_;
    mutable int depth_ = -1;
};

class Image : public Graphic, public ILayoutElement, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(Image, Graphic)
public:
    enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal : int { Left = 0, Right = 1 };
    enum class OriginVertical : int { Bottom = 0, Top = 1 };
    enum class Origin90 : int { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 : int { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Image() = default;
    void Reflect(Reflector& r) override;

    Ref<Sprite> sprite() const { return sprite_; }
    void set_sprite(const Ref<Sprite>& s);
    // Reads the sprite shown (the override when set, else the sprite); setting null clears the
    // override.
    Ref<Sprite> overrideSprite() const { return activeSprite(); }
    void set_overrideSprite(const Ref<Sprite>& s);
    Ref<Sprite> activeSprite() const { return overrideSprite_.get() ? overrideSprite_ : sprite_; }
    Type type() const { return type_; }
    void set_type(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void set_preserveAspect(bool p);
    bool fillCenter() const { return fillCenter_; }
    void set_fillCenter(bool f);
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod m);
    // Clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float a);
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool c);
    int fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(int o);
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void set_pixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m > 0.01f ? m : 0.01f; }
    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    bool hasBorder() const;
    // Makes the rectangle the sprite's size.
    void SetNativeSize();
    Ref<Texture> mainTexture() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

    bool IsRaycastLocationValid(const Vector2&, const Ref<Camera>&) override { return true; }
    bool FillDrawCommand(CanvasDrawCommand& cmd) const override;

private:
    Ref<Sprite> sprite_;
    Ref<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage, Graphic)
public:
    RawImage() = default;
    void Reflect(Reflector& r) override;

    Ref<Texture> texture() const { return texture_; }
    void set_texture(const Ref<Texture>& t);
    Rect uvRect() const { return uvRect_; }
    void set_uvRect(const Rect& r);
    void SetNativeSize();
    Ref<Texture> mainTexture() const override { return texture_; }
    bool FillDrawCommand(CanvasDrawCommand& cmd) const override;

private:
    Ref<Texture> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

// Clips its children to the rectangle of its object (drawing and raycasts). The object's own
// graphic shows only with showMaskGraphic.
class Mask : public UIBehaviour, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(Mask, UIBehaviour)
public:
    Mask() = default;
    void Reflect(Reflector& r) override;

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void set_showMaskGraphic(bool s) { showMaskGraphic_ = s; }
    Ref<Graphic> graphic() const { return GetComponent<Graphic>(); }
    bool MaskEnabled() const { return IsActive(); }
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) override;

private:
    bool showMaskGraphic_ = true;
};

// Clips its children to its rectangle less the padding (left, bottom, right, top).
class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(RectMask2D, UIBehaviour)
public:
    RectMask2D() = default;
    void Reflect(Reflector& r) override;

    Vector4 padding() const { return padding_; }
    void set_padding(const Vector4& p) { padding_ = p; }
    // The clipping rectangle in the object's local space.
    Rect clipRect() const;
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) override;

private:
    Vector4 padding_;
};

}  // namespace engine
